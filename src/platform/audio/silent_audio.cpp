/*
 * Keeps a table of voices and judges by the clock which of them still count as playing. Ended
 * voices are removed in play and playingCount; until then they stay in the table, so isPlaying
 * compares the end time itself. A looping voice remains until stop or stopAll removes it. Ids
 * count up from 1, which leaves 0 to mean no voice.
 */
#include "platform/audio/silent_audio.h"

#include <algorithm>
#include <chrono>

namespace engine {

SilentAudio::SilentAudio(std::function<double()> clock) : clock_(std::move(clock)) {
    if (!clock_) {
        auto origin = std::chrono::steady_clock::now();
        clock_ = [origin] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
        };
    }
}

double SilentAudio::now() const {
    return clock_();
}

void SilentAudio::prune() const {
    double t = now();
    std::erase_if(voices_,
                  [t](const auto& kv) { return !kv.second.loop && t >= kv.second.endsAt; });
}

VoiceId SilentAudio::play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                          float pitch) {
    if (!clip) return 0;
    prune();
    // The lower limit keeps the division below finite for a pitch of 0 or less. A 2 s clip at
    // pitch 0.5 ends 4 s after its start.
    double speed = std::clamp(double(pitch), 0.01, 8.0);
    VoiceId id = next_++;
    voices_[id] = Voice{now() + clip->duration() / speed, loop, std::clamp(volume, 0.0f, 1.0f)};
    return id;
}

void SilentAudio::stop(VoiceId voice) {
    voices_.erase(voice);
}

bool SilentAudio::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.loop || now() < it->second.endsAt;
}

void SilentAudio::setVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

float SilentAudio::volume(VoiceId voice) const {
    return isPlaying(voice) ? voices_.at(voice).volume : 0.0f;
}

int SilentAudio::playingCount() const {
    prune();
    return static_cast<int>(voices_.size());
}

}  // namespace engine
