// SPDX-License-Identifier: MIT
#pragma once
// Fitting a label's text into a width: the words of a pop-up or shop row are broken into lines by what fits.

#include "render/BitmapLabel.h"

#include <string>

/// Static operations on labels.
class TextWrap {
public:
    TextWrap() = delete;
    /// Sets `text` on `label` with its words broken into lines no wider than `width` (in the label's parent's units,
    /// so the label's scale counts); any spaces and line breaks in `text` only separate words. A word wider than
    /// `width` keeps a line of its own.
    static void setWrapped(ov::BitmapLabel* label, const std::string& text, float width);
};
