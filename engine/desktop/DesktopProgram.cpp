// SPDX-License-Identifier: MIT
#include "desktop/DesktopProgram.h"

#include "core/Log.h"
#include "desktop/ScriptCommands.h"
#include "files/DataDirectoryLock.h"
#include "files/FileUtils.h"
#include "platform/sdl/SdlWindowManager.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include "demo/DemoScene.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

namespace ov {
namespace {
namespace fs = std::filesystem;

// When the launcher does not say when it started us, count from the loading of the program.
const int64_t kLoadedAtNs = realtimeNs();

// Both built-in applications end their launch here, once a view exists. The interval must be set
// during launch: DesktopRunner::begin reads it back from the director afterwards to build its
// frame pacer, so 1/60 s becomes the fixed step of every update.
void startDesignedScene(Scene* scene) {
    Director& d = Director::instance();
    d.setDesignResolution({720, 1280});
    d.setAnimationInterval(1.0 / 60.0);
    d.runScene(scene);
}

// The last resort of runParsedProgram: used when --demo is absent and the game factory is null or
// returns null.
class EmptyApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        // The hasView() test has to come first, because DesktopRunner::createWindowView refuses a
        // second view and returns false, which would fail the launch. At zoom 1 a headless run
        // gets a surface of exactly 360 x 600 pixels.
        if (!hasView() && !createWindowView("Orbveil", 360, 600, 1.0f)) return false;
        startDesignedScene(Scene::create());
        return true;
    }
};

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        if (!hasView() && !createWindowView("Orbveil", 360, 600, 1.0f)) return false;
        // Set ahead of startDesignedScene, which sets the same value again, because the demo scene
        // takes its size from the director's visible area while it is being created.
        Director::instance().setDesignResolution({720, 1280});
        Scene* scene = createDemoScene();
        // Returning false makes DesktopRunner::begin shut the run down with exit code 1.
        if (!scene) return false;
        startDesignedScene(scene);
        return true;
    }
};
}  // namespace

// The options are bound to the fields of `out` and written when `line` is parsed, so `out` must
// stay alive and in place until then.
void addProgramFlags(cli::CommandLine& line, ProgramOptions& out, const std::string& version,
                     const HelpExtras& extras) {
    CLI::App& app = line.app();
    app.description("orbveil " + version + " - a bubble-shooting puzzle game");
    app.add_option("--data-dir", out.dataDir,
                   "where saved progress lives (default $XDG_DATA_HOME/orbveil, else ~/.local/share/orbveil)")
        ->type_name("DIR")
        ->check(cli::nonEmpty());
    app.add_flag("--headless", out.run.headless, "no window and no sound; frames run as fast as possible");
    // Negative counts are refused, so the "until the game ends" value of -1 is reached only by
    // leaving the flag out. --frames 0 is accepted: the launch still happens, but the frame loop
    // ends before its first step.
    app.add_option("--frames", out.run.frames, "run N frames, then exit")
        ->type_name("N")
        ->check(cli::wholeNumber(0, std::numeric_limits<long>::max(), "a whole number of frames"));
    app.add_option("--screenshot", out.run.screenshot, "save the last frame as a PNG at exit")
        ->type_name("FILE")
        ->check(cli::nonEmpty());
    line.addFile("--script", out.run.scriptPath, "run a QA script (commands below); the program exits when it ends");
    app.add_flag("--demo", out.demo, "show the engine demo scene instead of the game");
    app.set_version_flag("--version", "orbveil " + version, "print the version and exit");
    if (extras.flags) extras.flags(line);

    // This runner never executes a script. It collects the commands so that help() can list them,
    // which is why it gets empty host calls and no screenshot function; DesktopRunner::begin
    // registers the working set on its own runner.
    ScriptRunner commands;
    HostCalls none;
    installStandardCommands(commands, none, nullptr);
    if (extras.addCommands) extras.addCommands(commands);
    std::string footer = controlsHelp() + "\nScript commands (one a line; blank lines and # comments are ignored):\n";
    footer += commands.help();
    footer +=
        "\nFiles: window size, place and fullscreen are kept in $XDG_CONFIG_HOME/orbveil/settings.json\n"
        "(else ~/.config/orbveil/settings.json).\n";
    footer +=
        "\nEnvironment: ORBVEIL_REPORT_STARTUP=1 prints the time from launch to the first presented frame\n"
        "(ORBVEIL_LAUNCH_NS, the launch time from `date +%s%N`, makes it include the process start).\n";
    footer +=
        "\nExit status: 0 when the run ends well (also by Ctrl+C, SIGTERM or SIGHUP, progress saved first), 1\n"
        "when it fails (a file that cannot be read, a script line that fails, progress that cannot be saved,\n"
        "another game on the data directory, no display without --headless), 2 on a wrong command line.\n";
    app.footer(footer);
}

bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& out, std::string& error) {
    // Start from the defaults, so that nothing from an earlier parse survives for flags missing in
    // this one.
    out = ProgramOptions{};
    cli::CommandLine line("orbveil", "");
    addProgramFlags(line, out, "");
    std::string message;
    const int code = line.parse(std::vector<std::string>(argv, argv + argc), message);
    if (code == cli::kBadCommandLine) {
        error = message;
        return false;
    }
    // kSuccess means the command line was good but asks for no run; runProgram likewise goes on
    // only with kGoOn.
    out.help = code == cli::kSuccess;
    return true;
}

std::string controlsHelp() {
    return "Controls:\n"
           "  mouse      press to aim, release to fire; press the cannon's bubble to swap; the wheel scrolls the map\n"
           "  keyboard   Left/Right aim (Shift: finer), Up/Space/Return fire, Tab or S swap; on the map Up/Down,\n"
           "             PageUp/PageDown, Home/End scroll and Return opens the current level; Escape or Backspace\n"
           "             goes back and closes the top-most dialog; F11 or Alt+Return toggles fullscreen\n"
           "  gamepad    left stick or d-pad aims and scrolls the map, A fires, X swaps, B goes back, Start pauses\n";
}

std::string programHelp(const std::string& version, const HelpExtras& extras) {
    cli::CommandLine line("orbveil", "");
    // Only a target for the flags to bind to: nothing is parsed here, and the help text comes from
    // the declarations alone.
    ProgramOptions unused;
    addProgramFlags(line, unused, version, extras);
    return line.help();
}

std::unique_ptr<Application> makeEmptyApplication() { return std::make_unique<EmptyApplication>(); }
std::unique_ptr<Application> makeDemoApplication() { return std::make_unique<DemoApplication>(); }

bool chooseResourceRoot(const std::vector<std::string>& candidates) {
    for (const std::string& dir : candidates) {
        std::error_code ec;
        // An empty candidate must be skipped, since "" / "res" would be looked up in the current
        // directory. With `ec`, a path that cannot be examined counts as a miss instead of
        // throwing. The root becomes `dir` itself, not its "res" folder.
        if (!dir.empty() && fs::is_directory(fs::path(dir) / "res", ec)) {
            FileUtils::instance().setResourceRoot(dir);
            return true;
        }
    }
    return false;
}

// Works on path text alone and leaves the disk to chooseResourceRoot, which takes the first match,
// so the order here is the precedence. For /opt/ob/bin/orbveil it gives /opt/ob/share/orbveil,
// /opt/ob/bin, /opt/ob, /opt and /.
std::vector<std::string> resourceCandidates(const std::string& exePath, const std::string& sourceDir,
                                            const std::string& buildDir) {
    std::vector<std::string> roots;
    const fs::path exe = fs::path(exePath).lexically_normal();
    if (!exePath.empty()) {
        roots.push_back((exe.parent_path().parent_path() / "share/orbveil").string());
        int up = 0;
        // Climbs at most six folders. The parent of "/" is "/" again, hence the break after adding
        // it; a relative path runs out into an empty one instead.
        for (fs::path p = exe.parent_path(); !p.empty() && up < 6; p = p.parent_path(), ++up) {
            roots.push_back(p.string());
            if (p == p.parent_path()) break;
        }
    }
    if (!sourceDir.empty()) {
        // Is the executable inside the build tree? Then the sources it was built from are its resources.
        const fs::path rel = exe.lexically_relative(fs::path(buildDir).lexically_normal());
        // With a build tree of /src/build, /src/build/bin/orbveil becomes bin/orbveil and
        // qualifies, while /usr/bin/orbveil becomes ../../usr/bin/orbveil and does not. Whole path
        // elements are compared, so /src/build2 is outside too. `rel` is empty when one path is
        // absolute and the other relative, and must be tested before its first element is read.
        if (buildDir.empty() || (!rel.empty() && *rel.begin() != ".." && exe.is_absolute())) roots.push_back(sourceDir);
    }
    return roots;
}

bool checkDisplay(const RunOptions& run) {
    if (run.headless || displayAvailable()) return true;
    // Without this, the video system would look for one on its own (and may wait a long time doing so),
    // and the run would go on to write settings for a window that never was.
    std::fprintf(stderr, "orbveil: no display; use --headless for runs without a window\n");
    return false;
}

