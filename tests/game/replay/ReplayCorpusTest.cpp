// SPDX-License-Identifier: MIT
// The recorded corpus in tests/replays: every attempt there, played back against the level file it was recorded
// on, ends exactly as it did when it was recorded.
#include "replay/ReplayRecorder.h"

#include "GameTestSupport.h"

#include "persistence/DataManager.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Turns each recorded replay on disk into a test of its own. The file names are gathered when
// gtest registers the tests; each test then parses its replay, confirms the level file by
// checksum, plays the attempt frame by frame and reads the recorder's verdict. The recorder, the
// director and the search paths are process-wide, so the fixture sets them up and clears them
// around each test.
const std::string kCorpus = std::string(ORBVEIL_SOURCE_DIR) + "/tests/replays/corpus/";
const std::string kLevels = std::string(ORBVEIL_SOURCE_DIR) + "/tests/replays/levels/";

std::string readWhole(const std::string& path) {
    // Binary, so the checksum sees the bytes exactly as stored. A file that cannot be opened reads
    // as empty text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The corpus's replay files, by name.
std::vector<std::string> corpusFiles() {
    std::vector<std::string> names;
    // With an error code, a missing corpus directory gives an empty list instead of an exception.
    std::error_code ec;
    for (fs::directory_iterator it(kCorpus, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt") names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting keeps the test order stable.
    std::sort(names.begin(), names.end());
    return names;
}

/// Plays one corpus file on a fresh director and progress store, the corpus's level files found first.
class ReplayCorpus : public ::testing::TestWithParam<std::string> {
protected:
    ReplayCorpus() {
        ov::FileUtils::instance().addSearchPath(kLevels);
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        DataManager::getInstance()->loadResource();
    }
    // Runs before the members are destroyed, so the harness still exists while the director is
    // reset.
    ~ReplayCorpus() override {
        ReplayRecorder::reset();
        ov::Director::instance().reset();
    }

    ReplayRecorder::Verdict playBack(const Replay& replay) {
        bool done = false;
        ReplayRecorder::play(replay, [&done](const ReplayRecorder::Verdict&) { done = true; });
        // The limit turns a stuck playback into a failed check instead of a hang: an attempt that
        // ended at frame 900 gets at most 1000.
        for (uint32_t f = 0; !done && f < replay.outcome.frame + 100; ++f) harness.stepFrames(1);
        return ReplayRecorder::verdict();
    }

    ov::Harness harness;
    orbveil_test::TempWritableDir dir;
};

TEST_P(ReplayCorpus, PlaysBackAsRecorded) {
    const std::string file = GetParam();
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::parse(readWhole(kCorpus + file), replay, error)) << file << ": " << error;
    const std::string level = kLevels + "levelsout/" + std::to_string(replay.level) + ".b";
    // Checked on disk because the search paths go on to res, where a packaged level of the same
    // number could stand in unnoticed.
    ASSERT_TRUE(fs::is_regular_file(level)) << file << ": its level file " << level << " is not in the corpus";
    ASSERT_EQ(Replay::crc(readWhole(level)), replay.levelHash)
        << file << ": " << level << " is not the file it was recorded on";
    const ReplayRecorder::Verdict v = playBack(replay);
    ASSERT_TRUE(v.finished) << file << ": the playback never ended";
    EXPECT_TRUE(v.same) << file << ": " << v.message;
}

// gtest allows only letters, digits and underscores here: attempt-01.txt becomes attempt_01. Names
// must stay unique after that, so a-b.txt and a_b.txt cannot both be in the corpus.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReplayCorpus, ::testing::ValuesIn(corpusFiles()), testName);

}  // namespace
