// SPDX-License-Identifier: MIT
// The sound mix as the player hears it: the orbveil program wins a level with a fire, two bombs, the bonus
// shots and the win jingle in a window, its sound written by SDL's disk audio driver, and not one sample of
// the whole run reaches full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kSource = ORBVEIL_SOURCE_DIR;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The value of `"key":N` in a one-line JSON dump, or -1.
int intField(const std::string& json, const std::string& key) {
    const std::string look = "\"" + key + "\":";
    const size_t at = json.find(look);
    return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + look.size());
}

/// True when the dump's board still holds a bubble of `kind`.
bool boardHolds(const std::string& json, int kind) {
    return json.find("\"kind\":" + std::to_string(kind) + ",") != std::string::npos;
}

double dBFS(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1.0) / 32768.0); }

class SoundMix : public ::testing::Test {
protected:
    SoundMix() {
        char pattern[] = "/tmp/orbveil-mix-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        out = made ? made : "/tmp/orbveil-mix";
        fs::create_directories(out / "data" / "levelsout");
    }
    ~SoundMix() override {
        std::error_code ec;
        fs::remove_all(out, ec);
    }
    fs::path out;
};

TEST_F(SoundMix, WonLevelWithBombsFireAndJingleNeverReachesFullScale) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    fs::copy_file(kSource + "/tests/mix/level100.b", out / "data" / "levelsout" / "100.b");
    // A player who has seen every tip: the script's taps land on the level.
    fs::copy_file(kSource + "/tests/data/tips-all-seen.b", out / "data" / "tips.b");
    const fs::path raw = out / "sound.raw";
    const std::string command = "cd '" + out.string() + "' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() +
                                "' '" + ORBVEIL_PROGRAM + "' --data-dir '" + (out / "data").string() + "' --script '" +
                                kSource + "/tests/mix/won-level.txt' > run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readAll(out / "run.log");

    // The run did what the mix must survive: the fire burned, both bombs went off, the level was won and the
    // result screen (with its jingle) came up.
    const std::string fire = readAll(out / "fire.json"), bomb1 = readAll(out / "bomb1.json"),
                      bomb2 = readAll(out / "bomb2.json"), won = readAll(out / "won.json"),
                      result = readAll(out / "result.json");
    ASSERT_FALSE(result.empty()) << readAll(out / "run.log");
    EXPECT_FALSE(boardHolds(fire, 15));
    EXPECT_TRUE(boardHolds(fire, 14));
    EXPECT_TRUE(boardHolds(bomb1, 14));
    EXPECT_FALSE(boardHolds(bomb2, 14));
    EXPECT_EQ(intField(won, "gameState"), 6);
    EXPECT_EQ(intField(result, "gameState"), 6);

    // 16-bit stereo at 44.1 kHz, as the game opens the device.
    const std::string bytes = readAll(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    const double seconds = static_cast<double>(samples.size()) / 2 / 44100;
    ASSERT_GT(seconds, 10.0) << "the disk driver wrote too little";

    size_t atFullScale = 0;
    int peak = 0;
    double energy = 0;
    for (int16_t s : samples) {
        const int a = std::abs(static_cast<int>(s));
        atFullScale += a >= 32767;
        peak = std::max(peak, a);
        energy += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
    std::printf("sound mix: %.1f s, peak %.2f dBFS, RMS %.2f dBFS, %zu samples at full scale\n", seconds, dBFS(peak),
                dBFS(rms), atFullScale);
    EXPECT_GT(dBFS(peak), -30.0) << "no sound was captured";
    EXPECT_EQ(atFullScale, 0u);
    // Headroom, not just the absence of clipping: the loudest moment stays 1 dB under full scale.
    EXPECT_LT(dBFS(peak), -1.0);
}

}  // namespace