bool lockDataDirectory(DataDirectoryLock& lock, const std::string& dir) {
    std::string why;
    switch (lock.acquire(dir, why)) {
    case DataDirectoryLock::Result::Busy:
        std::fprintf(stderr,
                     "orbveil: another orbveil is running on the data directory %s (or orbveil-data is importing "
                     "into it); this one does not start: close the other one first, or give this one its own "
                     "--data-dir\n",
                     dir.c_str());
        return false;
    case DataDirectoryLock::Result::Failed:
        // No lock file can be made where no save can be written either: the run goes on and says at its end
        // what it could not save.
        logLine("orbveil: %s; running without the data directory's lock", why.c_str());
        // Returns before the cleanup below: without the lock, a temporary file here could belong
        // to another program still writing it.
        return true;
    case DataDirectoryLock::Result::Held: break;
    }
    // Nothing else writes here now: a temporary file is what a write cut short by a kill or a power cut left.
    for (const std::string& path : removeStaleTemporaries(dir))
        logLine("orbveil: removed %s, left by a write that was cut short", path.c_str());
    return true;
}

int runProgram(int argc, const char* const* argv, const std::string& version, const std::string& sourceDir,
               GameFactory game, const HelpExtras& help, const std::string& buildDir,
               std::function<void(DesktopSettings&)> settingsLoaded) {
    ProgramOptions opts;
    cli::CommandLine line("orbveil", "");
    addProgramFlags(line, opts, version, help);
    // Any code but kGoOn is already the exit status, for a wrong command line as well as for a
    // request that needs no run.
    if (const int code = line.run(argc, argv); code != cli::kGoOn) return code;
    return runParsedProgram(std::move(opts), sourceDir, game, buildDir, std::move(settingsLoaded));
}

int runParsedProgram(ProgramOptions opts, const std::string& sourceDir, GameFactory game, const std::string& buildDir,
                     std::function<void(DesktopSettings&)> settingsLoaded) {
    // Before any file is read or written: a run that cannot open its window leaves nothing behind.
    if (!checkDisplay(opts.run)) return 1;
    // Must precede the lock, which is taken on whatever writablePath() returns.
    if (!opts.dataDir.empty()) FileUtils::instance().setWritablePath(opts.dataDir);
    // One game per data directory: a second one would write its progress over the first one's.
    DataDirectoryLock lock;
    // `lock` is declared before the application and the runner, so it is destroyed after them and
    // still covers what the screens save during shutdown.
    if (!lockDataDirectory(lock, FileUtils::instance().writablePath())) return 1;

    // Resources are found from the executable, never from the current directory: a program started from
    // anywhere shows the same game, and one that finds nothing says so instead of opening a black window.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // With no executable path, only `sourceDir` can remain as a candidate, and only when
    // `buildDir` is empty.
    if (ec) exe.clear();
    if (!chooseResourceRoot(resourceCandidates(exe.string(), sourceDir, buildDir))) {
        std::fprintf(stderr, "orbveil: cannot find the game's resources (a \"res\" folder in %s or beside %s)\n",
                     (exe.parent_path().parent_path() / "share/orbveil").c_str(), exe.parent_path().c_str());
        return 1;
    }

    const char* report = std::getenv("ORBVEIL_REPORT_STARTUP");
    // Unset, empty and exactly "0" mean off; any other text turns the report on.
    opts.run.reportStartup = report && *report && std::string(report) != "0";
    long long launch = 0;
    const char* launchEnv = std::getenv("ORBVEIL_LAUNCH_NS");
    if (launchEnv) launch = std::atoll(launchEnv);
    // atoll gives 0 for text that is not a number, so a malformed or negative launch time also
    // falls back to the load time.
    opts.run.launchRealtimeNs = launch > 0 ? launch : kLoadedAtNs;

    std::unique_ptr<Application> app;
    // --demo is tested first, so the game factory is not even called then. An object the factory
    // does return is owned by `app` from here on.
    if (opts.demo)
        app = makeDemoApplication();
    else if (Application* made = game ? game() : nullptr)
        app.reset(made);
    else
        app = makeEmptyApplication();

    // Headless runs keep the path empty, which makes the runner neither read nor write window
    // settings, nor call settingsLoaded.
    if (!opts.run.headless) opts.run.settingsPath = DesktopSettings::defaultPath();
    opts.run.settingsLoaded = std::move(settingsLoaded);
    // The runner keeps its own copy of the options, so they must be complete by this point.
    DesktopRunner runner(opts.run);
    int code = runner.run(*app);
    // Locals are destroyed in reverse order, which would take the runner first; the explicit reset
    // lets the application go while the runner still exists.
    app.reset();
    return code;
}

}  // namespace ov
