#pragma once
// Local notifications on the desktop: kept in a list, announced in the log when due.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/notifications.h"

namespace engine {
class EventLog;
}  // namespace engine

namespace engine {

/// Notifications are Scheduled until their fire time on the clock, then Delivered; takeDue()
/// (or update()) writes one "notification: title: text" log line for each as it comes due and
/// hands it to the game to show. With an event log, scheduling and delivery are recorded there
/// too (sdk "notifications", names "scheduled" and "delivered"). Sending on a channel that was
/// never registered throws, as the system would drop it.
class DesktopNotifications : public Notifications {
  public:
    /// A sent notification with its id.
    struct Sent {
        int id;
        std::string channelId;
        Notification notification;
        bool announced = false;
    };

    /// `clock` gives "now" (the scene's wall clock in headless runs); default the real clock.
    explicit DesktopNotifications(std::function<WallTime()> clock = {});

    void registerChannel(const NotificationChannel& channel) override;
    int send(const Notification& n, const std::string& channelId) override;
    NotificationStatus status(int id) override;
    void cancelAll() override;

    std::vector<Notification> takeDue() override;
    /// Announces the notifications that came due; call once a frame (or now and then).
    void update() { takeDue(); }

    /// Where "now" comes from, after construction (the scene's clock in headless runs).
    void setClock(std::function<WallTime()> clock) { clock_ = std::move(clock); }
    /// Records scheduling and delivery in `events` (none: the log only).
    void setEventLog(EventLog* events) { events_ = events; }

    const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
    /// Notifications sent and not cancelled.
    const std::vector<Sent>& sent() const { return sent_; }

  private:
    WallTime now() const;
    void record(std::string_view name, const Sent& s);

    std::function<WallTime()> clock_;
    EventLog* events_ = nullptr;
    std::map<std::string, NotificationChannel> channels_;
    std::vector<Sent> sent_;
    int nextId_ = 1;
};

}  // namespace engine
