#include "device/local_notification_manager.h"

namespace tumbrix {

void LocalNotificationManager::start() {}

void LocalNotificationManager::CreateNotificationChannel() {}

void LocalNotificationManager::setNotif(engine::WallTime, engine::WallTime) {}

void LocalNotificationManager::cancelNotis() {}

void LocalNotificationManager::scheduleFuelReadyNoti(int) {}

}  // namespace tumbrix
