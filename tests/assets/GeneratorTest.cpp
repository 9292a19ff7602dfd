// SPDX-License-Identifier: MIT
// The generator reproduces the committed files byte for byte and refuses bad input with a clear message.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

using namespace assettest;

namespace {

// A scratch directory that lives as long as the object. The process id separates test programs
// running at once, and the counter separates objects within one program. Keep it as a local until
// the last read of its files; it is also removed when a failed ASSERT returns from the test early.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("orbveil-asset-test-" + std::to_string(getpid()) + "-" + std::to_string(counter()++));
        // Process ids are reused, so a directory left by a killed run could have the same name;
        // its old files would mix with the new output.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code form reports failure without throwing. An exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // One count is shared by all objects, so two directories alive in the same test, such as a and
    // b in the sound test, get different names.
    static int& counter() {
        static int c = 0;
        return c;
    }
};

// Creates the parent directories first, because std::ofstream opens no file in a directory that
// does not exist. An existing file is replaced.
void writeText(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << s;
}

// A scratch repository root with the bundled fonts and the given manifest.
void makeRoot(const fs::path& root, const std::string& manifestText) {
    fs::create_directories(root / "assets");
    // The fonts are linked, not copied. remove_all deletes the link without following it, so
    // clearing the scratch root leaves the repository's fonts alone. A relative target would be
    // resolved from the link's own directory, so repoRoot() has to be absolute.
    fs::create_directory_symlink(repoRoot() / "assets/fonts", root / "assets/fonts");
    // Empty text means no manifest file at all, which is how the "missing" case is set up.
    if (!manifestText.empty()) writeText(root / "assets/manifest.json", manifestText);
}

// Builds the shell command but does not run it; callers hand the result to run(). The form is
// 'generator' 'root' args >'log' 2>&1, so normal output and errors land in the same log. The args
// go in as they are, so a caller must put its own quotes around each path in them.
std::string gen(const fs::path& root, const std::string& args, const fs::path& log) {
    std::string cmd;
    for (const std::string& part : {std::string("'"), generator().string(), std::string("' '"), root.string(),
                                    std::string("' "), args, std::string(" >'"), log.string(), std::string("' 2>&1")})
        cmd.append(part);
    return cmd;
}

// Skips the calling test when the build has no generator (tools switched off).
#define REQUIRE_GENERATOR()                                                        \
    do {                                                                           \
        if (generator().empty()) GTEST_SKIP() << "built without orbveil_assetgen"; \
    } while (0)

}  // namespace

TEST(Generator, RegeneratesTheCommittedFilesByteForByte) {
    REQUIRE_GENERATOR();
    TempDir t;
    // The real repository is the input, but both outputs go to the scratch directory, to be
    // compared with the committed files afterwards.
    fs::path out = t.path / "res", contact = t.path / "contact-sheet.png";
    ASSERT_EQ(run(gen(repoRoot(), "--out '" + out.string() + "' --contact '" + contact.string() + "'", t.path / "log")),
              0)
        << readAll(t.path / "log");
    auto made = filesUnder(out);
    // With no files made, the loop below would pass without comparing anything.
    ASSERT_FALSE(made.empty());
    // The comparison sits inside EXPECT_TRUE so that a mismatch prints the file's name and not the
    // binary contents of both files.
    for (const fs::path& f : made)
        EXPECT_TRUE(readAll(out / f) == readAll(resDir() / f)) << f << " differs from the committed file";
    // nothing stale: every committed generated file is still produced (the level files are not ours)
    for (const fs::path& f : filesUnder(resDir()))
        if (f.begin()->string() != "levelsout") {
            EXPECT_TRUE(fs::exists(out / f)) << f << " is committed but no longer generated";
        }
    EXPECT_TRUE(readAll(contact) == readAll(repoRoot() / "docs/art/contact-sheet.png")) << "contact sheet differs";
}

TEST(Generator, DesktopIconsMatchTheCommittedOnes) {
    REQUIRE_GENERATOR();
    TempDir t;
    fs::path icons = t.path / "icons";
    ASSERT_EQ(
        run(gen(repoRoot(), "--only icons --out '" + (t.path / "res").string() + "' --icons '" + icons.string() + "'",
                t.path / "log")),
        0)
        << readAll(t.path / "log");
    const fs::path committed = repoRoot() / "platform/desktop/icons";
    auto made = filesUnder(icons);
    EXPECT_EQ(made.size(), 6u);  // 48, 64, 128, 256 and 512 px, and the scalable source
    for (const fs::path& f : made)
        EXPECT_TRUE(readAll(icons / f) == readAll(committed / f)) << f << " differs from the committed icon";
    EXPECT_FALSE(fs::exists(t.path / "res")) << "the icon step writes nothing under res/";
}

