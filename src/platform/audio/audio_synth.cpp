/*
 * Synthesises four mono clips from sine harmonics and noise. Each clip function makes a Mixer of
 * fixed length, adds notes and drums at given seconds, and calls finish last, which scales, fades
 * and converts the sum to 16 bits. Pitched notes come from rendered, which caches them per mixer,
 * while drums are computed straight into the buffer. Sounds add up as floats and may pass 1 until
 * finish scales them.
 */
#include "platform/audio/audio_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

/// An instrument: harmonic amplitudes, an ADSR envelope and optional vibrato.
struct Instrument {
    // Amplitudes of harmonics 1 to 6 in order: {1, 0.3f, 0.1f, 0, 0, 0} adds twice the base
    // frequency at 0.3 and three times at 0.1. The envelope times below are seconds, and sustain
    // is a share of the attack's peak.
    std::array<float, 6> harmonics{1, 0, 0, 0, 0, 0};
    double attack = 0.01;
    double decay = 0.1;
    float sustain = 0.7f;
    double release = 0.1;
    double vibratoHz = 0;
    double vibratoDepth = 0;
};

// Equal temperament around note 69 at 440 Hz: 12 notes double the frequency, so 81 gives 880 and
// 57 gives 220.
double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

/// Mixes notes into a float buffer and turns it into a clip.
class Mixer {
  public:
    // Adding 0.5 rounds to the nearest sample, so 0.7 s becomes 30870 samples even if the product
    // falls a hair short.
    explicit Mixer(double seconds) : buf_(static_cast<size_t>(seconds * kRate + 0.5), 0.0f) {
        sine_.resize(kTable);
        for (size_t i = 0; i < kTable; ++i) sine_[i] = float(std::sin(kTwoPi * double(i) / kTable));
    }

    /// A pitched note held for `length` seconds, then released. Notes repeat a lot in a
    /// loop, so each distinct one is rendered once and mixed in from the cache.
    void note(double start, double length, int midi, float gain, const Instrument& in) {
        const std::vector<float>& n = rendered(length, midi, in);
        size_t first = static_cast<size_t>(start * kRate);
        // The inner min keeps the unsigned subtraction from wrapping when a note starts past the
        // end; count is then 0. A note that runs over the end is cut there.
        size_t count = std::min(n.size(), buf_.size() - std::min(first, buf_.size()));
        for (size_t i = 0; i < count; ++i) buf_[first + i] += gain * n[i];
    }

