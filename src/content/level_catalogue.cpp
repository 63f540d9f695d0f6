/*
 * Holds the hand-made levels as constant tables and hands out references to them. Small helpers
 * turn a marker, and for pool enemies and bosses an index, into a placement whose half-open range
 * holds one number; the first enemy of level 1 is written out instead, because its range leaves a
 * choice of two. The six inner lists of a row are its areas in order, with the boss area last. A
 * level number picks its row directly, while the easier level 4 is a separate table behind its own
 * function.
 */
#include "content/level_catalogue.h"

#include <stdexcept>
#include <string>

namespace tumbrix::content {
namespace {

using P = FixedPlacement;
using K = FixedPick;

// The end is exclusive, so enemy1(9) gives the range [9, 10) and can stand at marker 9 alone. The
// 0 fills the index field, which this pick does not use.
P enemy1(int marker) {
    return {K::Enemy1, 0, marker, marker + 1};
}
P threehead(int marker) {
    return {K::Threehead, 0, marker, marker + 1};
}
P twoGunner(int marker) {
    return {K::TwoGunner, 0, marker, marker + 1};
}
P hitter(int marker) {
    return {K::Hitter, 0, marker, marker + 1};
}
P hitterTwo(int marker) {
    return {K::HitterTwo, 0, marker, marker + 1};
}
P hitterThree(int marker) {
    return {K::HitterThree, 0, marker, marker + 1};
}
// The pool index comes first and the marker second: pool(10, 9) is entry 10 at marker 9. Both are
// plain ints, so swapped arguments still compile.
P pool(int index, int marker) {
    return {K::Pool, index, marker, marker + 1};
}
// Every fixed boss stands at the boss area's top marker.
P boss(int index) {
    // The index is given by hand because it does not follow the level number: level 3 takes boss 8
    // and level 9 takes boss 2.
    return {K::Boss, index, 11, 12};
}

// Areas 1 to 5, then the boss area.
const FixedLevel kLevels[kFixedLevelCount] = {
    // 1: the first enemy stands at marker 9 or 10.
    {{{{{K::Enemy1, 0, 9, 11}}, {enemy1(11)}, {enemy1(6)}, {enemy1(9)}, {enemy1(8)}, {boss(0)}}}},
    // 2
    {{{{pool(0, 11)}, {pool(0, 10)}, {pool(1, 11)}, {pool(0, 9)}, {pool(0, 9)}, {boss(1)}}}},
    // 3
    {{{{enemy1(10)}, {enemy1(11)}, {twoGunner(11)}, {enemy1(9)}, {enemy1(9)}, {boss(8)}}}},
    // 4
    {{{{enemy1(9)}, {threehead(10)}, {hitterTwo(9)}, {enemy1(10)}, {hitterTwo(11)}, {boss(3)}}}},
    // 5
    {{{{twoGunner(10)}, {pool(10, 9)}, {twoGunner(8)}, {enemy1(7)}, {enemy1(8)}, {boss(4)}}}},
    // 6
    {{{{pool(14, 10)},
       {enemy1(7)},
       {twoGunner(8)},
       {enemy1(7), enemy1(8)},
       {hitterTwo(7)},
       {boss(5)}}}},
    // 7
    {{{{enemy1(10)},
       {enemy1(8), enemy1(7)},
       {twoGunner(10)},
       {twoGunner(9)},
       {hitterTwo(9)},
       {boss(6)}}}},
    // 8
    {{{{enemy1(10)}, {enemy1(9)}, {twoGunner(10)}, {hitter(9)}, {enemy1(9)}, {boss(7)}}}},
    // 9
    {{{{pool(9, 10)},
       {enemy1(8), enemy1(7)},
       {enemy1(9), twoGunner(10)},
       {twoGunner(8), enemy1(7)},
       {enemy1(9), enemy1(10)},
       {boss(2)}}}},
    // 10
    {{{{twoGunner(10)},
       {pool(10, 8)},
       {hitterTwo(9)},
       {enemy1(7), enemy1(8)},
       {threehead(10)},
       {boss(9)}}}},
    // 11
    {{{{pool(13, 8)}, {threehead(9)}, {hitterTwo(9)}, {twoGunner(10)}, {hitter(9)}, {boss(10)}}}},
    // 12
    {{{{pool(11, 10)},
       {pool(10, 9)},
       {hitterTwo(9)},
       {pool(11, 10)},
       {hitter(9), enemy1(10)},
       {boss(11)}}}},
    // 13
    {{{{pool(11, 9)},
       {twoGunner(9)},
       {hitterTwo(9)},
       {pool(10, 10)},
       {enemy1(7), enemy1(8)},
       {boss(12)}}}},
    // 14
    {{{{hitterThree(9)},
       {pool(12, 9)},
       {hitter(9)},
       {hitterTwo(10)},
       {twoGunner(10)},
       {boss(13)}}}},
    // 15
    {{{{pool(13, 9)},
       {threehead(9)},
       {hitter(9), hitter(6)},
       {pool(13, 9)},
       {hitter(9)},
       {boss(14)}}}},
    // 16
    {{{{enemy1(9)}, {enemy1(7)}, {twoGunner(8)}, {hitter(9)}, {twoGunner(8)}, {boss(15)}}}},
    // 17
    {{{{enemy1(9), twoGunner(10)},
       {threehead(7), enemy1(8)},
       {twoGunner(8)},
       {enemy1(9), enemy1(10)},
       {threehead(7)},
       {boss(16)}}}},
    // 18
    {{{{threehead(10)},
       {threehead(7)},
       {hitterTwo(7)},
       {threehead(10)},
       {hitter(7), hitter(8)},
       {boss(17)}}}},
    // 19: reuses the boss of level 6.
    {{{{pool(8, 10)},
       {pool(10, 9), enemy1(10)},
       {pool(11, 9)},
       {enemy1(10)},
       {pool(11, 9)},
       {boss(5)}}}},
    // 20
    {{{{pool(10, 6)}, {enemy1(10)}, {enemy1(8)}, {pool(15, 9)}, {enemy1(8)}, {boss(19)}}}},
};

// Level 4 without the three-headed enemy and with the plain hitters.
const FixedLevel kLevel4Easy = {
    {{{enemy1(9)}, {twoGunner(10)}, {hitter(9)}, {enemy1(10)}, {hitter(9)}, {boss(3)}}}};

}  // namespace

const FixedLevel& fixedLevel(int number) {
    // Checked before the table is touched: 0 and 21 throw, 1 gives row 0 and 20 gives row 19.
    if (number < 1 || number > kFixedLevelCount)
        throw std::out_of_range("no fixed level " + std::to_string(number));
    // The caller gets a reference into the static table, not a copy, so it stays valid while the
    // program runs.
    return kLevels[number - 1];
}

// fixedLevel(4) still returns the ordinary table, so the caller has to choose between the two.
const FixedLevel& fixedLevel4Easy() {
    return kLevel4Easy;
}

}  // namespace tumbrix::content
