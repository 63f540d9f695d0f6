/*
 * Keeps sent notifications in memory, with no clock: a test marks one Delivered through setStatus,
 * and takeDue then hands it out once.
 */
#include "platform/services/scripted/scripted_notifications.h"

#include <algorithm>

namespace engine {

void ScriptedNotifications::registerChannel(const NotificationChannel& channel) {
    failure_.check();
    channels_.push_back(channel);
}

int ScriptedNotifications::send(const Notification& n, const std::string& channelId) {
    failure_.check();
    // Ids count up from 1; a send that throws uses none, and cancelAll() does not restart them.
    Sent s{nextId_++, channelId, n};
    pending_.push_back(s);
    history_.push_back(s);
    return s.id;
}

NotificationStatus ScriptedNotifications::status(int id) {
    failure_.check();
    // A status set by the test wins over the pending list and still answers after cancelAll().
    if (auto it = statuses_.find(id); it != statuses_.end()) return it->second;
    for (const Sent& s : pending_)
        if (s.id == id) return NotificationStatus::Scheduled;
    return NotificationStatus::Unknown;
}

void ScriptedNotifications::cancelAll() {
    failure_.check();
    ++cancelCalls_;
    pending_.clear();
}

std::vector<Notification> ScriptedNotifications::takeDue() {
    std::vector<Notification> due;
    for (const Sent& s : pending_) {
        auto it = statuses_.find(s.id);
        if (it == statuses_.end() || it->second != NotificationStatus::Delivered) continue;
        // Delivered notifications stay in pending_, so the ids in taken_ are what stops a second
        // call from returning them again.
        if (std::find(taken_.begin(), taken_.end(), s.id) != taken_.end()) continue;
        taken_.push_back(s.id);
        due.push_back(s.notification);
    }
    return due;
}

}  // namespace engine
