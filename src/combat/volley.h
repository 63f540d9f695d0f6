#pragma once
// The guns of enemies and protector allies: up to four barrels (`namlu` … `namlu4`) with their
// muzzles (`firePoint` … `firePoint4`), fired together in volleys while the ball is shown.

#include "platform/routine/routine.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// The hub's ball exists and is shown.
bool ballShown();
/// The hub or its ball reference is missing: a volley loop ends.
bool ballGone();

/// Fires barrel 1 and, as `namluCount` allows, barrels 2, 3 and 4 through the gun's `spawner`.
template <class Gun>
void fireBarrels(Gun& gun) {
    gun.spawner(gun.namlu, gun.firePoint);
    if (gun.namluCount > 1) gun.spawner(gun.namlu2, gun.firePoint2);
    if (gun.namluCount > 2) gun.spawner(gun.namlu3, gun.firePoint3);
    if (gun.namluCount > 3) gun.spawner(gun.namlu4, gun.firePoint4);
}

/// Volley loop, started on `gun` itself: wait `timeBtwShots` seconds of game time, fire every
/// barrel in use while the ball is shown, repeat until the ball reference is gone.
template <class Gun>
engine::Routine volleyLoop(Gun* gun) {
    for (;;) {
        co_await engine::wait(gun->timeBtwShots);
        if (ballGone()) co_return;
        if (!ballShown() || gun->namluCount <= 0) continue;
        fireBarrels(*gun);
    }
}

/// A bullet from `bullet` at the muzzle (depth 0) under the level's bullet parent, its
/// BulletMover sent from `barrel` towards `muzzle` at `speed`.
engine::ObjRef fireBullet(engine::ObjRef bullet, engine::ObjRef barrel, engine::ObjRef muzzle,
                          float speed);

}  // namespace tumbrix
