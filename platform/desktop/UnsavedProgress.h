// SPDX-License-Identifier: MIT
#pragma once
// The program's last word on progress: one more save at exit, and what could not be written, said plainly.

#include <string>

/// Saves what is still unsaved, then returns "" when every change is on disk, or the line that names what is lost
/// (which levels' stars and scores, the coins and unlocked levels) and where it was to go.
std::string finalSaveReport();