    /// A kick drum: a sine falling from ~135 Hz to 45 Hz.
    void kick(double start, float gain) {
        size_t first = static_cast<size_t>(start * kRate);
        size_t count = static_cast<size_t>(0.25 * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < buf_.size(); ++i) {
            double t = double(i) / kRate;
            double f = 45 + 90 * std::exp(-t / 0.03);
            // The phase, in cycles, adds up the changing frequency sample by sample, so the
            // falling pitch makes no jumps. At t = 0.03 s, f is 45 + 90/e, about 78 Hz.
            phase += f / kRate;
            phase -= std::floor(phase);
            // A 2 ms ramp avoids a click at the start, and the last factor reaches 0 at 0.25 s,
            // where the loop ends.
            double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.07) * (1 - t / 0.25);
            buf_[first + i] += gain * float(env) * wave(phase);
        }
    }

    /// A closed hat: high-passed noise with a fast decay.
    void hat(double start, float gain) {
        size_t first = static_cast<size_t>(start * kRate);
        size_t count = static_cast<size_t>(0.06 * kRate);
        float last = 0;
        for (size_t i = 0; i < count && first + i < buf_.size(); ++i) {
            double t = double(i) / kRate;
            // Unsigned overflow is the modulus of this generator. Its state carries on from hat to
            // hat, so hits differ, while the fixed seed makes a clip come out the same on each
            // run.
            noise_ = noise_ * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly and map to -1 up to just below 1.
            float n = float(noise_ >> 8) / float(1 << 24) * 2 - 1;
            // The difference from the previous sample removes the slow part of the noise and keeps
            // the hiss.
            float hp = n - last;
            last = n;
            double env = std::exp(-t / 0.012) * (1 - t / 0.06);
            buf_[first + i] += gain * float(env) * hp;
        }
    }

    /// Scales the peak to `peak` of full scale, fades both ends and quantises.
    std::shared_ptr<const AudioClip> finish(const char* name, float peak, double fade) {
        float top = 0;
        for (float s : buf_) top = std::max(top, std::abs(s));
        // A silent mix has top 0; scale 0 then avoids a division by zero and leaves silence.
        float scale = top > 0 ? peak / top : 0;
        // At least 1, because it is a divisor below and the first and last samples must land on 0.
        // A fade of 0.002 s ramps 88 samples at each end.
        size_t fadeN = std::max<size_t>(1, static_cast<size_t>(fade * kRate));
        std::vector<int16_t> out(buf_.size());
        for (size_t i = 0; i < buf_.size(); ++i) {
            double g = scale;
            size_t fromEnd = buf_.size() - 1 - i;
            if (i < fadeN) g *= double(i) / fadeN;
            if (fromEnd < fadeN) g *= double(fromEnd) / fadeN;
            double v = std::round(buf_[i] * g * 32767.0);
            out[i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
        }
        return std::make_shared<AudioClip>(name, 1, std::move(out));
    }

  private:
    static constexpr size_t kTable = 4096;
    // 4096 is 2^12, so the top 12 bits of a 32-bit phase are the table index. This shift and
    // kTable have to change together.
    static constexpr int kTableShift = 32 - 12;
    static constexpr double kPhaseUnit = 4294967296.0;  // one cycle of a 32-bit phase

    float wave(double phase) const {
        phase -= std::floor(phase);
        // The mask turns index 4096 into 0, in case rounding leaves phase at exactly 1.
        return sine_[static_cast<size_t>(phase * kTable) & (kTable - 1)];
    }
    /// Sine of a 32-bit phase (wraps by itself, harmonics are plain multiples).
    float wave(uint32_t phase) const { return sine_[phase >> kTableShift]; }

    const std::vector<float>& rendered(double length, int midi, const Instrument& in) {
        // The key holds the instrument's address, not its settings, so an instrument must stay
        // alive and unchanged while the mixer takes notes. Gain is not part of the key because
        // note() applies it while mixing.
        auto key = std::make_tuple(&in, midi, static_cast<int64_t>(length * kRate));
        auto it = notes_.find(key);
        if (it != notes_.end()) return it->second;
        std::vector<float> out(static_cast<size_t>((length + in.release) * kRate));
        // One cycle is 2^32 units, so 440 Hz advances the phase by about 42.85 million units per
        // sample.
        double inc = midiHz(midi) / kRate * kPhaseUnit;
        double vibInc = in.vibratoHz / kRate * kPhaseUnit;
        // Taken at note-off, so a note shorter than attack plus decay is released without a jump:
        // the 0.09 s brass notes in victory() are still decaying and fall from about 0.78, not
        // from the sustain level 0.75.
        double offLevel = envelope(length, in);
        uint32_t phase = 0;
        uint32_t vibPhase = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kRate;
            double env = t < length ? envelope(t, in) : offLevel * (1 - (t - length) / in.release);
            double step = inc;
            if (in.vibratoHz > 0) {
                // The pitch swings by the depth either way: 0.003 means 0.3 percent up and down.
                step *= 1 + in.vibratoDepth * wave(vibPhase);
                vibPhase += static_cast<uint32_t>(vibInc);
            }
            phase += static_cast<uint32_t>(step);
            // Skips only the harmonics; both phases have already advanced, so later samples stay
            // in step.
            if (env <= 0) continue;
            float s = 0;
            // The cast drops whole cycles: half a cycle times 3 is 1.5 cycles and reads the table
            // at 0.5.
            for (size_t h = 0; h < in.harmonics.size(); ++h)
                if (in.harmonics[h] != 0)
                    s += in.harmonics[h] * wave(static_cast<uint32_t>(phase * (h + 1)));
            out[i] = float(env) * s;
        }
        return notes_.emplace(key, std::move(out)).first->second;
    }

    /// Attack, decay and sustain; the release is drawn from the level at note-off.
    static double envelope(double t, const Instrument& in) {
        if (t < in.attack) return t / in.attack;
        t -= in.attack;
        // Falls in a straight line from 1 to the sustain level: with sustain 0.6, halfway through
        // the decay gives 0.8.
        if (t < in.decay) return 1 - (1 - in.sustain) * (t / in.decay);
        return in.sustain;
    }

    std::vector<float> buf_;
    std::vector<float> sine_;
    std::map<std::tuple<const Instrument*, int, int64_t>, std::vector<float>> notes_;
    uint32_t noise_ = 0x2545F491u;
};

}  // namespace

