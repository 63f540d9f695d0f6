#pragma once
// A sound in memory: 16-bit PCM, mono or stereo.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Interleaved signed 16-bit samples. Immutable once made; shared by the sources that play it.
class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    /// Throws engine::Error unless `channels` is 1 or 2, the rate is positive and the samples
    /// fill whole frames.
    AudioClip(std::string name, int channels, std::vector<int16_t> samples,
              int sampleRate = kSampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Samples per channel.
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    /// Length in seconds at pitch 1.
    double duration() const { return double(frames()) / sampleRate_; }
    const std::vector<int16_t>& samples() const { return samples_; }

  private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<int16_t> samples_;
};

}  // namespace engine
