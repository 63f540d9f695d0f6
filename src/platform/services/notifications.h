#pragma once
// The local-notification facility: channels, scheduled notifications, status, cancel.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/time.h"

namespace engine {

/// A notification channel as registered with the system.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    /// 0 (none) … 4 (high).
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    /// -1 secret, 0 private, 1 public.
    int lockScreenVisibility = 0;
    std::vector<int64_t> vibrationPattern;
};

/// One notification to show at `fireTime`.
struct Notification {
    std::string title;
    std::string text;
    WallTime fireTime{};
    std::string smallIcon;
    std::string largeIcon;
    /// Zero: shown once.
    std::chrono::seconds repeatInterval{0};
};

/// What the system knows of a sent notification.
enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };

/// Implementations may throw engine::Error, which the game's guards log.
class Notifications {
  public:
    virtual ~Notifications() = default;
    /// Registers (or replaces) a channel; notifications need a registered channel.
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    /// Schedules `n` on `channelId`; returns its id.
    virtual int send(const Notification& n, const std::string& channelId) = 0;
    /// Status of the notification with `id` (Unknown once cancelled or never sent).
    virtual NotificationStatus status(int id) = 0;
    /// Removes every scheduled and shown notification of the app.
    virtual void cancelAll() = 0;
    /// Notifications that came due since the last call, each once, so a running game can show
    /// them itself. Systems that show them on their own return none.
    virtual std::vector<Notification> takeDue() { return {}; }

    /// "Unavailable", "Unknown", "Scheduled" or "Delivered".
    static std::string_view statusName(NotificationStatus s) {
        switch (s) {
            case NotificationStatus::Unavailable:
                return "Unavailable";
            case NotificationStatus::Unknown:
                return "Unknown";
            case NotificationStatus::Scheduled:
                return "Scheduled";
            case NotificationStatus::Delivered:
                return "Delivered";
        }
        return "Unknown";
    }
};

}  // namespace engine
