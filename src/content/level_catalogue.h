#pragma once
// The hand-made levels 1 to 20 (and the easier level 4) as plain tables.

#include <array>
#include <vector>

namespace tumbrix::content {

/// Which of the level generator's templates a fixed placement names.
enum class FixedPick {
    Enemy1,
    Threehead,
    TwoGunner,
    Hitter,
    HitterTwo,
    HitterThree,
    /// `enemies`[index] of the general pool.
    Pool,
    /// `bosses`[index] of the boss pool.
    Boss,
};

/// One placement of a fixed level: a template at marker "e" + a number drawn from
/// [marker, markerEnd) (a single number when markerEnd is marker + 1).
struct FixedPlacement {
    FixedPick pick = FixedPick::Enemy1;
    /// Pool index for Pool and Boss; unused otherwise.
    int index = 0;
    int marker = 0;
    int markerEnd = 1;
};

/// The five enemy areas (bottom to top) and the boss area of one fixed level.
struct FixedLevel {
    std::array<std::vector<FixedPlacement>, 6> areas;
};

/// Number of fixed levels; levels after it are built from random mixes.
inline constexpr int kFixedLevelCount = 20;

/// The table of fixed level `number` (1 to kFixedLevelCount).
const FixedLevel& fixedLevel(int number);
/// The easier table used for level 4 when the "easy4" switch is on.
const FixedLevel& fixedLevel4Easy();

}  // namespace tumbrix::content
