#pragma once
// The hand-made levels as plain tables: content reads them from its data files and hands
// them to the level generator.

#include <array>
#include <vector>

namespace tumbrix {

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

/// Levels 1 to levels.size(); later levels are built from random mixes.
struct LevelCatalogue {
    std::vector<FixedLevel> levels;
    /// The easier table used for level 4 when the "easy4" switch is on.
    FixedLevel level4Easy;
};

}  // namespace tumbrix
