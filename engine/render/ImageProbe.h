// SPDX-License-Identifier: MIT
#pragma once
// The image check done before any decoding: format by signature (PNG or JPEG only) and the picture size.

#include <string>
#include <string_view>

namespace ov {

/// What the first bytes of an image file say about it.
struct ImageProbe {
    enum class Format { None, Png, Jpeg };
    /// Largest width or height accepted, in pixels.
    static constexpr int MAX_SIDE = 4096;

    Format format = Format::None;
    int width = 0, height = 0;
    std::string problem;  // why the bytes are refused; empty when they may be decoded

    /// True when the bytes may be handed to the decoder of `format`.
    bool ok() const { return problem.empty(); }
};

/// Reads the signature and the size from the header of `bytes` without decoding any pixel. Refuses anything that
/// is not PNG or JPEG, a header cut short, and a width or height of 0 or above MAX_SIDE.
ImageProbe probeImage(std::string_view bytes);

}  // namespace ov
