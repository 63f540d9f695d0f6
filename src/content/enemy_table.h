#pragma once
// The enemy and boss kinds, read from the data file "enemies.json": one row a kind, turned
// into templates by enemy_templates.cpp.

#include <string>
#include <vector>

#include "platform/render/shape_mesh.h"

namespace tumbrix::content {

/// The outline of an enemy's body.
enum class EnemyBody {
    Circle,
    Ellipse,
    Triangle,
    Square,
    Diamond,
    Pentagon,
    Hexagon,
    Octagon,
    Star,
    Gear
};

/// How the barrels sit around the body (the body faces the ball along its +x).
enum class Guns {
    /// One barrel straight ahead.
    Single,
    /// Two side by side, both ahead.
    Twin,
    /// Two ahead, splayed.
    Spread2,
    /// One ahead, one behind.
    Back2,
    /// Three ahead in a fan.
    Spread3,
    /// Three around, 120 degrees apart.
    Tri3,
    /// Four ahead in a wide fan.
    Fan4,
    /// Four around, 90 degrees apart.
    Cross4,
    /// Two side by side ahead and two splayed.
    TwinSpread4,
};

/// A decoration that marks the kind out; Spikes hurt the ball (their pieces are named
/// "triangle").
enum class Extra { None, Spikes, Crown, Halo, Horns };

/// One enemy or boss kind.
struct EnemyKind {
    /// Template (and object) name; the game tests it for "enemy1", "threehead", "twogunner"
    /// and "hitterenemy".
    std::string name;
    EnemyBody body;
    /// Across, world units.
    float size;
    /// Body gradient, 0xRRGGBB bottom and top.
    unsigned bottom;
    unsigned top;
    Guns guns;
    /// Hits that kill.
    int health;
    /// Seconds between volleys.
    float interval;
    /// Bullet speed, units per second.
    float bulletSpeed;
    /// Drift towards the ball, units per second.
    float moveSpeed;
    /// Share of the remaining turn made per second.
    float rotSpeed;
    /// Bullet style (index into the bullet templates).
    int bullet;
    Extra extra;
};

/// The look of one style of enemy bullet.
struct BulletStyle {
    /// Template name.
    std::string name;
    engine::Shape shape;
    /// Across, world units.
    float size;
    /// Gradient, 0xRRGGBB bottom and top.
    unsigned bottom;
    unsigned top;
    /// A star's points; 0 otherwise.
    int points;
};

/// Two bosses of the boss pool placed together (indices into bossPool()).
struct BossPairRow {
    int boss1;
    int boss2;
};

/// The six named kinds of the level catalogue.
struct NamedKinds {
    EnemyKind enemy1;
    EnemyKind threehead;
    EnemyKind twoGunner;
    EnemyKind hitter;
    EnemyKind hitterTwo;
    EnemyKind hitterThree;
};

/// The guns on the walls of some enemy areas: they aim at a fixed angle and never move.
struct WallGun {
    /// Seconds between shots, and before the first one.
    float interval;
    float firstShot;
    /// Units per second.
    float bulletSpeed;
};

/// Every kind of the game.
struct EnemyTable {
    /// The bullet styles the kinds name by index.
    std::vector<BulletStyle> bulletStyles;
    NamedKinds named;
    /// The general pool, weakest first: indices 0 and 1 are the small companions, from 9 on
    /// the strong ones, from 25 on the big ones (placed at the centre marker). The level
    /// generator needs more than 30.
    std::vector<EnemyKind> pool;
    /// The boss pool, roughly in the order the fixed levels meet them (at least 25).
    std::vector<EnemyKind> bosses;
    /// Boss pairs for the double-boss mix (at least one).
    std::vector<BossPairRow> pairs;
    WallGun wallGun;
};

class DataEntry;

/// Reads "enemies.json" (its top level `file`).
EnemyTable readEnemyTable(const DataEntry& file);
/// The kinds' names in order: what other entries refer to them by.
std::vector<std::string> names(const std::vector<EnemyKind>& kinds);

/// Barrels of a layout (1 to 4).
int gunCount(Guns guns);

}  // namespace tumbrix::content
