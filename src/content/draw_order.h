#pragma once
// The drawing order of everything in the arena, back to front, in one table: a sprite with a
// higher order draws over a lower one whatever their depths.

namespace tumbrix::content::DrawOrder {

// An area: ground, decoration, hazards.
inline constexpr int ground = -100;
inline constexpr int decor = -90;
inline constexpr int hazard = -5;

// An enemy or boss.
inline constexpr int enemyHalo = 0;
inline constexpr int enemyBarrel = 1;
inline constexpr int enemyBody = 2;
inline constexpr int enemyCore = 3;
inline constexpr int enemyEye = 4;
inline constexpr int enemyPupil = 5;
inline constexpr int enemyBullet = 8;

// A building at a level's end.
inline constexpr int buildingBack = 1;
inline constexpr int buildingWall = 2;
inline constexpr int buildingTrim = 3;
inline constexpr int buildingDetail = 4;

// Collectables and the bonus item (their shine one above).
inline constexpr int item = 6;

// Protector drones: under the ball, over the enemies.
inline constexpr int allyBarrel = 6;
inline constexpr int allyHull = 7;
inline constexpr int allyBullet = 7;
inline constexpr int allyCore = 8;
inline constexpr int allyRotor = 9;

// A booster weapon: just under the ball, so that it seems held by it.
inline constexpr int weapon = 9;

// The ball.
inline constexpr int ball = 10;

// Effects and floating texts draw over everything in the arena.
inline constexpr int effect = 20;
inline constexpr int floatingText = 30;

}  // namespace tumbrix::content::DrawOrder