std::shared_ptr<const AudioClip> AudioSynth::music() {
    constexpr double beat = 0.5;  // 120 bpm
    constexpr double bar = 4 * beat;
    constexpr int bars = 8;
    Mixer m(bars * bar);

    const Instrument bass{{1, 0.3f, 0.1f, 0, 0, 0}, 0.005, 0.15, 0.6f, 0.06};
    const Instrument keys{{1, 0, 0.3f, 0, 0.12f, 0}, 0.005, 0.12, 0.3f, 0.08};
    const Instrument lead{{1, 0.25f, 0.12f, 0, 0, 0}, 0.01, 0.1, 0.7f, 0.1, 5.0, 0.003};

    // C G Am F C G F G: the last G leads back into the first C.
    const int roots[bars] = {48, 43, 45, 41, 48, 43, 41, 43};
    const std::array<int, 3> chords[bars] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69},
                                             {60, 65, 69}, {60, 64, 67}, {59, 62, 67},
                                             {60, 65, 69}, {59, 62, 67}};
    for (int b = 0; b < bars; ++b) {
        double t0 = b * bar;
        int r = roots[b];
        // The bass plays root, root, fifth and octave; in the first bar these are notes 48, 48, 55
        // and 60.
        m.note(t0 + 0 * beat, 0.45 * beat, r, 0.35f, bass);
        m.note(t0 + 1.5 * beat, 0.4 * beat, r, 0.3f, bass);
        m.note(t0 + 2 * beat, 0.45 * beat, r + 7, 0.32f, bass);
        m.note(t0 + 3 * beat, 0.45 * beat, r + 12, 0.3f, bass);
        // The last chord starts at 15.75 s, is held 0.15 s and released over 0.08 s, so it ends at
        // 15.98 s. Longer values would be cut off at the 16 s loop point.
        for (double off : {0.5, 1.5, 2.5, 3.5})
            for (int n : chords[b]) m.note(t0 + off * beat, 0.3 * beat, n, 0.1f, keys);
        m.kick(t0, 0.35f);
        m.kick(t0 + 2 * beat, 0.3f);
        for (double off : {0.5, 1.5, 2.5, 3.5}) m.hat(t0 + off * beat, 0.15f);
    }

    struct Note {
        int bar;
        double at;
        double beats;
        int midi;
    };
    const Note melody[] = {
        {0, 0, 1, 76},    {0, 1, .5, 79},   {0, 1.5, .5, 76}, {0, 2, 1, 72},    {0, 3, 1, 74},
        {1, 0, 1, 71},    {1, 1, .5, 74},   {1, 1.5, .5, 79}, {1, 2, 1.5, 79},  {2, 0, 1, 76},
        {2, 1, .5, 81},   {2, 1.5, .5, 79}, {2, 2, 1, 76},    {2, 3, 1, 72},    {3, 0, 1.5, 77},
        {3, 1.5, .5, 76}, {3, 2, 1, 74},    {3, 3, .5, 72},   {3, 3.5, .5, 74}, {4, 0, .5, 79},
        {4, .5, .5, 79},  {4, 1, .5, 81},   {4, 1.5, .5, 79}, {4, 2, 1, 76},    {4, 3, 1, 72},
        {5, 0, 1, 74},    {5, 1, 1, 79},    {5, 2, 1, 83},    {5, 3, 1, 79},    {6, 0, 1, 81},
        {6, 1, .5, 77},   {6, 1.5, .5, 81}, {6, 2, 1, 84},    {6, 3, 1, 81},    {7, 0, 1, 79},
        {7, 1, .5, 77},   {7, 1.5, .5, 74}, {7, 2, 1.5, 71},
    };
    // Bars and beats become seconds here: {1, 1.5, .5, 79} starts at 2 + 0.75 = 2.75 s. The factor
    // 0.9 lets go of each note early, here after 0.225 s, so repeated notes are heard apart.
    for (const Note& n : melody)
        m.note(n.bar * bar + n.at * beat, n.beats * beat * 0.9, n.midi, 0.28f, lead);
    return m.finish("music", 0.7f, 0.002);
}

