#pragma once
// Audio through SDL_mixer; falls back to silent voices when no device opens.

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio.h"

namespace engine {

/// Opens the default device at 44.1 kHz stereo. When that fails (no device in CI or a
/// headless box) it logs one line and carries on as SilentAudio, so callers never fail.
/// Clips are converted to the device format once (per pitch) and kept while this lives.
class SdlAudio : public Audio {
  public:
    /// `fallbackClock` drives the silent voices if the device cannot open (default steady).
    explicit SdlAudio(std::function<double()> fallbackClock = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    VoiceId play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                 float pitch) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;
    void stopAll() override;
    /// True when the device opened.
    bool audible() const override;

    /// Why the device did not open ("" when it did).
    const std::string& openError() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
