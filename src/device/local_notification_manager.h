#pragma once
// The fuel-ready reminder as a local notification.

#include <string>

#include "platform/routine/time.h"
#include "platform/scene/component.h"
#include "platform/services/notifications.h"

namespace tumbrix {

/// Registers the notification channels and schedules the fuel-ready reminder. While the game
/// runs, a reminder that comes due is also shown in the window.
class LocalNotificationManager : public engine::Component {
  public:
    /// The last channel description built.
    engine::NotificationChannel androidNotificationChannel;
    /// Shown in the window when a reminder comes due (child "text" takes its words).
    engine::ObjRef notificationToast;

    static constexpr const char* kTitle = "Tumbrix";
    static constexpr const char* kFuelReadyText = "Fuel is ready! Come and use your armor now!";
    /// How long the in-window notice stays up.
    static constexpr float kToastSeconds = 4;

    /// Registers the channels.
    void start() override;
    /// Shows in the window the reminders that came due.
    void update() override;
    /// Registers the two notification channels.
    void CreateNotificationChannel();
    /// Replaces the reminder with one due at `nextTime`, counted from the server's `currentTime`.
    void setNotif(engine::WallTime nextTime, engine::WallTime currentTime);
    /// Cancels every notification of the app.
    void cancelNotis();
    /// Schedules the fuel-ready reminder `seconds` from now.
    void scheduleFuelReadyNoti(int seconds);

  private:
    engine::Notifications* facility() const;
    void registerChannel(const char* id, const char* name);
    void showInWindow(const engine::Notification& n);
};

}  // namespace tumbrix
