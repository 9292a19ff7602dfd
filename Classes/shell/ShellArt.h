// SPDX-License-Identifier: MIT
#pragma once
// The few pictures, labels and colour layers the game shell (loading, exit screen, toasts) puts on screen.

#include "core/Types.h"
#include "scene/Node.h"

#include <string>

/// Whether picture names are file names or names of frames in the loaded sprite sheets.
enum class TextureSource { LOCAL, PLIST };

/// Builds the shell's screen elements; every function returns an autoreleased node, never nullptr.
class ShellArt {
public:
    ShellArt() = delete;
    /// A sprite from a picture file or a sprite-frame name; a missing picture logs a line and gives an empty sprite.
    static ov::Node* picture(const std::string& name, TextureSource source = TextureSource::LOCAL);
    /// A label in the system font; `outlineWidth` 0 draws no outline.
    static ov::Node* systemLabel(const std::string& text, float fontSize, ov::Color4B textColor,
                                 ov::Color4B outlineColor = {0, 0, 0, 0}, float outlineWidth = 0);
    /// A label in the game's own bitmap font (the one of the scores and the coins), centred, drawn at `scale`.
    static ov::Node* gameLabel(const std::string& text, float scale);
    /// A solid rectangle of `size` in `color`; its opacity starts at the colour's alpha.
    static ov::Node* colorLayer(ov::Color4B color, ov::Size size);
    /// A nine-slice image view of a picture file stretched to `size`; `capInsets` is the centre rectangle in
    /// picture pixels from the top left (x = left cap, y = top cap, then the centre's width and height).
    static ov::Node* nineSlice(const std::string& file, const ov::Rect& capInsets, ov::Size size);
};
