// SPDX-License-Identifier: MIT
// An import stopped at any write or rename: once the directory is opened again the set is the old one or the new one.
#include "persistence/ImportStage.h"

#include "GameTestSupport.h"

#include "persistence/DataManager.h"
#include "persistence/ProgressTransfer.h"

#include "files/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using orbveil_test::TempWritableDir;

// Every file under `dir` by its path relative to it, with its bytes.
std::map<std::string, std::string> tree(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out[fs::relative(e.path(), dir).string()] = s.str();
    }
    return out;
}

// The saved files only, as the game reads them.
std::map<std::string, std::string> seasons(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : tree(dir))
        if (name.find('/') == std::string::npos && name.rfind("season", 0) == 0) out[name] = bytes;
    return out;
}

void restore(const fs::path& dir, const std::map<std::string, std::string>& files) {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
}

class ImportSteps : public ::testing::Test {
protected:
    ImportSteps() : dir(fs::path(scratch.path())) {
        // The old set: a few wins, coins and a prop, saved by the game; some pages were never written.
        DataManager* d = DataManager::getInstance();
        d->setMyCoins(120);
        d->setBestLevel(20);
        d->setCurrentLevel(20);
        for (int l : {0, 1, 19}) d->setStarByLevel(l, 3);
        d->setPropNumberByType(2, 4);
        d->saveData();
        DataManager::resetForTests();
        old = seasons(dir);
        // The new set touches every page: it cannot be mistaken for the old one file by file.
        Progress p;
        p.coins = 999;
        p.bestLevel = 211;
        p.currentLevel = 200;
        for (int l = 0; l < DataManager::LEVEL_COUNT; ++l) p.stars[l] = 1 + l % 3, p.scores[l] = 10 + l;
        json = ProgressTransfer::toJson(p);
    }

    TempWritableDir scratch;
    fs::path dir;
    std::map<std::string, std::string> old;
    std::string json;
};

TEST_F(ImportSteps, AnImportStoppedAtAnyWriteOrRenameLeavesTheOldSetOrTheNew) {
    // A whole import, counting its steps, gives the new set.
    std::vector<std::string> steps;
    std::string error, backup;
    ASSERT_TRUE(ProgressTransfer::importInto(dir.string(), json, error, backup, [&](const std::string& s) {
        steps.push_back(s);
        return true;
    })) << error;
    const auto fresh = seasons(dir);
    ASSERT_EQ(fresh.size(), static_cast<size_t>(DataManager::DOCUMENT_COUNT));
    ASSERT_NE(fresh, old);
    size_t commit = steps.size();
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].find(ImportStage::STAGING) != std::string::npos && steps[i].rfind("rename", 0) == 0) commit = i;
    ASSERT_LT(commit, steps.size()) << "no rename of the staged folder";

    for (size_t cut = 0; cut < steps.size(); ++cut) {
        SCOPED_TRACE("stopped before step " + std::to_string(cut) + ": " + steps[cut]);
        restore(dir, old);
        size_t taken = 0;
        EXPECT_FALSE(ProgressTransfer::importInto(dir.string(), json, error, backup,
                                                  [&](const std::string&) { return taken++ < cut; }));
        // The game starts on the directory: the set it reads is whole.
        DataManager* d = DataManager::getInstance();
        const bool isNew = cut > commit;
        EXPECT_EQ(d->getMyCoins(), isNew ? 999 : 120);
        EXPECT_EQ(d->getStarByLevel(209), isNew ? 3 : 0);
        DataManager::resetForTests();
        EXPECT_EQ(seasons(dir), isNew ? fresh : old);
        // Nothing is left staged; the old files are kept exactly when they were replaced.
        std::map<std::string, std::string> kept;
        for (const auto& [name, bytes] : tree(dir))
            if (name.find('/') != std::string::npos) {
                EXPECT_EQ(name.rfind("backup-", 0), 0u) << name;
                kept[fs::path(name).filename().string()] = bytes;
            }
        const std::map<std::string, std::string> none;
        EXPECT_EQ(kept, isNew ? old : none);
    }
}

TEST_F(ImportSteps, RecoveryMovesInASetStoppedRightAfterItsRename) {
    // Stopped right after the staged folder became the new set.
    std::string error, backup;
    bool committed = false;
    EXPECT_FALSE(ProgressTransfer::importInto(dir.string(), json, error, backup, [&](const std::string& s) {
        if (committed) return false;
        committed = s.rfind("rename", 0) == 0 && s.find(ImportStage::STAGING) != std::string::npos;
        return true;
    }));
    ASSERT_TRUE(fs::is_directory(dir / ImportStage::READY));
    EXPECT_EQ(seasons(dir), old);
    std::string where;
    ASSERT_TRUE(ImportStage::recover(dir.string(), error, &where)) << error;
    EXPECT_FALSE(fs::exists(dir / ImportStage::READY));
    EXPECT_EQ(fs::path(where).parent_path(), dir.lexically_normal().parent_path());
    EXPECT_EQ(seasons(where), old);
    Progress p;
    ASSERT_TRUE(ProgressTransfer::readDirectory(dir.string(), p, error)) << error;
    EXPECT_EQ(ProgressTransfer::toJson(p).substr(json.find("\"coins\"")), json.substr(json.find("\"coins\"")));
    // A second recovery finds nothing to do.
    const auto settled = tree(dir);
    EXPECT_TRUE(ImportStage::recover(dir.string(), error)) << error;
    EXPECT_EQ(tree(dir), settled);
}

TEST_F(ImportSteps, ASavedFileThatIsALinkStaysALinkToTheNewBytes) {
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directory(elsewhere);
    fs::rename(dir / "season14.b", elsewhere / "season14.b");
    fs::create_symlink(elsewhere / "season14.b", dir / "season14.b");
    std::string error, backup;
    ASSERT_TRUE(ProgressTransfer::importInto(dir.string(), json, error, backup)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "season14.b"));
    DataManager* d = DataManager::getInstance();
    EXPECT_EQ(d->getMyCoins(), 999);
    DataManager::resetForTests();
}

}  // namespace
