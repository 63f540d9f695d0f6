#pragma once
// Audio without a device: voices last as long as their clips would, and make no sound.

#include <functional>
#include <map>

#include "platform/audio/audio.h"

namespace engine {

/// Tracks each voice's end time on a clock (seconds): duration ÷ pitch after play, never for a
/// looping voice.
class SilentAudio : public Audio {
  public:
    /// `clock` gives seconds (the scene's real time in headless runs); default a steady clock.
    explicit SilentAudio(std::function<double()> clock = {});

    VoiceId play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                 float pitch) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;
    void stopAll() override { voices_.clear(); }
    bool audible() const override { return false; }

    /// Volume of a voice (0 when it is not playing).
    float volume(VoiceId voice) const;
    /// Voices that are still playing.
    int playingCount() const;

  private:
    struct Voice {
        double endsAt;
        bool loop;
        float volume;
    };
    double now() const;
    void prune() const;

    std::function<double()> clock_;
    mutable std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace engine
