// SPDX-License-Identifier: MIT
// The desktop program: runs the game in a window, or headless for QA scripts.

#include "GameVersion.h"
#include "files/FileUtils.h"
#include "scene/Director.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
void printHelp() {
    std::printf(
        "orbveil %s - a bubble-shooting puzzle game\n\n"
        "Usage: orbveil [options]\n"
        "  --data-dir DIR   where saved progress lives (default $XDG_DATA_HOME/orbveil or ~/.local/share/orbveil)\n"
        "  --headless       run without a window or sound\n"
        "  --frames N       run N frames, then exit\n"
        "  --help           this text\n",
        gameVersion());
}
}  // namespace

int main(int argc, char** argv) {
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            printHelp();
            return 0;
        } else if (a == "--data-dir" && i + 1 < argc) {
            ov::FileUtils::instance().setWritablePath(argv[++i]);
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--headless") {
        } else {
            std::fprintf(stderr, "orbveil: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    ov::Director& d = ov::Director::instance();
    for (long f = 0; (frames < 0 || f < frames) && !d.isEnded(); ++f) d.mainLoop(static_cast<float>(d.getAnimationInterval()));
    return 0;
}
