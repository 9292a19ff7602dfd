// SPDX-License-Identifier: MIT
#include "desktop/DesktopProgram.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace ov;

namespace {

// Checks the desktop program from its flags to a finished run. The early tests parse argument
// lists and read the help text, the middle ones run the program inside the test process and choose
// its resource folder, and the last starts the built executable through a shell and judges its
// exit code and output. The file system settings are shared by the whole process, so a run in here
// changes the writable path that FileUtils reports afterwards. The exit codes seen are 0 for
// success, 1 for a bad script and 2 for a bad flag.
bool parse(std::vector<const char*> args, ProgramOptions& out, std::string& error) {
    // The parser expects the program's name in front, as in main; args is a copy, so the caller's
    // list stays as it was.
    args.insert(args.begin(), "orbveil");
    return parseProgramOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(DesktopProgram, ParsesEveryFlag) {
    ProgramOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--data-dir", "/tmp/d", "--headless", "--frames", "30", "--screenshot", "s.png", "--script",
                       "q.txt", "--demo"},
                      o, error))
        << error;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.run.headless);
    EXPECT_EQ(o.run.frames, 30);
    EXPECT_EQ(o.run.screenshot, "s.png");
    EXPECT_EQ(o.run.scriptPath, "q.txt");
    EXPECT_TRUE(o.demo);
    EXPECT_FALSE(o.help);
    // The same options object is passed again on purpose: frames goes from 30 back to -1 and
    // headless to false, so parsing starts from the defaults and not from what the object held.
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.run.frames, -1);
    EXPECT_FALSE(o.run.headless);
    ASSERT_TRUE(parse({"--help"}, o, error));
    EXPECT_TRUE(o.help);
}

