// SPDX-License-Identifier: MIT
// orbveil-imagediff: compares two pictures of one size pixel by pixel (the gallery before and after a
// drawing change) and prints how many pixels moved and by how much; optionally writes a difference picture.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kUsage =
    "Usage: orbveil-imagediff BEFORE.png AFTER.png [DIFFERENCE.png]\n"
    "Prints one line: pixels, % changed at all, % changed by more than 10 % of full scale in some channel,\n"
    "mean and largest channel difference. DIFFERENCE.png shows AFTER dimmed, changed pixels in red (brighter\n"
    "for larger changes, any change at least faintly visible).\n";

// Returns a surface the caller must free, or null. RGBA32 puts red, green, blue and alpha in that
// byte order on every machine, which the indexing in main depends on.
SDL_Surface* load(const char* path) {
    SDL_Surface* s = IMG_Load(path);
    if (!s) {
        std::fprintf(stderr, "orbveil-imagediff: cannot read %s: %s\n", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, so the loaded one is freed whether or not it succeeded.
    SDL_FreeSurface(s);
    return rgba;
}

// Rows are pitch bytes apart, which can be more than 4 * width because of padding. x and y are not
// checked.
const uint8_t* at(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Both files are tried before the check, so two unreadable ones are both reported.
    SDL_Surface* a = load(argv[1]);
    SDL_Surface* b = load(argv[2]);
    if (!a || !b) return 1;
    if (a->w != b->w || a->h != b->h) {
        std::fprintf(stderr, "orbveil-imagediff: sizes differ (%d x %d and %d x %d)\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    SDL_Surface* out = argc == 4 ? SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    long changed = 0, large = 0;
    double sum = 0;
    int largest = 0;
    // Widened before multiplying, so the product is not computed in int.
    const long pixels = long(a->w) * a->h;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const uint8_t *p = at(a, x, y), *q = at(b, x, y);
            int d = 0;
            // A pixel's difference is its largest channel difference, alpha ignored: (10, 20, 30)
            // against (12, 50, 30) gives 30.
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
            sum += d;
            largest = std::max(largest, d);
            if (d > 0) ++changed;
            if (d > 25) ++large;  // 10 % of 255
            if (!out) continue;
            auto* o = static_cast<uint8_t*>(out->pixels) + y * out->pitch + x * 4;
            // A quarter of the average brightness: white gives 765 / 12 = 63.
            uint8_t grey = uint8_t((q[0] + q[1] + q[2]) / 12);
            // Red starts near 100 so that a difference of 1 shows, and is full from 40 on: 96 +
            // 160 is capped at 255.
            if (d == 0)
                o[0] = o[1] = o[2] = grey;
            else
                o[0] = uint8_t(std::min(255, 96 + d * 4)), o[1] = o[2] = grey / 2;
            o[3] = 255;
        }
    std::printf("%ld pixels, %.2f %% changed, %.2f %% by more than 10 %%, mean difference %.3f, largest %d\n", pixels,
                100.0 * double(changed) / double(pixels), 100.0 * double(large) / double(pixels), sum / double(pixels),
                largest);
    int rc = 0;
    // The numbers are already printed; a failed write only changes the exit status.
    if (out && IMG_SavePNG(out, argv[3]) != 0) {
        std::fprintf(stderr, "orbveil-imagediff: cannot write %s: %s\n", argv[3], IMG_GetError());
        rc = 1;
    }
    if (out) SDL_FreeSurface(out);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return rc;
}
