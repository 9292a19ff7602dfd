// SPDX-License-Identifier: MIT
// The screenshot gallery: gallery.txt run headless through the orbveil program writes every picture it names,
// each one a real screen (many colours), not an empty frame.

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the screenshot script in two steps: that it names the required pictures without repeats,
// then that running the program on it really writes them. The script is the single source of
// names, since both tests read it through the same parser, so a new screenshot line is covered by
// the run without touching this code. The run happens in a throwaway folder prepared by the
// fixture, and each picture found there is judged by how many different colours it holds.
const std::string kSource = ORBVEIL_SOURCE_DIR;

/// The picture names of the script's screenshot lines, in order.
std::vector<std::string> screenshotsOf(const std::string& script) {
    // A script that cannot be opened gives an empty list rather than an error, which is why the
    // picture test asserts that the list is not empty before looping over it.
    std::ifstream in(script);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find returns npos and substr keeps the whole line; with one, a
        // commented-out screenshot line loses its words and is not counted.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string command, name;
        // Both words must be read, so blank lines and one-word commands are skipped, and anything
        // after the name is ignored.
        if (words >> command >> name && command == "screenshot") names.push_back(name);
    }
    return names;
}

/// Distinct colours in a picture (counted up to `cap`); 0 when it cannot be read.
size_t distinctColours(const fs::path& file, size_t cap) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return 0;
    // The conversion makes a separate surface with four bytes per pixel whatever the file's
    // format, so the loaded one can be freed at once and each pixel read as one uint32_t.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 0;
    std::set<uint32_t> colours;
    // Samples every third pixel of every third row, about a ninth of the picture, and stops both
    // loops once `cap` colours are found. The result never exceeds `cap`, so a caller's threshold
    // has to lie below it.
    for (int y = 0; y < rgba->h && colours.size() < cap; y += 3) {
        // The pitch is the row length in bytes and may include padding, so the row offset is added
        // to a byte pointer before the cast to pixels.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w && colours.size() < cap; x += 3) colours.insert(row[x]);
    }
    SDL_FreeSurface(rgba);
    return colours.size();
}

class Gallery : public ::testing::Test {
protected:
    Gallery() {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/orbveil-gallery-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        out = made ? made : "/tmp/orbveil-gallery";
        // copy_file does not create missing parent folders, so both levels of the data folder must
        // exist before the copies below.
        fs::create_directories(out / "data" / "levelsout");
        // The short test levels of the result screens and the score pop-ups.
        fs::copy_file(kSource + "/tests/mix/level100.b", out / "data" / "levelsout" / "100.b");
        for (const char* level : {"101.b", "102.b"})
            fs::copy_file(kSource + "/tests/gallery/level" + level, out / "data" / "levelsout" / level);
        // Every tip of a kind or prop seen: the script opens each of them itself.
        fs::copy_file(kSource + "/tests/data/tips-all-seen.b", out / "data" / "tips.b");
    }
    ~Gallery() override {
        // The error_code overload reports a failed removal without throwing, which matters inside
        // a destructor.
        std::error_code ec;
        fs::remove_all(out, ec);
    }
    fs::path out;
};

TEST(GalleryScript, NamesEveryScreenOnce) {
    const std::vector<std::string> names = screenshotsOf(kSource + "/tests/gallery/gallery.txt");
    const std::set<std::string> unique(names.begin(), names.end());
    // The set drops repeats, so the sizes match only when no name occurs twice; two lines sharing
    // a name would share one file.
    EXPECT_EQ(unique.size(), names.size());
    // A lower bound only: the script may name further pictures, but dropping or renaming one of
    // these fails with the name printed.
    for (const char* must : {"title.png",
                             "help.png",
                             "daily-gift.png",
                             "reward-coins.png",
                             "title-countdown.png",
                             "map.png",
                             "offer.png",
                             "play.png",
                             "pause.png",
                             "pause-help.png",
                             "coins-out.png",
                             "video-offer.png",
                             "tip-collection.png",
                             "tip-swap.png",
                             "tip-yellow-stone.png",
                             "tip-long-press.png",
                             "tip-shield.png",
                             "tip-colour.png",
                             "tip-candy.png",
                             "tip-stone.png",
                             "tip-stone-cracked.png",
                             "tip-stone-broken.png",
                             "tip-leaf.png",
                             "tip-rubber.png",
                             "tip-transparent.png",
                             "tip-lightning.png",
                             "tip-bomb.png",
                             "tip-fire.png",
                             "tip-super.png",
                             "tip-colourful.png",
                             "tip-skull.png",
                             "tip-prop-colourful.png",
                             "tip-prop-shield.png",
                             "tip-prop-bomb.png",
                             "tip-prop-lightning.png",
                             "tip-prop-fire.png",
                             "tip-prop-super.png",
                             "tip-prop-bubble.png",
                             "tip-prop-aimline.png",
                             "tip-prop-bubble-out.png",
                             "tip-prop-bubble-start.png",
                             "tip-prop-aimline-start.png",
                             "tip-prop-double.png",
                             "help-page-2.png",
                             "help-page-3.png",
                             "help-page-4.png",
                             "help-page-5.png",
                             "help-page-6.png",
                             "help-page-7.png",
                             "aim.png",
                             "score-popups.png",
                             "result-won.png",
                             "result-failed.png",
                             "daily.png",
                             "hint-offered.png",
                             "hint.png"})
        EXPECT_TRUE(unique.count(must)) << must;
}

TEST_F(Gallery, ScriptWritesOneRealPicturePerScreen) {
    const std::string script = kSource + "/tests/gallery/gallery.txt";
    // The cd makes relative picture names and run.log land in the temporary folder, while the
    // script and data paths are passed in full. Single quotes keep a path with spaces as one
    // argument, and && stops the program from running elsewhere if the cd fails.
    const std::string command = "cd '" + out.string() + "' && '" + ORBVEIL_PROGRAM + "' --headless --data-dir '" +
                                (out / "data").string() + "' --script '" + script + "' > run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (out / "run.log");
    const std::vector<std::string> names = screenshotsOf(script);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A missing picture ends the test here, whereas a picture with too few colours is recorded
        // and the loop goes on to the next name.
        ASSERT_TRUE(fs::exists(out / name));
        // A screen of the game has hundreds of colours; a blank or failed frame has one or two.
        EXPECT_GT(distinctColours(out / name, 200), 50u);
    }
}

}  // namespace
