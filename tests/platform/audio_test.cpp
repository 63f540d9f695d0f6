/*
 * Checks sound from the generated clips up to the sources that play them. The clips are measured
 * for loudness, peak and quiet edges. Playback is tested on a silent backend whose clock is a
 * variable the test moves by hand, so voices run out without real waiting. For the sources that
 * backend also records each volume it is given, which shows in order how volume and mute reach the
 * voices. The SDL backend is run on a dummy driver and may either open or report why it did not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_synth.h"
#include "platform/audio/silent_audio.h"
#include "platform/base/error.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_audio.h"

namespace {

using namespace engine;

// Builds a quiet sine of the given length. Samples are interleaved, and the whole-number division
// i / channels gives all channels of a frame the same value.
std::shared_ptr<const AudioClip> tone(double seconds, int channels = 1) {
    size_t frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
    std::vector<int16_t> s(frames * channels);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000 * std::sin(double(i / channels) * 0.06));
    return std::make_shared<AudioClip>("tone", channels, std::move(s));
}

struct Levels {
    double rms = 0;
    int peak = 0;
};

// Measures the samples from `from` up to but not including `to`, which is cut to the clip's
// length. The rms is scaled so that 1 is full scale, while the peak stays in raw sample units. An
// empty range gives zero for both.
Levels levels(const AudioClip& c, size_t from = 0, size_t to = SIZE_MAX) {
    const auto& s = c.samples();
    to = std::min(to, s.size());
    Levels l;
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += double(s[i]) * s[i];
        // The sample is widened to int before abs, so -32768 correctly counts as 32768.
        l.peak = std::max(l.peak, std::abs(int(s[i])));
    }
    l.rms = to > from ? std::sqrt(sum / double(to - from)) / 32768.0 : 0;
    return l;
}

TEST(AudioSynthTest, GameClipsAreAudibleUnclippedAndStartAndEndAtSilence) {
    struct Case {
        std::shared_ptr<const AudioClip> clip;
        double minSeconds, maxSeconds;
    };
    GameClips clips = AudioSynth::gameClips();
    const Case cases[] = {
        {clips.music, 8, 16.01},
        {clips.reward, 0.3, 1.0},
        {clips.getItem, 0.08, 0.4},
        {clips.victory, 1.2, 1.8},
    };
    for (const Case& c : cases) {
        const AudioClip& clip = *c.clip;
        SCOPED_TRACE(clip.name());
        EXPECT_EQ(clip.sampleRate(), 44100);
        EXPECT_EQ(clip.channels(), 1);
        EXPECT_GE(clip.duration(), c.minSeconds);
        EXPECT_LE(clip.duration(), c.maxSeconds);
        Levels l = levels(clip);
        EXPECT_GT(l.rms, 0.03);          // clearly audible
        EXPECT_LT(l.peak, 32767 * 0.9);  // headroom: never at full scale
        // A first or last sample far from zero would be heard as a click. The limit of 64 is about
        // 0.2 percent of full scale.
        EXPECT_LT(std::abs(clip.samples().front()), 64);
        EXPECT_LT(std::abs(clip.samples().back()), 64);
    }
}

TEST(AudioSynthTest, MusicLoopJoinsWithoutAClick) {
    auto music = AudioSynth::music();
    const auto& s = music->samples();
    // Around the seam (end → start) the signal is quiet and moves no faster than it does inside.
    const size_t ms5 = 5 * 44100 / 1000;
    // In whole numbers 5 * 44100 / 1000 is 220, so this measures the last 220 samples before the
    // loop starts again.
    EXPECT_LT(levels(*music, s.size() - ms5).rms, 0.01);
    EXPECT_LT(levels(*music, 0, 8).peak, 200);
    EXPECT_LT(std::abs(int(s.front()) - int(s.back())), 64);
    // A beat in the middle of the loop is loud: the quiet seam is not a quiet clip.
    EXPECT_GT(levels(*music, s.size() / 2, s.size() / 2 + 44100).rms, 0.05);
}

// The refused shapes are three channels, an odd number of samples for two channels, and a sample
// rate of zero. The valid stereo clip has 88200 samples, which make 44100 frames and one second.
TEST(AudioClipTest, RejectsBadShapes) {
    EXPECT_THROW(AudioClip("x", 3, std::vector<int16_t>(6)), Error);
    EXPECT_THROW(AudioClip("x", 2, std::vector<int16_t>(5)), Error);
    EXPECT_THROW(AudioClip("x", 1, std::vector<int16_t>(5), 0), Error);
    AudioClip stereo("s", 2, std::vector<int16_t>(44100 * 2));
    EXPECT_EQ(stereo.frames(), 44100u);
    EXPECT_DOUBLE_EQ(stereo.duration(), 1.0);
}

// The clock starts at 10. A one-second clip at pitch 2 is over at 10.5 and at pitch 1 at 11.0, and
// a voice already counts as ended at that exact moment. The loop runs until it is stopped.
TEST(SilentAudioTest, VoicesEndAfterTheClipsDurationAtTheirPitch) {
    double now = 10;
    SilentAudio audio([&] { return now; });
    auto clip = tone(1.0, 2);
    VoiceId normal = audio.play(clip, false, 1, 1);
    VoiceId fast = audio.play(clip, false, 1, 2);
    VoiceId looped = audio.play(clip, true, 1, 1);
    EXPECT_NE(normal, 0u);
    now = 10.49;
    EXPECT_TRUE(audio.isPlaying(fast));
    now = 10.5;
    EXPECT_FALSE(audio.isPlaying(fast));
    now = 10.99;
    EXPECT_TRUE(audio.isPlaying(normal));
    now = 11.0;
    EXPECT_FALSE(audio.isPlaying(normal));
    now = 1000;
    EXPECT_TRUE(audio.isPlaying(looped));
    audio.stop(looped);
    EXPECT_FALSE(audio.isPlaying(looped));
    // Voice id 0 means that nothing was started, which is the answer to a null clip.
    EXPECT_EQ(audio.play(nullptr, false, 1, 1), 0u);
    EXPECT_EQ(audio.playingCount(), 0);
}

/// Silent audio that notes the volume each voice is given.
class RecordingAudio : public SilentAudio {
  public:
    using SilentAudio::SilentAudio;
    // The base class is called first because it hands out the voice id that the note needs.
    VoiceId play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                 float pitch) override {
        VoiceId v = SilentAudio::play(clip, loop, volume, pitch);
        notes.push_back({v, volume});
        return v;
    }
    void setVolume(VoiceId voice, float volume) override {
        SilentAudio::setVolume(voice, volume);
        notes.push_back({voice, volume});
    }
    struct Note {
        VoiceId voice;
        float volume;
        // Lets a test compare the whole list of notes with the expected one in a single check.
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes;
};

// The clock reads `now` through the fixture, and the scene takes the address of audio. Both are
// therefore declared ahead of what uses them.
struct AudioSourceTest : ::testing::Test {
    double now = 0;
    RecordingAudio audio{[this] { return now; }};
    Scene scene{Services{.audio = &audio}};
    ObjRef obj = scene.createObject("sound");
    AudioSource* source = obj->addComponent<AudioSource>();
};

// The second one-shot starts at 0.2 and lasts 0.5 s, so it still sounds at 0.69 and is over at
// 0.7. Had stop() left the first one running, two voices would be counted.
TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndStopCutsThem) {
    auto reward = tone(0.5);
    source->playOneShot(reward);
    EXPECT_TRUE(source->isPlaying());
    now = 0.2;
    // The next reward stops the source first, so only one sounds.
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    source->playOneShot(reward);
    EXPECT_EQ(audio.playingCount(), 1);
    now = 0.69;
    EXPECT_TRUE(source->isPlaying());
    now = 0.7;
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachWhatIsPlaying) {
    source->setClip(tone(2.0));
    source->setLoop(true);
    source->setVolume(0.4f);
    source->play();
    source->play();  // restarts: still one voice
    now = 100;
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(audio.playingCount(), 1);
    // A one-shot keeps its own factor on top of the source's volume: with 0.5, a source volume of
    // 0.2 gives 0.1 and 0.3 gives 0.15.
    source->playOneShot(tone(5.0), 0.5f);
    // Drops the notes made by the play calls, so the list below holds only what the four changes
    // send.
    audio.notes.clear();
    source->setVolume(0.2f);
    source->setMute(true);
    // While muted, a new volume still sends 0 to the voices but is remembered, and unmuting then
    // sends 0.3.
    source->setVolume(0.3f);
    source->setMute(false);
    using N = RecordingAudio::Note;
    // Voice 2 is the restarted loop, voice 3 the one-shot at half volume.
    EXPECT_EQ(audio.notes,
              (std::vector<N>{
                  {2, 0.2f}, {3, 0.1f}, {2, 0}, {3, 0}, {2, 0}, {3, 0}, {2, 0.3f}, {3, 0.15f}}));
    source->setVolume(2.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.volume(2), 1.0f);
}

// Hiding the object ends its sound, and play() on a hidden object must not start a voice either.
TEST_F(AudioSourceTest, HidingTheObjectStopsItAndAHiddenSourceDoesNotPlay) {
    source->setClip(tone(5.0));
    source->play();
    ASSERT_TRUE(source->isPlaying());
    obj->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.playingCount(), 0);
}

// This scene is built without an audio service, so both ways of playing must do nothing instead of
// failing.
TEST(AudioSourceNoBackendTest, StaysSilentWithoutAnAudioSystem) {
    Scene scene;
    AudioSource* s = scene.createObject("s")->addComponent<AudioSource>();
    s->setClip(tone(1));
    s->play();
    s->playOneShot(tone(1));
    EXPECT_FALSE(s->isPlaying());
}

TEST(SdlAudioTest, DummyDriverOpensOrFallsBackWithoutFailing) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (int round = 0; round < 2; ++round) {  // closing and reopening works too
        SdlAudio audio;
        // Either outcome passes, but the two must agree: audible exactly when there is no error
        // text. The checks below hold in both cases, so voices are tracked even without an open
        // device.
        EXPECT_EQ(audio.audible(), audio.openError().empty());
        auto clip = tone(2.0);
        VoiceId v = audio.play(clip, false, 0.5f, 1);
        VoiceId fast = audio.play(AudioSynth::getItem(), false, 1, 1.5f);
        ASSERT_NE(v, 0u);
        EXPECT_NE(fast, 0u);
        EXPECT_TRUE(audio.isPlaying(v));
        audio.setVolume(v, 0.2f);
        audio.stop(v);
        EXPECT_FALSE(audio.isPlaying(v));
        VoiceId loop = audio.play(clip, true, 1, 1);
        EXPECT_TRUE(audio.isPlaying(loop));
        EXPECT_FALSE(audio.isPlaying(v));  // an old id never matches a reused channel
        audio.stopAll();
        EXPECT_FALSE(audio.isPlaying(loop));
    }
}

}  // namespace
