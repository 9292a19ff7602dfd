// SPDX-License-Identifier: MIT
#include "levels/FieldWalk.h"

#include <algorithm>
#include <utility>

namespace levels {

namespace {

// A wide integer for the products of the fixed-point geometry.
__extension__ using Wide = __int128;

// Pi to the digits the reach has always used (3.14159265358979), in units of 2^-60.
constexpr Wide kPi60 = 3622009729038557687;
// The game's row pitch factor (BoardModel::ROW_FACTOR), exactly, in units of 2^-60.
constexpr Wide kRowFactor60 = 998459185969262208;
// Design units and half units in units of 2^-40.
constexpr int64_t units(int64_t designUnits) { return designUnits * (int64_t{1} << 40); }
constexpr int64_t halfUnits(int64_t halves) { return halves * (int64_t{1} << 39); }

// Cosine and sine of an angle from 0 to pi given in units of 2^-60, in the same units, by their series.
std::pair<Wide, Wide> cosSin(Wide theta) {
    const Wide one = Wide{1} << 60;
    const Wide t2 = theta * theta / one;
    Wide c = 0, s = 0, termC = one, termS = theta;
    for (int k = 1; k <= 30; ++k) {
        c += termC;
        s += termS;
        termC = -(termC * t2 / one) / ((2 * k - 1) * (2 * k));
        termS = -(termS * t2 / one) / ((2 * k) * (2 * k + 1));
    }
    return {c, s};
}

// The board model's cell centres (BoardModel::centreX and centreY): radius 30.5, rows a pitch of 61 x the row
// factor apart, odd rows half a cell right.
int64_t centreX(int row, int col) { return halfUnits(61) * (2 * col + 1 + row % 2); }
int64_t centreY(int row) { return -static_cast<int64_t>(61 * row * kRowFactor60 / (Wide{1} << 20)) - halfUnits(61); }
// BoardModel::rowAt for a height below the ceiling: (-y - 30.5) / pitch + 0.5, truncated.
int rowAt(int64_t y) {
    const Wide pitch = 61 * kRowFactor60;  // in units of 2^-60
    const Wide n = 2 * static_cast<Wide>(-y - halfUnits(61)) * (Wide{1} << 20) + pitch;
    return n <= 0 ? 0 : static_cast<int>(n / (2 * pitch));
}
// BoardModel::cellAt between the walls: column (x - 30.5 (1 + odd)) / 61 + 0.5, truncated.
RowCol cellAt(int64_t x, int64_t y) {
    const int row = rowAt(y);
    const Wide n = 2 * static_cast<Wide>(x) - static_cast<Wide>(row % 2) * units(61);
    return RowCol(row, n <= 0 ? 0 : static_cast<int>(n / (Wide{units(122)})), false);
}

}  // namespace

int64_t cannonHeight(int lowestRow) {
    // On a 1280-high screen the bar rests with row 0's top at 1190 and the cannon at 213 (977 below); the opening
    // scroll lifts a tall field until its lowest row is 305 above the cannon.
    return std::min(units(-977), centreY(lowestRow) - units(305));
}

AimWalk walkAim(const BoardModel& field, int index, int bounceLimit) {
    AimWalk walk;
    const int low = field.lowestOccupiedRow();
    if (low < 0 || index <= 0 || index >= AIM_STEPS) return walk;
    const int64_t leftWall = halfUnits(61), rightWall = units(671), leftBounce = halfUnits(63),
                  rightBounce = units(670), ceiling = units(-25);
    const Wide reach2 = static_cast<Wide>(units(50)) * units(50);
    // From 4 to 96 per cent of the half-turn: pi x (0.04 + 0.92 index / 240) = pi x (240 + 23 index) / 6000.
    const auto [cosine, sine] = cosSin(kPi60 * (240 + 23 * index) / 6000);
    // One 24-unit step: 24 x (cos, sin) from 2^-60 to 2^-40 units.
    int64_t dx = static_cast<int64_t>(24 * cosine / (Wide{1} << 20));
    const int64_t dy = static_cast<int64_t>(24 * sine / (Wide{1} << 20));
    int64_t px = units(360), py = cannonHeight(low);
    auto noteFree = [&](int64_t x, int64_t y) {
        const RowCol c = cellAt(x, y);
        if (c.isInField() && !field.occupied(c.row, c.col)) {
            walk.landRow = c.row;
            walk.landCol = c.col;
        }
    };
    for (int step = 0; step < 400; ++step) {
        const int64_t fx = px, fy = py;
        px += dx;
        py += dy;
        if (px < leftWall || px > rightWall) {
            if (++walk.bounces > bounceLimit) return walk;
            const int64_t X = px < leftWall ? leftBounce : rightBounce;
            py = fy + static_cast<int64_t>(static_cast<Wide>(X - fx) * dy / dx);
            px = X;
            dx = -dx;
        }
        if (py > ceiling) {
            noteFree(px, py);
            walk.ended = true;
            return walk;
        }
        noteFree(px, py);
        const int r = rowAt(py);
        for (int rr = std::min(r + 1, low); rr >= std::max(r - 1, 0); --rr)
            for (int c = 0; c < MAX_COLS; ++c) {
                if (!field.occupied(rr, c) || isTransparentType(field.at(rr, c).kind)) continue;
                const Wide ddx = centreX(rr, c) - px, ddy = centreY(rr) - py;
                if (ddx * ddx + ddy * ddy < reach2) {
                    walk.ended = true;
                    walk.hitRow = rr;
                    walk.hitCol = c;
                    return walk;
                }
            }
    }
    return walk;
}

}  // namespace levels
