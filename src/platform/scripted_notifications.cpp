/*
 * Keeps notifications in memory: sending fills a pending list and a history, and a scripted status
 * wins over the pending list.
 */
#include "platform/scripted_notifications.h"

namespace engine {

void ScriptedNotifications::registerChannel(const NotificationChannel& channel) {
    failure_.check();
    channels_.push_back(channel);
}

int ScriptedNotifications::send(const Notification& n, const std::string& channelId) {
    failure_.check();
    Sent s{nextId_++, channelId, n};
    pending_.push_back(s);
    history_.push_back(s);
    return s.id;
}

NotificationStatus ScriptedNotifications::status(int id) {
    failure_.check();
    if (auto it = statuses_.find(id); it != statuses_.end()) return it->second;
    for (const Sent& s : pending_)
        if (s.id == id) return NotificationStatus::Scheduled;
    return NotificationStatus::Unknown;
}

void ScriptedNotifications::cancelAll() {
    failure_.check();
    ++cancelCalls_;
    // History is left intact; a cancelled id then reports Unknown unless a status was scripted for
    // it.
    pending_.clear();
}

}  // namespace engine
