// SPDX-License-Identifier: MIT
#include "files/FileUtils.h"

#include "harness/Harness.h"

#include "MediaFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace ov;

namespace {
// Writes with the standard library rather than through `FileUtils`, so its cache and its change
// listener learn nothing of the file. The temporary stream closes at the end of the statement, so
// the text is on disk when the function returns.
void put(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}
}  // namespace

// The first read has already resolved the name to the packaged file. Adding a path in front must
// therefore drop that remembered answer as well as change the order, or the second read would
// still return "packaged".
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

// The first read remembers that x.txt was found in `b`. A file that later appears in `a`, which is
// searched earlier, stays unseen until `purgeCache`; code that creates files behind the search
// paths has to purge.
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
    // Starts non-empty, so the last check shows that a failed read clears the output instead of
    // leaving old text in it.
    std::string out = "x";
    EXPECT_EQ(FileUtils::instance().readString("no/such/file"), "");
    EXPECT_FALSE(FileUtils::instance().readFile("no/such/file", out));
    EXPECT_TRUE(out.empty());
}

// Setting the path touches nothing on disk. The first call of the getter makes the directory,
// including the missing levels above it.
TEST(FileUtils, WritableDirectoryIsCreatedOnFirstUse) {
    Harness h;
    std::string dir = h.writableDir() + "deep/er/";
    FileUtils::instance().setWritablePath(dir);
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(FileUtils::instance().writablePath(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

// Once the path is the file itself and once it runs through that file. Both times the one logged
// line must name "plain", the part that is in the way, and not the longer path that was asked for.
TEST(FileUtils, AWritableDirectoryThatIsAFileIsNamedAsSuch) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    ASSERT_TRUE(f.writeString(h.writableDir() + "plain", "not a folder"));
    for (const char* dir : {"plain", "plain/below/data"}) {
        f.setWritablePath(h.writableDir() + dir);
        // A fresh capture for each path, so the count of one line is per path.
        test::LogCapture log;
        f.writablePath();
        ASSERT_EQ(log.lines.size(), 1u) << dir;
        EXPECT_EQ(log.count(h.writableDir() + "plain is a file, not a directory"), 1) << log.lines[0];
    }
}

// The relative path is fixed when it is set, not when it is first used: "saves" is set while in
// work/, the directory is changed back, and the getter still answers work/saves/ with a closing
// slash. The resource root points to res/, so it plays no part in resolving the path.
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

// A save is either the old file or the new one, never a part of one. The filter makes the write
// fail, after which the old text must still be readable and no .tmp file may stay behind.
TEST(FileUtils, FailedAtomicWriteLeavesTheOldFileWhole) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    std::string path = h.writableDir() + "save.b";
    ASSERT_TRUE(f.writeStringAtomically(path, "old progress"));
    f.setWriteFilter([](const std::string&) { return false; });
    EXPECT_FALSE(f.writeStringAtomically(path, "new"));
    // Lifted again so that the last write below fails because of its missing directory and not
    // because of the filter.
    f.setWriteFilter(nullptr);
    EXPECT_EQ(f.readString(path), "old progress");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A write into a directory that does not exist fails and says so.
    EXPECT_FALSE(f.writeStringAtomically(h.writableDir() + "missing/dir/save.b", "x"));
}

// Renaming a temporary file onto a link would replace the link and leave its target with the old
// text. The write therefore has to find the target first and replace that.
TEST(FileUtils, AtomicWriteGoesThroughSymbolicLinksToTheirTarget) {
    namespace fs = std::filesystem;
    Harness h;
    FileUtils& f = FileUtils::instance();
    const fs::path dir = h.writableDir();
    fs::create_directories(dir / "elsewhere");
    ASSERT_TRUE(f.writeStringAtomically((dir / "elsewhere/real.b").string(), "old progress"));
    struct Case {
        const char* link;
        const char* target;  // as the link holds it: relative to the link's folder, or absolute
        const char* lands;   // the file that must hold the new text
    };
    // Kept in a named string because the table stores only a pointer to its characters.
    const std::string absolute = (dir / "elsewhere/abs.b").string();
    // The rows run in order and build on each other: chain.b points to rel.b, which the first row
    // creates.
    const Case cases[] = {
        {"rel.b", "elsewhere/real.b", "elsewhere/real.b"},
        {"chain.b", "rel.b", "elsewhere/real.b"},              // a link to a link
        {"dangling.b", "elsewhere/new.b", "elsewhere/new.b"},  // the target does not exist yet
        {"abs.b", absolute.c_str(), "elsewhere/abs.b"},
    };
    for (const Case& c : cases) {
        fs::create_symlink(c.target, dir / c.link);
        // The text carries the link's name, so "chain.b" cannot pass on what "rel.b" wrote earlier
        // to the same target.
        ASSERT_TRUE(f.writeStringAtomically((dir / c.link).string(), std::string("new ") + c.link)) << c.link;
        // `symlink_status` looks at the link itself; `status` would follow it and report the
        // target.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / c.link))) << c.link << " is still a link";
        EXPECT_EQ(f.readString((dir / c.lands).string()), std::string("new ") + c.link) << c.link;
        // The temporary file must be gone from both places where it could have been made, beside
        // the link and beside the target.
        EXPECT_FALSE(fs::exists(dir / (std::string(c.link) + ".tmp"))) << c.link;
        EXPECT_FALSE(fs::exists(dir / (std::string(c.lands) + ".tmp"))) << c.link;
    }
    // A loop of links has no target: the write replaces the link itself rather than failing the save.
    fs::create_symlink("loop2.b", dir / "loop1.b");
    fs::create_symlink("loop1.b", dir / "loop2.b");
    EXPECT_TRUE(f.writeStringAtomically((dir / "loop1.b").string(), "kept"));
    // This read can succeed only if loop1.b is no longer part of the loop, since opening a link
    // that leads back to itself fails.
    EXPECT_EQ(f.readString((dir / "loop1.b").string()), "kept");
}

// The listener hears the path that now holds the change: a rename reports the new name and a kept
// copy reports the copy.
TEST(FileUtils, ChangeListenerHearsEachSuccessfulChangeAndNoFailure) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    std::vector<std::string> heard;
    f.setChangeListener([&heard](const std::string& path) { heard.push_back(path); });
    const std::string& dir = h.writableDir();
    struct Case {
        const char* what;
        std::function<bool()> change;
        std::string told;  // "" when the change fails and nothing may be told
    };
    // The order matters, as each row uses files left by the ones before: a.txt is written, renamed
    // to c.txt and then removed, and b.bad exists when the second copy is tried.
    const Case cases[] = {
        {"write", [&] { return f.writeString(dir + "a.txt", "a"); }, dir + "a.txt"},
        {"atomic write", [&] { return f.writeStringAtomically(dir + "b.txt", "b"); }, dir + "b.txt"},
        {"rename", [&] { return f.renameFile(dir + "a.txt", dir + "c.txt"); }, dir + "c.txt"},
        {"remove", [&] { return f.removeFile(dir + "c.txt"); }, dir + "c.txt"},
        {"kept copy", [&] { return f.keepCopy(dir + "b.txt", dir + "b.bad"); }, dir + "b.bad"},
        {"kept copy over an existing one", [&] { return f.keepCopy(dir + "b.txt", dir + "b.bad"); }, ""},
        {"write into a missing folder", [&] { return f.writeString(dir + "no/such/d.txt", "d"); }, ""},
        {"atomic write into a missing folder", [&] { return f.writeStringAtomically(dir + "no/e.txt", "e"); }, ""},
        {"rename of a missing file", [&] { return f.renameFile(dir + "gone.txt", dir + "f.txt"); }, ""},
        {"remove of a missing file", [&] { return f.removeFile(dir + "gone.txt"); }, ""},
    };
    for (const Case& c : cases) {
        heard.clear();
        // One field serves both checks: a row with a path to tell must return true, and a row
        // without one must return false.
        EXPECT_EQ(c.change(), !c.told.empty()) << c.what;
        if (c.told.empty())
            EXPECT_TRUE(heard.empty()) << c.what;
        else
            EXPECT_EQ(heard, std::vector<std::string>{c.told}) << c.what;
    }
    f.reset();
    heard.clear();
    EXPECT_TRUE(f.writeString(dir + "g.txt", "g"));
    EXPECT_TRUE(heard.empty()) << "reset drops the listener";
}

