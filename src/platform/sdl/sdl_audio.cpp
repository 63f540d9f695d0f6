/*
 * Plays clips through SDL_mixer, with one private struct holding the device state, the cache of
 * converted clips and the table of which voice owns which channel. The constructor either opens
 * the mixer or creates a silent substitute, and after that the voice methods hand their work to
 * the substitute whenever it exists. Starting a sound finds or converts its chunk, takes a free
 * channel and returns an id with the channel packed in. Later calls turn that id back into a
 * channel only while the table still holds the same id.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/audio/silent_audio.h"
#include "platform/base/log.h"

namespace engine {
namespace {
// Must not exceed 256, because a voice id has only eight bits for the channel.
constexpr int kChannels = 16;

// Clamping first keeps a negative volume from reaching Mix_Volume, which would take it as a query
// and change nothing. With MIX_MAX_VOLUME at 128, 0.5 becomes 64.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlAudio::Impl {
    /// A clip converted to the device format; the chunk points into `bytes`.
    struct Converted {
        // Keeps the clip alive while it is cached: the key is its address, and a new clip at a
        // reused address would otherwise get this sound.
        std::shared_ptr<const AudioClip> clip;
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
    };

    bool open = false;
    bool subsystem = false;
    std::string error;
    std::unique_ptr<SilentAudio> silent;
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    std::map<std::pair<const AudioClip*, int>, Converted> cache;
    // Voice ids carry the channel in the low byte and a serial above it, so an id of a
    // finished sound never matches the channel's next sound.
    VoiceId owner[kChannels] = {};
    uint64_t serial = 0;

    // Returns null when conversion fails. Failures are not cached, so the next play of that clip
    // tries, and logs, again.
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
        // Pitch is rounded to hundredths, so 1.0 and 1.004 share key 100 and one conversion.
        int key = static_cast<int>(std::lround(pitch * 100));
        auto it = cache.find({clip.get(), key});
        if (it != cache.end()) return it->second.chunk;

        // Playing faster is converting from a higher source rate to the device rate.
        int srcRate = std::max(1, static_cast<int>(std::lround(clip->sampleRate() * key / 100.0)));
        SDL_AudioCVT cvt;
        // A 44100 Hz clip at key 150 is declared as 66150 Hz, so on a 44100 Hz device it lasts two
        // thirds as long and sounds higher.
        int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()),
                                      srcRate, format, static_cast<Uint8>(channels), freq);
        if (built < 0) {
            log(std::string("audio: cannot convert clip '") + clip->name() +
                "': " + SDL_GetError());
            return nullptr;
        }
        Converted c;
        c.clip = clip;
        size_t srcBytes = clip->samples().size() * sizeof(int16_t);
        // Zero means the clip already has the device's format and rate, so the samples are copied
        // as they are.
        if (built == 0) {
            c.bytes.resize(srcBytes);
            std::memcpy(c.bytes.data(), clip->samples().data(), srcBytes);
        } else {
            // SDL converts in place and may need len_mult times the source size on the way;
            // len_cvt is what remains at the end.
            c.bytes.resize(srcBytes * static_cast<size_t>(cvt.len_mult));
            std::memcpy(c.bytes.data(), clip->samples().data(), srcBytes);
            cvt.buf = c.bytes.data();
            cvt.len = static_cast<int>(srcBytes);
            if (SDL_ConvertAudio(&cvt) < 0) {
                log(std::string("audio: cannot convert clip '") + clip->name() +
                    "': " + SDL_GetError());
                return nullptr;
            }
            c.bytes.resize(static_cast<size_t>(cvt.len_cvt));
        }
        c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
        if (!c.chunk) {
            log(std::string("audio: cannot load clip '") + clip->name() + "': " + Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* chunk = c.chunk;
        // Moving the vector keeps its heap buffer, so the chunk's pointer into it stays valid. A
        // copy would break that.
        cache.emplace(std::make_pair(clip.get(), key), std::move(c));
        return chunk;
    }

    // Gives -1 for id 0 and for an id whose channel has since been taken. Id 773 is serial 3 on
    // channel 5.
    int channelOf(VoiceId v) const {
        if (v == 0) return -1;
        int ch = static_cast<int>(v & 0xff);
        return ch < kChannels && owner[ch] == v ? ch : -1;
    }
};

SdlAudio::SdlAudio(std::function<double()> fallbackClock) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m.error = SDL_GetError();
    } else {
        m.subsystem = true;
        if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
            m.error = Mix_GetError();
        } else if (Mix_QuerySpec(&m.freq, &m.format, &m.channels) == 0) {
            // Mix_QuerySpec reports failure with 0. The device is closed here because the
            // destructor closes it only when `open` is set.
            m.error = Mix_GetError();
            Mix_CloseAudio();
        } else {
            m.open = true;
            Mix_AllocateChannels(kChannels);
        }
    }
    if (!m.open) {
        if (m.error.empty()) m.error = "unknown error";
        log("audio: no sound device (" + m.error + "), playing silently");
        if (m.subsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m.subsystem = false;
        }
        m.silent = std::make_unique<SilentAudio>(std::move(fallbackClock));
    }
}

SdlAudio::~SdlAudio() {
    Impl& m = *impl_;
    if (m.open) {
        // Playback must stop before the chunks and their bytes go, since the mixer reads them
        // while a channel plays.
        Mix_HaltChannel(-1);
        for (auto& [key, c] : m.cache) Mix_FreeChunk(c.chunk);
        m.cache.clear();
        Mix_CloseAudio();
    }
    if (m.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlAudio::play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                       float pitch) {
    Impl& m = *impl_;
    if (m.silent) return m.silent->play(clip, loop, volume, pitch);
    if (!clip || clip->frames() == 0) return 0;
    Mix_Chunk* chunk = m.chunkFor(clip, std::clamp(pitch, 0.01f, 8.0f));
    if (!chunk) return 0;
    // Channel -1 asks for a free one. When all are busy the new sound is dropped and nothing
    // playing is cut off.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) {
        if (ch >= 0) Mix_HaltChannel(ch);
        return 0;
    }
    // A channel keeps the volume of its previous sound, so it is set for each play.
    Mix_Volume(ch, mixVolume(volume));
    // The serial is raised first, so no id is 0, the value for failure: the first sound on channel
    // 0 gets 256.
    VoiceId id = (++m.serial << 8) | static_cast<VoiceId>(ch);
    m.owner[ch] = id;
    return id;
}

void SdlAudio::stop(VoiceId voice) {
    Impl& m = *impl_;
    if (m.silent) return m.silent->stop(voice);
    int ch = m.channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    m.owner[ch] = 0;
}

bool SdlAudio::isPlaying(VoiceId voice) const {
    const Impl& m = *impl_;
    if (m.silent) return m.silent->isPlaying(voice);
    int ch = m.channelOf(voice);
    // A sound that ran out still owns its channel in the table, so the mixer has to be asked as
    // well.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::setVolume(VoiceId voice, float volume) {
    Impl& m = *impl_;
    if (m.silent) return m.silent->setVolume(voice, volume);
    int ch = m.channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void SdlAudio::stopAll() {
    Impl& m = *impl_;
    if (m.silent) return m.silent->stopAll();
    Mix_HaltChannel(-1);
    std::fill(std::begin(m.owner), std::end(m.owner), 0);
}

bool SdlAudio::audible() const {
    return impl_->open;
}

const std::string& SdlAudio::openError() const {
    return impl_->error;
}

}  // namespace engine
