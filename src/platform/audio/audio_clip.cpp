/*
 * Builds a clip and throws on sample data that its accessors could not divide into frames or
 * seconds.
 */
#include "platform/audio/audio_clip.h"

#include "platform/base/error.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> samples, int sampleRate)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {
    // Tested before the frame check, which divides by it. The messages use name_ because the
    // parameter has been moved from.
    if (channels_ != 1 && channels_ != 2)
        throw Error("audio clip '" + name_ + "': channels must be 1 or 2");
    if (sampleRate_ <= 0) throw Error("audio clip '" + name_ + "': sample rate must be positive");
    if (samples_.size() % static_cast<size_t>(channels_) != 0)
        throw Error("audio clip '" + name_ + "': samples do not fill whole frames");
}

}  // namespace engine
