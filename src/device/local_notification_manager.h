#pragma once
// The fuel-ready reminder as a local notification.

#include "platform/component.h"
#include "platform/time.h"

namespace tumbrix {

/// Registers the notification channels and schedules the fuel-ready reminder.
class LocalNotificationManager : public engine::Component {
  public:
    /// Registers the channels.
    void start() override;
    /// Registers the two notification channels.
    void CreateNotificationChannel();
    /// Replaces the reminder with one due at `nextTime`, counted from the server's `currentTime`.
    void setNotif(engine::WallTime nextTime, engine::WallTime currentTime);
    /// Cancels every notification of the app.
    void cancelNotis();
    /// Schedules the fuel-ready reminder `seconds` from now.
    void scheduleFuelReadyNoti(int seconds);
};

}  // namespace tumbrix