// Callers can tell "no file yet" from "a file is there but cannot be read". An empty file counts
// as read. A path that runs through a plain file is unreadable rather than missing, and comes with
// the system's reason.
TEST(FileUtils, ReadExistingTellsAMissingFileFromOneThatCannotBeRead) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    const std::string& d = h.writableDir();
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
        // Both outputs start with old text, so each outcome has to overwrite them, even where the
        // right answer is empty.
        std::string out = "stale", why = "stale";
        EXPECT_EQ(f.readExisting(d + c.name, out, why), c.status) << c.name;
        EXPECT_EQ(out, c.content) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
}

// The copy never overwrites: an earlier "old.bad" is kept and the call returns false. A missing
// source fails as well.
TEST(FileUtils, KeepCopyNamesTheSameFileAndNeverReplacesOne) {
    Harness h;
    FileUtils& f = FileUtils::instance();
    const std::string& d = h.writableDir();
    put(d + "a.b", "progress");
    put(d + "old.bad", "earlier");
    EXPECT_TRUE(f.keepCopy(d + "a.b", d + "a.b.bad"));
    EXPECT_EQ(f.readString(d + "a.b.bad"), "progress");
    EXPECT_EQ(f.readString(d + "a.b"), "progress");  // the original stays where it is
    EXPECT_FALSE(f.keepCopy(d + "a.b", d + "old.bad"));
    EXPECT_EQ(f.readString(d + "old.bad"), "earlier");
    EXPECT_FALSE(f.keepCopy(d + "missing.b", d + "missing.b.bad"));
}