TEST(DesktopProgram, RejectsBadFlags) {
    // Covers a missing value, an empty one, a negative number, text after the digits, a number too
    // large for an integer, an unknown flag and a bare word.
    const std::vector<std::vector<const char*>> cases = {
        {"--frames"},       {"--frames", "-1"}, {"--frames", "ten"},
        {"--frames", "3x"}, {"--frames", ""},   {"--frames", "99999999999999999999"},
        {"--script"},       {"--data-dir", ""}, {"--screenshot"},
        {"--bogus"},        {"frames"},
    };
    for (const auto& args : cases) {
        ProgramOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(DesktopProgram, HelpListsFlagsAndScriptCommands) {
    std::string help = programHelp("1.0");
    for (const char* word : {"--data-dir",
                             "--headless",
                             "--frames",
                             "--screenshot",
                             "--script",
                             "--demo",
                             "--help",
                             "wait N",
                             "tap X Y",
                             "down X Y",
                             "move X Y",
                             "up X Y",
                             "key NAME [down|up]",
                             "pad BUTTON [down|up]",
                             "stick X Y",
                             "screenshot FILE",
                             "host NAME",
                             "Controls:",
                             "gamepad",
                             "F11",
                             "settings.json"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(DesktopProgram, HeadlessDemoRunWritesTheScreenshot) {
    Harness h;
    std::string shot = h.writableDir() + "demo.png";
    std::string data = h.writableDir() + "saves";
    const char* argv[] = {"orbveil",      "--headless", "--demo",     "--frames",  "30",
                          "--screenshot", shot.c_str(), "--data-dir", data.c_str()};
    ASSERT_EQ(runProgram(9, argv, "test", ORBVEIL_SOURCE_DIR, nullptr), 0);
    // The saves folder was not made beforehand, and the path is reported with a slash at the end
    // even though the flag had none.
    EXPECT_EQ(FileUtils::instance().writablePath(), data + "/");
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 360);
    EXPECT_EQ(png->h, 600);
    SDL_FreeSurface(png);
}

TEST(DesktopProgram, ResourceRootIsTheFirstFolderHoldingRes) {
    Harness h;
    std::filesystem::create_directories(h.writableDir() + "b/res");
    // The empty entry and the folder without res are passed over, so the third candidate wins.
    EXPECT_TRUE(chooseResourceRoot({"", h.writableDir() + "a", h.writableDir() + "b"}));
    // Only the start is compared, which leaves room for a slash at the end of the root.
    EXPECT_EQ(FileUtils::instance().resourceRoot().rfind(h.writableDir() + "b", 0), 0u);
    EXPECT_FALSE(chooseResourceRoot({h.writableDir() + "a"}));
}

TEST(DesktopProgram, ResourcesAreLookedForBesideTheExecutableNeverInTheCurrentDirectory) {
    struct Case {
        const char* what;
        const char* exe;
        const char* buildDir;
        std::vector<std::string> expected;
    };
    // The order is the share folder beside the executable's own folder, then that folder and each
    // parent up to the root. The source folder comes last, and only when the executable lies
    // inside the build folder. It is added even if the walk has already passed it, which is why
    // /src appears twice in the second case. In the last case /tmp/bx merely begins with the same
    // letters as /tmp/b, so whole path parts must be compared, not text.
    const Case cases[] = {
        {"installed", "/usr/bin/orbveil", "/home/dev/orbveil/build", {"/usr/share/orbveil", "/usr/bin", "/usr", "/"}},
        {"build tree inside the sources",
         "/src/build/platform/desktop/orbveil",
         "/src/build",
         {"/src/build/platform/share/orbveil", "/src/build/platform/desktop", "/src/build/platform", "/src/build",
          "/src", "/", "/src"}},
        {"build kept elsewhere",
         "/tmp/b/platform/desktop/orbveil",
         "/tmp/b/",
         {"/tmp/b/platform/share/orbveil", "/tmp/b/platform/desktop", "/tmp/b/platform", "/tmp/b", "/tmp", "/",
          "/src"}},
        {"a copy outside the build tree finds no sources",
         "/tmp/bx/orbveil",
         "/tmp/b",
         {"/tmp/share/orbveil", "/tmp/bx", "/tmp", "/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resourceCandidates(c.exe, "/src", c.buildDir), c.expected);
    }
}

// The built program, next to this test binary in the build tree; empty when it is not there.
std::string programPath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Two steps up from the test binary lead from its own folder to the top of the build tree.
    auto p = exe.parent_path().parent_path() / "platform" / "desktop" / "orbveil";
    return std::filesystem::exists(p, ec) ? p.string() : std::string();
}

// Runs the command through the shell, with error output merged into the same text, and returns its
// exit code. The result is -1 when the pipe cannot be opened or the shell does not end normally.
int runCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) output.append(buf.data(), n);
    // Closed only after reading to the end: pclose waits for the command, which could hang on a
    // full pipe if nobody emptied it.
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopProgram, BuiltProgramRunsHeadlessEndToEnd) {
    std::string program = programPath();
    if (program.empty()) GTEST_SKIP() << "orbveil is not built next to the tests";
    Harness h;
    std::string shot = h.writableDir() + "end.png";
    std::string out;
    EXPECT_EQ(
        runCommand(program + " --headless --demo --frames 30 --screenshot " + shot + " --data-dir " + h.writableDir(),
                   out),
        0)
        << out;
    EXPECT_TRUE(std::filesystem::exists(shot)) << out;

    std::string script = h.writableDir() + "bad.txt";
    ASSERT_TRUE(FileUtils::instance().writeString(script, "wait 1\n# fine\ntap 1\n"));
    EXPECT_EQ(runCommand(program + " --headless --script " + script, out), 1);
    EXPECT_NE(out.find(script + ":3: "), std::string::npos) << out;

    EXPECT_EQ(runCommand(program + " --frames nope", out), 2);
    EXPECT_EQ(runCommand(program + " --help", out), 0);
    // Every script command, the game's own included.
    for (const char* usage : {"--script FILE", "wait N", "key NAME", "pad BUTTON", "stick X Y", "dump FILE", "aim X Y",
                              "level N", "popup NAME", "Controls:"})
        EXPECT_NE(out.find(usage), std::string::npos) << usage;
}

}  // namespace