std::shared_ptr<const AudioClip> AudioSynth::reward() {
    Mixer m(0.7);
    const Instrument bell{{1, 0.35f, 0.15f, 0, 0.05f, 0}, 0.003, 0.1, 0.4f, 0.25};
    const int notes[] = {84, 88, 91, 96, 100};
    // Notes start 0.06 s apart but are held for 0.12 s, so they overlap. The last ends at 0.24 +
    // 0.12 + 0.25 = 0.61 s, inside the 0.7 s buffer.
    for (int i = 0; i < 5; ++i) m.note(0.06 * i, 0.12, notes[i], i == 4 ? 0.9f : 0.7f, bell);
    return m.finish("reward", 0.8f, 0.003);
}

std::shared_ptr<const AudioClip> AudioSynth::getItem() {
    Mixer m(0.2);
    const Instrument blip{{1, 0, 0.3f, 0, 0.15f, 0}, 0.002, 0.04, 0.6f, 0.06};
    m.note(0.0, 0.05, 81, 0.8f, blip);
    // Starts while the first note is fading and ends at 0.055 + 0.08 + 0.06 = 0.195 s, just inside
    // the buffer.
    m.note(0.055, 0.08, 88, 0.8f, blip);
    return m.finish("get item", 0.75f, 0.003);
}

std::shared_ptr<const AudioClip> AudioSynth::victory() {
    Mixer m(1.55);
    const Instrument brass{
        {1, 0.6f, 0.4f, 0.25f, 0.15f, 0.1f}, 0.02, 0.08, 0.75f, 0.25, 5.5, 0.004};
    m.note(0.00, 0.09, 67, 0.5f, brass);
    m.note(0.11, 0.09, 67, 0.5f, brass);
    m.note(0.22, 0.09, 67, 0.5f, brass);
    m.note(0.33, 0.25, 72, 0.6f, brass);
    m.note(0.60, 0.12, 76, 0.55f, brass);
    m.note(0.74, 0.12, 79, 0.55f, brass);
    // The chord and the bass note below it end at 0.88 + 0.4 + 0.25 = 1.53 s; holding them longer
    // needs a Mixer longer than 1.55 s.
    for (int n : {72, 76, 79, 84}) m.note(0.88, 0.4, n, 0.4f, brass);
    m.note(0.88, 0.4, 48, 0.5f, brass);
    return m.finish("victory", 0.8f, 0.004);
}

GameClips AudioSynth::gameClips() {
    return {music(), reward(), getItem(), victory()};
}

}  // namespace engine
