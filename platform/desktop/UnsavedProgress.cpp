// SPDX-License-Identifier: MIT
#include "UnsavedProgress.h"

#include "persistence/DataManager.h"

#include "files/FileUtils.h"

#include <string>
#include <vector>

std::string finalSaveReport() {
    DataManager* data = DataManager::existingInstance();
    if (!data) return "";  // the game never read its progress, so nothing of it changed
    data->saveData();      // a last try: the screens saved on their way out, and this gathers what they left
    std::vector<std::string> lost;
    for (int i = 0; i < DataManager::DOCUMENT_COUNT; ++i) {
        // A file kept aside as unreadable is not written in this run either: its changes are as lost.
        if (!data->isDirty(i)) continue;
        std::string what;
        if (i == DataManager::PAGE_COUNT) {
            what = "the coins, the current and unlocked levels, the props, the daily gift and the sound switches";
        } else {
            const int first = i * DataManager::LEVELS_PER_PAGE + 1;
            what = "the stars and scores of levels " + std::to_string(first) + " to " +
                   std::to_string(first + DataManager::LEVELS_PER_PAGE - 1);
        }
        lost.push_back(what + " (" + DataManager::seasonFileName(i) + ")");
    }
    if (lost.empty()) return "";
    std::string line = "orbveil: progress NOT saved in " + ov::FileUtils::instance().writablePath() + ": ";
    for (size_t i = 0; i < lost.size(); ++i) line += (i == 0 ? "" : i + 1 == lost.size() ? " and " : ", ") + lost[i];
    line += "; this run's changes to them are lost (the lines above say why)";
    return line;
}
