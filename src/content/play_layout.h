#pragma once
// The play field's measures, shared by the area templates, the camera rig and the ball.
//
// The view is the 1080 × 1920 reference screen at 100 pixels per world unit: 10.8 units
// wide, 19.2 tall. Every area is one view tall, so a camera held between an area's
// checkpoint (its bottom edge) and its gate (its top edge) shows exactly that area.
//
// Two lanes far left of the arena carry the colliders that only the camera's triggers must
// touch: the gates of the areas (met by the area tracker at the camera's top edge) and the
// checkpoints (met by the trigger at its bottom edge). Nothing else ever goes there.

#include "platform/base/math.h"

namespace tumbrix::content::layout {

/// Half the visible height and width.
inline constexpr float kHalfHeight = 9.6f;
inline constexpr float kHalfWidth = 5.4f;
/// One area: a view tall.
inline constexpr float kAreaHeight = 2 * kHalfHeight;
/// Drawn width of an area's ground (a little wider than the view).
inline constexpr float kAreaDrawWidth = 12.0f;
/// The level starts here: the start area's centre. Its checkpoint (its bottom edge) lies
/// below -20, where checkpoints count as the level's start; the first enemy area's lies
/// above.
inline constexpr float kStartY = -20.0f;
/// Top surface of the start area's floor, relative to its centre.
inline constexpr float kStartFloorTop = -7.0f;

/// x of the gate lane and of the checkpoint lane.
inline constexpr float kGateLaneX = -40.0f;
inline constexpr float kCheckpointLaneX = -60.0f;
/// The thin boxes that meet in the lanes.
inline constexpr engine::Vec2 kLaneBox{4.0f, 0.2f};

/// Depth of camera children that sit in the world plane (the camera stands at z = -10).
inline constexpr float kCameraChildZ = 10.0f;

/// One enemy marker: "e" + number at an offset from the area's centre (world axes).
struct Marker {
    int number;
    engine::Vec2 offset;
};

/// The markers of the enemy and boss areas. 11 is the centre spot (bosses and the big
/// enemies); 7/8, 9/10, 5/6 and 3/4 are left/right pairs. All stay below the band the
/// in-game overlay covers at the top of the view, and above the bottom third, where the
/// ball comes in.
inline constexpr Marker kMarkers[] = {
    {3, {-2.8f, -2.4f}}, {4, {2.8f, -2.4f}}, {5, {-3.4f, -0.6f}},
    {6, {3.4f, -0.6f}},  {7, {-3.2f, 3.2f}}, {8, {3.2f, 3.2f}},
    {9, {-2.4f, 1.2f}},  {10, {2.4f, 1.2f}}, {11, {0.0f, 2.6f}},
};

/// Where the building stands in the building area.
inline constexpr engine::Vec2 kBuildingPoint{0.0f, -1.5f};

}  // namespace tumbrix::content::layout
