/*
 * Keeps the fuel reminder in the platform's notification facility and mirrors it inside the
 * running game. start() registers the channels, then setNotif() turns two moments into a delay,
 * cancels what was pending and sends one new notification. Meanwhile update() polls the facility
 * each frame and passes whatever came due to an animated toast. Failures of the facility are
 * caught and logged, so callers get no error back.
 */
#include "device/local_notification_manager.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/tweens.h"
#include "platform/widgets/text.h"

namespace tumbrix {

namespace {
constexpr float kToastGrow = 0.3f;
}  // namespace

engine::Notifications* LocalNotificationManager::facility() const {
    engine::Notifications* n = scene().services().notifications;
    if (!n) throw engine::Error("no notification facility");
    return n;
}

void LocalNotificationManager::start() {
    CreateNotificationChannel();
}

void LocalNotificationManager::update() {
    // Read directly rather than through facility(), which would throw every frame when there is no
    // facility.
    engine::Notifications* n = scene().services().notifications;
    if (!n) return;
    try {
        for (const engine::Notification& due : n->takeDue()) showInWindow(due);
    } catch (const std::exception& e) {
        engine::log(std::string("***Noti Error: ") + e.what());
    }
}

void LocalNotificationManager::CreateNotificationChannel() {
    try {
        registerChannel("0", "Default Channel");
        registerChannel("1", "Default Channel2");
    } catch (const std::exception& e) {
        engine::log(std::string("***Noti Error: ") + e.what());
    }
}

void LocalNotificationManager::registerChannel(const char* id, const char* name) {
    engine::NotificationChannel ch;
    ch.id = id;
    ch.name = name;
    ch.description = "Generic notifications";
    ch.importance = 4;
    ch.lockScreenVisibility = 0;
    // Set before facility() can throw, so the field holds the description even if registration
    // fails; after start() it is normally that of channel "1".
    androidNotificationChannel = ch;
    facility()->registerChannel(ch);
}

// Both times must come from the same clock, since only their difference is used. The device clock
// enters later, when the delay is turned into a fire time.
void LocalNotificationManager::setNotif(engine::WallTime nextTime, engine::WallTime currentTime) {
    double secs = std::chrono::duration<double>(nextTime - currentTime).count();
    double rounded = std::nearbyint(secs);  // halves to even
    int seconds = 0;
    // The range check must precede the cast, as converting an out-of-range double to int is
    // undefined. A difference that fails it leaves seconds at 0.
    if (std::isfinite(rounded) && rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max())
        seconds = static_cast<int>(rounded);
    // Cancelling comes first and happens even when nothing new is scheduled: a gap of 0.5 s rounds
    // to 0 and just clears the old reminder, while 1.5 s rounds to 2 and replaces it.
    cancelNotis();
    if (seconds > 0) scheduleFuelReadyNoti(seconds);
}

void LocalNotificationManager::cancelNotis() {
    try {
        facility()->cancelAll();
    } catch (const std::exception& e) {
        engine::log(std::string("***Cancel Noti Exception : ") + e.what());
    }
}

void LocalNotificationManager::scheduleFuelReadyNoti(int seconds) {
    try {
        engine::log("***NOTIFICATION KURULUYOR: " + std::to_string(seconds));
        engine::Notification n;
        n.title = kTitle;
        n.text = kFuelReadyText;
        // The scene's clock is the device's now (virtual in headless runs).
        n.fireTime = scene().time().now() + std::chrono::seconds(seconds);
        engine::Notifications* f = facility();
        // Channel "0" is one of those registered in start(), which has to run before this.
        int id = f->send(n, "0");
        engine::log("***Notification status Id1= " +
                    std::string(engine::Notifications::statusName(f->status(id))));
        engine::log("***NOTIFICATION KURULDU: ");
    } catch (const std::exception& e) {
        engine::log(std::string("***Noti Error: ") + e.what());
    }
}

void LocalNotificationManager::showInWindow(const engine::Notification& n) {
    if (!notificationToast) return;
    if (engine::ObjRef label = notificationToast->find("text"))
        if (auto* t = label->getComponent<engine::Text>()) t->setText(n.text);
    engine::Tweens& tweens = scene().tweens();
    // An earlier toast may still be animating; its tweens would fight over the scale with the new
    // ones.
    tweens.killTweensOf(notificationToast);
    notificationToast->setLocalScale(0);
    notificationToast->setActive(true);
    // The callback keeps its own reference, so it hides the object that was shown even if the
    // field is changed meanwhile.
    engine::ObjRef toast = notificationToast;
    engine::Sequence s = tweens.sequence();
    // The middle tween targets the scale already reached and so acts as a pause: 0.3 + 4 + 0.3
    // gives 4.6 seconds in all.
    s.append(tweens.scale(toast, 1, kToastGrow))
        .append(tweens.scale(toast, 1, kToastSeconds))
        .append(tweens.scale(toast, 0, kToastGrow))
        .appendCallback([toast] {
            if (toast) toast->setActive(false);
        });
}

}  // namespace tumbrix
