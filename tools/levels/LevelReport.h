// SPDX-License-Identifier: MIT
#pragma once
// The level pack's report: a Markdown table of every level's recipe and measured field, and a chart.

#include "LevelGenerator.h"

#include <string>
#include <vector>

namespace levels {

/// The Markdown text of docs/levels.md: how to regenerate, the curve, the teaching order and one row per level.
std::string reportMarkdown(const std::vector<PackEntry>& pack);
/// Draws shots, rows, density, colours and difficulty against the level number into a PNG file.
bool writeChart(const std::vector<PackEntry>& pack, const std::string& path);

}  // namespace levels
