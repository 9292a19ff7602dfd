// SPDX-License-Identifier: MIT
#include "files/FileUtils.h"

#include "harness/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ov;

namespace {
void put(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}
}  // namespace

TEST(FileUtils, DirectoryPutInFrontWinsAndThePurgedCacheSeesIt) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    std::string res = h.writableDir() + "res/";
    put(res + "levelsout/1.b", "packaged");
    f.addSearchPath(res);
    EXPECT_EQ(f.readString("levelsout/1.b"), "packaged");
    std::string own = h.writableDir() + "own/";
    put(own + "levelsout/1.b", "edited");
    f.addSearchPath(own, true);
    EXPECT_EQ(f.searchPaths().front(), own);
    EXPECT_EQ(f.readString("levelsout/1.b"), "edited");
}

TEST(FileUtils, CachedLookupNeedsAPurgeToSeeANewFile) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    std::string a = h.writableDir() + "a/", b = h.writableDir() + "b/";
    put(b + "x.txt", "from b");
    f.setSearchPaths({a, b});
    EXPECT_EQ(f.readString("x.txt"), "from b");
    put(a + "x.txt", "from a");
    EXPECT_EQ(f.readString("x.txt"), "from b");
    f.purgeCache();
    EXPECT_EQ(f.readString("x.txt"), "from a");
}

TEST(FileUtils, MissingFileReadsAsEmpty) {
    Harness h;
    std::string out = "x";
    EXPECT_EQ(FileUtils::instance().readString("no/such/file"), "");
    EXPECT_FALSE(FileUtils::instance().readFile("no/such/file", out));
    EXPECT_TRUE(out.empty());
}

TEST(FileUtils, WritableDirectoryIsCreatedOnFirstUse) {
    Harness h;
    std::string dir = h.writableDir() + "deep/er/";
    FileUtils::instance().setWritablePath(dir);
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(FileUtils::instance().writablePath(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(FileUtils, RelativeWritableDirectoryCountsFromTheCurrentDirectoryAsASearchPath) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    const std::filesystem::path before = std::filesystem::current_path();
    std::string res = h.writableDir() + "res/";
    put(res + "levelsout/1.b", "packaged");
    put(h.writableDir() + "work/saves/levelsout/1.b", "edited");
    f.setResourceRoot(h.writableDir() + "res");
    f.setSearchPaths({res});
    std::filesystem::current_path(h.writableDir() + "work");
    f.setWritablePath("saves");
    std::filesystem::current_path(before);  // a later change of directory must not move it
    const std::string own = f.writablePath();
    EXPECT_EQ(own, h.writableDir() + "work/saves/");
    f.addSearchPath(own, true);
    EXPECT_EQ(f.readString("levelsout/1.b"), "edited");
}

TEST(FileUtils, FailedAtomicWriteLeavesTheOldFileWhole) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    std::string path = h.writableDir() + "save.b";
    ASSERT_TRUE(f.writeStringAtomically(path, "old progress"));
    f.setWriteFilter([](const std::string&) { return false; });
    EXPECT_FALSE(f.writeStringAtomically(path, "new"));
    f.setWriteFilter(nullptr);
    EXPECT_EQ(f.readString(path), "old progress");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A write into a directory that does not exist fails and says so.
    EXPECT_FALSE(f.writeStringAtomically(h.writableDir() + "missing/dir/save.b", "x"));
}

TEST(FileUtils, ReadExistingTellsAMissingFileFromOneThatCannotBeRead) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    const std::string d = h.writableDir();
    put(d + "whole.b", "abc");
    put(d + "empty.b", "");
    std::filesystem::create_directories(d + "folder.b");
    struct Case {
        const char* name;
        FileUtils::ReadStatus status;
        const char* content;
        const char* why;
    };
    const Case cases[] = {
        {"whole.b", FileUtils::ReadStatus::Read, "abc", ""},
        {"empty.b", FileUtils::ReadStatus::Read, "", ""},
        {"missing.b", FileUtils::ReadStatus::Missing, "", ""},
        {"folder.b", FileUtils::ReadStatus::Unreadable, "", "a directory"},
        {"whole.b/inside", FileUtils::ReadStatus::Unreadable, "", "Not a directory"},
    };
    for (const Case& c : cases) {
        std::string out = "stale", why = "stale";
        EXPECT_EQ(f.readExisting(d + c.name, out, why), c.status) << c.name;
        EXPECT_EQ(out, c.content) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
}

TEST(FileUtils, KeepCopyNamesTheSameFileAndNeverReplacesOne) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    const std::string d = h.writableDir();
    put(d + "a.b", "progress");
    put(d + "old.bad", "earlier");
    EXPECT_TRUE(f.keepCopy(d + "a.b", d + "a.b.bad"));
    EXPECT_EQ(f.readString(d + "a.b.bad"), "progress");
    EXPECT_EQ(f.readString(d + "a.b"), "progress");  // the original stays where it is
    EXPECT_FALSE(f.keepCopy(d + "a.b", d + "old.bad"));
    EXPECT_EQ(f.readString(d + "old.bad"), "earlier");
    EXPECT_FALSE(f.keepCopy(d + "missing.b", d + "missing.b.bad"));
}
