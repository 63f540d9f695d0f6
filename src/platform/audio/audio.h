#pragma once
// The audio system: plays clips as voices. AudioSource components drive it.

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"

namespace engine {

/// Handle of one playing sound; 0 is none.
using VoiceId = uint64_t;

/// A backend (SDL mixer, or silent) that plays clips. Never fails: a backend that cannot make
/// sound still reports playing voices for the clip's length.
class Audio {
  public:
    virtual ~Audio() = default;
    /// Starts `clip` now at `volume` (0…1) and `pitch` (playback-speed factor). Returns 0
    /// when nothing could start (no clip, or every channel busy).
    virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                         float pitch) = 0;
    /// Stops a voice (no-op when it already ended).
    virtual void stop(VoiceId voice) = 0;
    /// True while the voice sounds (a looping voice until stopped).
    virtual bool isPlaying(VoiceId voice) const = 0;
    /// Changes a playing voice's volume (0…1).
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void stopAll() = 0;
    /// True when sound reaches a device.
    virtual bool audible() const = 0;
};

}  // namespace engine
