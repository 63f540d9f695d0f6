#pragma once
// The game's sounds, made in code at start-up: no audio files ship with it.

#include <memory>

#include "platform/audio/audio_clip.h"

namespace engine {

/// The four clips the game plays.
struct GameClips {
    std::shared_ptr<const AudioClip> music;
    std::shared_ptr<const AudioClip> reward;
    std::shared_ptr<const AudioClip> getItem;
    std::shared_ptr<const AudioClip> victory;
};

/// Mono 44.1 kHz clips, normalised below full scale and faded at both ends so none clicks.
class AudioSynth {
  public:
    /// Cheerful 16 s loop at 120 bpm: C G Am F C G F G with bass, off-beat chords, lead, kick
    /// and hats. Every note ends inside the loop, so its ends meet at silence.
    static std::shared_ptr<const AudioClip> music();
    /// Bright ascending arpeggio (about 0.6 s).
    static std::shared_ptr<const AudioClip> reward();
    /// Short two-note blip (about 0.2 s).
    static std::shared_ptr<const AudioClip> getItem();
    /// Fanfare ending on a held major chord (about 1.5 s).
    static std::shared_ptr<const AudioClip> victory();
    /// All four.
    static GameClips gameClips();
};

}  // namespace engine