TEST(Generator, RunTwiceGivesIdenticalSounds) {
    REQUIRE_GENERATOR();
    // Two separate processes write to two directories, so a result that depends on the clock or on
    // a random seed shows up as a difference.
    TempDir a, b;
    ASSERT_EQ(run(gen(repoRoot(), "--only sounds --out '" + (a.path / "res").string() + "'", a.path / "log")), 0);
    ASSERT_EQ(run(gen(repoRoot(), "--only sounds --out '" + (b.path / "res").string() + "'", b.path / "log")), 0);
    auto files = filesUnder(a.path / "res");
    // The exact count catches a run that silently makes fewer sounds. Adding or removing a sound
    // means changing it.
    EXPECT_EQ(files.size(), 21u);
    for (const fs::path& f : files) EXPECT_TRUE(readAll(a.path / "res" / f) == readAll(b.path / "res" / f)) << f;
}

TEST(Generator, BadManifestFailsWithOneClearMessage) {
    REQUIRE_GENERATOR();
    // what labels the case in a failure, text is the whole manifest, and message is a fragment the
    // log must contain, not the full wording.
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // The cases go from the outside in: no file, text that does not parse, a missing or mistyped
    // top-level section, then single entries that are wrong.
    const Case cases[] = {
        {"missing", "", "cannot read"},
        {"not JSON", "this is not json", "not a valid manifest"},
        {"truncated", "{\"sheets\": {\"Plist.plist\": \"Plist.png\"}, \"assets\": [{\"name\": \"a.png\"",
         "not a valid manifest"},
        {"no assets", "{\"sheets\": {}}", "not a valid manifest"},
        {"sheets not an object", "{\"sheets\": [], \"assets\": []}", "not an object"},
        {"entry without size",
         "{\"sheets\": {}, \"assets\": [{\"name\": \"a.png\", \"kind\": \"file\", \"source\": \"svg\"}]}",
         "incomplete"},
        {"size of wrong type",
         "{\"sheets\": {}, \"assets\": [{\"name\": \"a.png\", \"kind\": \"file\", \"size\": [\"x\", 2]}]}",
         "incomplete"},
        {"frame of unknown sheet",
         "{\"sheets\": {}, \"assets\": [{\"name\": \"a.png\", \"kind\": \"frame\", \"sheet\": \"X.plist\", \"size\": "
         "[2, 2], \"source\": \"svg\"}]}",
         "incomplete"},
        {"entry not an object", "{\"sheets\": {}, \"assets\": [42]}", "incomplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh directory, so neither the manifest nor the log of the case before
        // can influence it.
        TempDir t;
        fs::path root = t.path / "root";
        makeRoot(root, c.text);
        // Only particles are asked for, yet a faulty image entry must still stop the run.
        int rc = run(gen(root, "--only particles --out '" + (t.path / "out").string() + "'", t.path / "log"));
        // Exactly 1 is required, so another nonzero status does not count as a proper refusal.
        EXPECT_EQ(rc, 1) << "must fail cleanly, not crash or succeed";
        std::string log = readAll(t.path / "log");
        EXPECT_NE(log.find("assetgen: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
}

TEST(Generator, MissingArtIsReportedAndTheRestIsStillWritten) {
    REQUIRE_GENERATOR();
    TempDir t;
    fs::path root = t.path / "root";
    // Two entries that differ only in name: art is written for here.png and none for gone.png, so
    // one run has to show both outcomes.
    makeRoot(root, R"({"sheets": {}, "assets": [
        {"name": "here.png", "kind": "file", "size": [8, 8], "source": "svg"},
        {"name": "gone.png", "kind": "file", "size": [8, 8], "source": "svg"}]})");
    // The entry's name with its extension changed to svg gives the source path under assets/art:
    // here.png is drawn from here.svg.
    writeText(root / "assets/art/here.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" "
              "fill=\"#f00\"/></svg>");
    writeText(root / "assets/art/broken.svg", "<svg");
    int rc = run(gen(root, "--only images --out '" + (t.path / "out").string() + "'", t.path / "log"));
    // The run counts as failed even though here.png is written, so a caller that looks at the
    // status alone still learns of the gap.
    EXPECT_EQ(rc, 1);
    std::string log = readAll(t.path / "log");
    EXPECT_NE(log.find("missing art source"), std::string::npos) << log;
    EXPECT_NE(log.find("gone.svg"), std::string::npos) << log;
    // Reading the size back shows that the output is a picture that decodes, not merely a file
    // that exists.
    auto size = pictureSize(t.path / "out/here.png");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, std::make_pair(8, 8));
    EXPECT_FALSE(fs::exists(t.path / "out/gone.png"));
}

TEST(Generator, MalformedSvgIsReportedNotWritten) {
    REQUIRE_GENERATOR();
    TempDir t;
    fs::path root = t.path / "root";
    makeRoot(root,
             R"({"sheets": {}, "assets": [{"name": "broken.png", "kind": "file", "size": [8, 8], "source": "svg"}]})");
    // The source exists but its tag is never closed, so the failure has to come from reading the
    // SVG and not from a missing file.
    writeText(root / "assets/art/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\"");
    int rc = run(gen(root, "--only images --out '" + (t.path / "out").string() + "'", t.path / "log"));
    EXPECT_EQ(rc, 1);
    std::string log = readAll(t.path / "log");
    EXPECT_NE(log.find("broken.svg"), std::string::npos) << log;
    // No partial or blank picture may be left behind, since it could pass for finished art.
    EXPECT_FALSE(fs::exists(t.path / "out/broken.png"));
}
