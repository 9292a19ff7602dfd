// SPDX-License-Identifier: MIT
#include "board/RowCol.h"

// RowCol is a header-only value type; this file keeps one source file per class.
