/*
 * Keeps sent notifications in a list and compares their fire times with a clock to tell which are
 * due. send() needs a channel registered beforehand and appends an entry; takeDue() later
 * announces that entry once but leaves it in the list, so status() can still find it. Both steps
 * also go to the event log when one is set.
 */
#include "platform/services/desktop/desktop_notifications.h"

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/services/event_log.h"

namespace engine {

DesktopNotifications::DesktopNotifications(std::function<WallTime()> clock)
    : clock_(std::move(clock)) {}

WallTime DesktopNotifications::now() const {
    return clock_ ? clock_() : WallClock::now();
}

void DesktopNotifications::registerChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) throw Error("notification channel needs an id");
    channels_[channel.id] = channel;
    log("notification channel '" + channel.id + "' registered: " + channel.name);
}

int DesktopNotifications::send(const Notification& n, const std::string& channelId) {
    if (!channels_.count(channelId))
        throw Error("notification channel '" + channelId + "' is not registered");
    // Ids keep counting up after cancelAll(), so an id from before it gives Unknown and not the
    // state of a newer notification.
    int id = nextId_++;
    sent_.push_back({id, channelId, n, false});
    log("notification " + std::to_string(id) + " scheduled for " + formatDateTime(n.fireTime) +
        ": " + n.title);
    record("scheduled", sent_.back());
    return id;
}

// Depends on the clock alone, so it can say Delivered before takeDue() has announced the
// notification.
NotificationStatus DesktopNotifications::status(int id) {
    for (const Sent& s : sent_)
        if (s.id == id)
            return now() < s.notification.fireTime ? NotificationStatus::Scheduled
                                                   : NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

void DesktopNotifications::cancelAll() {
    if (!sent_.empty()) log("notifications cancelled: " + std::to_string(sent_.size()));
    sent_.clear();
}

std::vector<Notification> DesktopNotifications::takeDue() {
    std::vector<Notification> due;
    WallTime t = now();
    for (Sent& s : sent_) {
        // A fire time equal to now is already due. Results come in the order of sending, not of
        // fire time.
        if (s.announced || t < s.notification.fireTime) continue;
        s.announced = true;
        log("notification: " + s.notification.title + ": " + s.notification.text);
        record("delivered", s);
        due.push_back(s.notification);
    }
    return due;
}

void DesktopNotifications::record(std::string_view name, const Sent& s) {
    if (!events_) return;
    events_->write("notifications", name,
                   {{"id", s.id},
                    {"channel", s.channelId},
                    {"title", s.notification.title},
                    {"text", s.notification.text},
                    {"fireTime", EventLog::isoTime(s.notification.fireTime)}});
}

}  // namespace engine
