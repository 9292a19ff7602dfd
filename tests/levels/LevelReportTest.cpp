// SPDX-License-Identifier: MIT
// The level report: one row per level, and bot results only where they belong to the current file.

#include "LevelReport.h"

#include "core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace levels;

namespace {

// Writes a small table of bot results and checks what the report makes of it. Each result row
// carries a hash of the level file it was measured on; level 1 gets the right hash, level 2 a
// wrong one, and a third line is malformed. The table is then used for lookup, for the Markdown
// text and for the chart.
int countLines(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace

TEST(LevelReport, BotResultsShowOnlyForTheFileTheyWereMeasuredOn) {
    const std::vector<PackEntry> pack = buildPack("");
    char pattern[] = "/tmp/orbveil-report-XXXXXX";
    const std::filesystem::path dir(::mkdtemp(pattern));
    // Room for sixteen hex digits and the terminating zero.
    char current[17], stale[17];
    std::snprintf(current, sizeof current, "%016llx", static_cast<unsigned long long>(fnv1a(pack[0].bytes)));
    // Flipping the lowest bit guarantees a hash that differs from that of level 2's current bytes.
    std::snprintf(stale, sizeof stale, "%016llx", static_cast<unsigned long long>(fnv1a(pack[1].bytes) ^ 1));
    std::ofstream(dir / "bot.tsv") << "# header\n1 10 9 0.9000 4.000 3.500 " << current << " 2\n"
                                   << "2 10 1 0.1000 9.000 8.000 " << stale << " 2\nbroken line\n";
    std::vector<std::string> log;
    // The sink refers to the local log vector, so the previous one is put back right after the
    // read.
    ov::LogSink previous = ov::setLogSink([&](const std::string& l) { log.push_back(l); });
    const BotTable bot = BotTable::read((dir / "bot.tsv").string());
    ov::setLogSink(previous);
    EXPECT_EQ(log.size(), 1u);
    ASSERT_NE(bot.rowFor(1, pack[0].bytes), nullptr);
    EXPECT_EQ(bot.rowFor(2, pack[1].bytes), nullptr);

    const std::string md = reportMarkdown(pack, bot);
    EXPECT_EQ(countLines(md, "| "), LEVEL_COUNT + 1 + 14 + 1) << "level rows and header, teaching rows and header";
    // The stored 0.9000, 4.000 and 3.500 are shortened for the table.
    EXPECT_NE(md.find("| 0.90 | 4.0 | 3.5 |"), std::string::npos);
    // Level 2 does not count as measured because its hash does not match.
    EXPECT_NE(md.find("1 levels measured"), std::string::npos);
    EXPECT_TRUE(writeChart(pack, (dir / "chart.png").string(), bot));
    EXPECT_GT(std::filesystem::file_size(dir / "chart.png"), 1000u);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
