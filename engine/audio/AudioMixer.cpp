/*
 * Mixes one music voice and a pool of effect voices into interleaved 16-bit output, summing them
 * as floats and rounding once at the end. Each voice walks its source with a fixed-point position
 * whose step carries the sample rate and pitch; sounds in memory are read directly, streams
 * through a sliding window of decoded frames. The voices are guarded by _mutex, so control calls
 * and mix take turns. mix only marks a voice as finished; later control calls take its data away,
 * and they free it after unlocking so that mixing does not wait for that.
 */
#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Positions and steps hold the source frame in the upper 32 bits and the fraction in the lower 32:
// frame 1.5 is 0x180000000.
constexpr double kFixedOne = 4294967296.0; // 1 << 32
constexpr float kFractionScale = 1.0f / 4294967296.0f;
// The limits are six octaves down and six up, as 2^6 is 64.
constexpr float kMinPitch = 1.0f / 64.0f;
constexpr float kMaxPitch = 64.0f;

float clampVolume(float volume)
{
    if (!(volume >= 0.0f)) return 0.0f; // NaN too
    return std::min(volume, 1.0f);
}

// Round half away from zero; cheaper than lrint in the per-sample loop.
int16_t toSample(float value)
{
    // Several loud voices can add up to more than 16 bits hold, and converting a float that does
    // not fit is undefined, so the clamp comes first.
    const float clamped = std::clamp(value, -32768.0f, 32767.0f);
    // The cast cuts toward zero, so half is added away from zero: 2.6 becomes 3.1 and then 3, -2.6
    // becomes -3.1 and then -3.
    return static_cast<int16_t>(clamped + (clamped >= 0.0f ? 0.5f : -0.5f));
}

// Adds the frame between source frames `at` and `next` (linear interpolation), with its gains.
void addFrame(const int16_t* pcm, bool stereo, size_t at, size_t next, float fraction, float left,
              float right, float* out)
{
    float l;
    float r;
    if (stereo) {
        const float l0 = pcm[2 * at];
        const float r0 = pcm[2 * at + 1];
        l = l0 + (static_cast<float>(pcm[2 * next]) - l0) * fraction;
        r = r0 + (static_cast<float>(pcm[2 * next + 1]) - r0) * fraction;
    } else {
        const float s0 = pcm[at];
        // Between samples 100 and 200 a fraction of 0.25 gives 125. Mono feeds the same value to
        // both sides, and the gains then set them apart.
        l = r = s0 + (static_cast<float>(pcm[next]) - s0) * fraction;
    }
    out[0] += l * left;
    out[1] += r * right;
}

} // namespace

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

void AudioMixer::mix(int16_t* out, size_t frames)
{
    // Held for the whole pull, so a control call takes effect between two pulls and not inside
    // one.
    std::lock_guard<std::mutex> lock(_mutex);
    while (frames > 0) {
        // Cuts a pull of any length into pieces that go through one reused buffer, so mixing
        // allocates nothing for it.
        const size_t chunk = std::min(frames, kChunkFrames);
        float* accumulator = _accumulator.data();
        std::fill(accumulator, accumulator + chunk * kOutputChannels, 0.0f);
        if (_music.active() && !_music.paused) {
            if (_music.stream) {
                mixStream(_music, _musicVolume, accumulator, chunk);
            } else {
                mixVoice(_music, _musicVolume, accumulator, chunk);
            }
        }
        for (Voice& voice : _effects) {
            if (voice.active() && !voice.paused) mixVoice(voice, _effectsVolume, accumulator, chunk);
        }
        for (size_t i = 0; i < chunk * kOutputChannels; ++i) out[i] = toSample(accumulator[i]);
        out += chunk * kOutputChannels;
        frames -= chunk;
        // The clock counts silent frames too, so start frames stay comparable across pauses in the
        // sound.
        _mixedFrames += chunk;
    }
}

void AudioMixer::mixVoice(Voice& voice, float volume, float* accumulator, size_t frames)
{
    const SoundData& sound = *voice.sound;
    const size_t length = sound.frameCount();
    // The play methods refuse sounds without frames, so this is never 0 and the modulo below
    // cannot divide by zero.
    const uint64_t end = static_cast<uint64_t>(length) << 32;
    const int16_t* pcm = sound.samples.data();
    const bool stereo = sound.channels == 2;
    const float left = voice.leftGain * volume;
    const float right = voice.rightGain * volume;

    for (size_t i = 0; i < frames; ++i) {
        if (voice.position >= end) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            // Keeps the overshoot so the loop stays in step: with 10 frames, position 10.4 goes on
            // at 0.4. The modulo also covers a step longer than the whole sound.
            voice.position %= end;
        }
        const size_t index = static_cast<size_t>(voice.position >> 32);
        const float fraction = static_cast<float>(voice.position & 0xffffffffu) * kFractionScale;
        // Linear interpolation; a loop blends its last frame into its first.
        size_t next = index + 1;
        // With 10 frames, frame 9 blends into frame 0 in a loop and into itself in a one-shot.
        if (next >= length) next = voice.loop ? 0 : index;
        addFrame(pcm, stereo, index, next, fraction, left, right, accumulator + 2 * i);
        voice.position += voice.step;
        // A one-shot is over as soon as its last frame is out, not one pull later.
        if (!voice.loop && voice.position >= end) {
            voice.finished = true;
            return;
        }
    }
}

// Moves the window forward to `index` and decodes until it is full or the stream has no more.
// Window positions count frames since the start of play and run on across loops, so a rewind does
// not reset them.
void AudioMixer::refillWindow(Voice& voice, uint64_t index)
{
    const size_t channels = size_t(voice.stream->channels());
    const size_t capacity = voice.window.size() / channels;
    // Keep the frames from `index` on, then decode behind them, starting over at the end of a loop.
    const uint64_t end = voice.windowStart + voice.windowFrames;
    // An index past the window keeps nothing, and decoding goes on from the old end, because the
    // stream delivers its frames in order.
    const uint64_t keepFrom = std::clamp(index, voice.windowStart, end);
    const size_t kept = size_t(end - keepFrom);
    // With windowStart 1000, 8192 frames and index 9191, the end is 9192: one frame moves to the
    // front, windowStart becomes 9191, and up to 8191 frames are decoded behind it.
    const auto from = voice.window.begin() + std::ptrdiff_t(size_t(keepFrom - voice.windowStart) * channels);
    std::copy(from, from + std::ptrdiff_t(kept * channels), voice.window.begin());
    voice.windowStart = keepFrom;
    voice.windowFrames = kept;
    bool rewound = false;
    while (voice.windowFrames < capacity) {
        // One read may give fewer frames than asked for, so the loop goes on until the window is
        // full or a read gives nothing.
        const size_t got = voice.stream->read(voice.window.data() + voice.windowFrames * channels,
                                              capacity - voice.windowFrames);
        voice.windowFrames += got;
        if (got > 0) {
            rewound = false;
            continue;
        }
        // A loop that yields nothing even from its start has ended too.
        if (!voice.loop || rewound || !voice.stream->rewind()) break;
        // Stays set until a read delivers frames. Without it an empty looping stream would be
        // rewound forever with the lock held.
        rewound = true;
    }
}

void AudioMixer::mixStream(Voice& voice, float volume, float* accumulator, size_t frames)
{
    const bool stereo = voice.stream->channels() == 2;
    // Stays valid across refills, since refillWindow overwrites the window in place and does not
    // resize it.
    const int16_t* pcm = voice.window.data();
    const float left = voice.leftGain * volume;
    const float right = voice.rightGain * volume;
    for (size_t i = 0; i < frames; ++i) {
        const uint64_t index = voice.position >> 32;
        // Interpolation needs the frame after `index` as well, so the refill comes one frame
        // early. A new track has an empty window, so its first frame triggers the first decode.
        if (index + 1 >= voice.windowStart + voice.windowFrames) refillWindow(voice, index);
        const uint64_t windowEnd = voice.windowStart + voice.windowFrames;
        if (index >= windowEnd) {
            voice.finished = true; // the end of a one-shot, or a stream that cannot go on
            return;
        }
        const size_t at = size_t(index - voice.windowStart);
        // The last frame of an ended stream has no successor and is blended with itself.
        const size_t next = index + 1 < windowEnd ? at + 1 : at;
        const float fraction = static_cast<float>(voice.position & 0xffffffffu) * kFractionScale;
        addFrame(pcm, stereo, at, next, fraction, left, right, accumulator + 2 * i);
        voice.position += voice.step;
        // A one-shot is over as soon as its last frame is out, not one pull later.
        const uint64_t following = voice.position >> 32;
        // Running past the window may only mean that it is used up, so the voice finishes only if
        // a refill brings no further frame.
        if (!voice.loop && following >= voice.windowStart + voice.windowFrames) {
            refillWindow(voice, following);
            if (following >= voice.windowStart + voice.windowFrames) {
                voice.finished = true;
                return;
            }
        }
    }
}

void AudioMixer::startVoice(Voice& voice, std::shared_ptr<const SoundData> sound, float pitch)
{
    // Source frames per output frame, read before `sound` is moved away. If the output rate is
    // 44100, a 22050 Hz sound at pitch 1 gives 0.5, a step of 0x80000000.
    const double ratio = static_cast<double>(sound->sampleRate) / kOutputRate * static_cast<double>(pitch);
    voice.sound = std::move(sound);
    voice.position = 0;
    // A step of at least 1 keeps the position moving. Loop, gains, serial and handle are left to
    // the caller.
    voice.step = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(ratio * kFixedOne)));
    voice.paused = false;
    voice.finished = false;
}

SoundState AudioMixer::stateOf(const Voice& voice)
{
    if (!voice.active()) return SoundState::Stopped;
    return voice.paused ? SoundState::Paused : SoundState::Playing;
}

uint64_t AudioMixer::mixedFrames() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _mixedFrames;
}

// The caller holds _mutex and owns `garbage`; data is only moved there, not freed here. The handle
// is zeroed so that the free slot no longer answers to it.
void AudioMixer::releaseFinished(Garbage& garbage)
{
    if (_music.sound && _music.finished) garbage.push_back(std::move(_music.sound));
    if (_music.stream && _music.finished) garbage.push_back(std::move(_music.stream));
    for (Voice& voice : _effects) {
        if (voice.sound && voice.finished) {
            garbage.push_back(std::move(voice.sound));
            voice.handle = 0;
        }
    }
}

// The caller must hold _mutex; it is not recursive, so locking again here would deadlock. A
// finished voice can keep its handle until it is released, hence the test for active as well.
AudioMixer::Voice* AudioMixer::findEffect(unsigned handle)
{
    if (handle == 0) return nullptr;
    for (Voice& voice : _effects) {
        if (voice.handle == handle && voice.active()) return &voice;
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::findEffect(unsigned handle) const
{
    return const_cast<AudioMixer*>(this)->findEffect(handle);
}

unsigned AudioMixer::nextHandle()
{
    // Handles only repeat after 2^32 plays, and never while the old one still sounds.
    for (;;) {
        ++_lastHandle;
        // After the largest value the counter wraps to 0, which means "not started" to callers, so
        // it is skipped.
        if (_lastHandle == 0) continue;
        const bool inUse = std::any_of(_effects.begin(), _effects.end(),
                                       [this](const Voice& v) { return v.handle == _lastHandle; });
        if (!inUse) return _lastHandle;
    }
}

unsigned AudioMixer::playEffect(std::shared_ptr<const SoundData> sound, const EffectParams& params,
                                uint64_t* startFrame)
{
    if (!sound || sound->frameCount() == 0 || sound->sampleRate <= 0) return 0;
    // Locals are destroyed in reverse order, so the list declared before the lock is emptied after
    // the unlock. Swapping the two lines would free sounds while the mixer waits.
    Garbage garbage;
    std::lock_guard<std::mutex> lock(_mutex);
    releaseFinished(garbage);

    Voice* slot = nullptr;
    for (Voice& voice : _effects) {
        if (!voice.active()) {
            slot = &voice;
            break;
        }
    }
    if (slot == nullptr) {
        // With no free slot the oldest one-shot gives way, paused or not; the oldest loop goes
        // only when all voices loop. With serials 5 (looping), 7 and 9, the voice with 7 is taken.
        auto older = [](const Voice& a, const Voice& b) { return a.serial < b.serial; };
        for (Voice& voice : _effects) {
            if (!voice.loop && (slot == nullptr || older(voice, *slot))) slot = &voice;
        }
        if (slot == nullptr) slot = &*std::min_element(_effects.begin(), _effects.end(), older);
        garbage.push_back(std::move(slot->sound));
    }

    // std::clamp would let NaN through, so values that are not finite become neutral ones. Gain
    // has no upper limit here; toSample clamps the sum.
    const float pitch = std::isfinite(params.pitch) ? std::clamp(params.pitch, kMinPitch, kMaxPitch) : 1.0f;
    const float pan = std::isfinite(params.pan) ? std::clamp(params.pan, -1.0f, 1.0f) : 0.0f;
    const float gain = std::isfinite(params.gain) ? std::max(params.gain, 0.0f) : 1.0f;
    startVoice(*slot, std::move(sound), pitch);
    slot->loop = params.loop;
    // Pan only lowers the far side: 0.25 gives left 0.75 and right 1, and the centre leaves both
    // at full gain.
    slot->leftGain = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
    slot->rightGain = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
    slot->serial = ++_serial;
    slot->handle = nextHandle();
    // Read under the same lock that started the voice, so it is the exact frame at which the next
    // pull begins the sound.
    if (startFrame) *startFrame = _mixedFrames;
    return slot->handle;
}

void AudioMixer::stopEffect(unsigned handle)
{
    Garbage garbage;
    std::lock_guard<std::mutex> lock(_mutex);
    releaseFinished(garbage);
    // The handle of a voice that ended or was taken over finds nothing, so a late stop cannot
    // silence a newer sound.
    if (Voice* voice = findEffect(handle)) {
        garbage.push_back(std::move(voice->sound));
        voice->handle = 0;
    }
}

void AudioMixer::stopAllEffects()
{
    Garbage garbage;
    std::lock_guard<std::mutex> lock(_mutex);
    for (Voice& voice : _effects) {
        if (voice.sound) garbage.push_back(std::move(voice.sound));
        voice.handle = 0;
    }
}

void AudioMixer::stopVoicesOf(const SoundData* sound)
{
    Garbage garbage;
    std::lock_guard<std::mutex> lock(_mutex);
    releaseFinished(garbage);
    if (_music.sound.get() == sound) garbage.push_back(std::move(_music.sound));
    for (Voice& voice : _effects) {
        // Compares addresses, so every voice on this data stops, whatever its handle.
        if (voice.sound.get() == sound) {
            garbage.push_back(std::move(voice.sound));
            voice.handle = 0;
        }
    }
}

void AudioMixer::pauseEffect(unsigned handle)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Only the flag changes: the voice keeps its position and its slot, and goes on from there
    // when resumed.
    if (Voice* voice = findEffect(handle)) voice->paused = true;
}

void AudioMixer::resumeEffect(unsigned handle)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (Voice* voice = findEffect(handle)) voice->paused = false;
}

void AudioMixer::pauseAllEffects()
{
    std::lock_guard<std::mutex> lock(_mutex);
    for (Voice& voice : _effects) {
        if (voice.active()) voice.paused = true;
    }
}

void AudioMixer::resumeAllEffects()
{
    std::lock_guard<std::mutex> lock(_mutex);
    for (Voice& voice : _effects) {
        // There is one pause flag per voice, so this also wakes effects that were paused singly.
        if (voice.active()) voice.paused = false;
    }
}

SoundState AudioMixer::effectState(unsigned handle) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    const Voice* voice = findEffect(handle);
    return voice ? stateOf(*voice) : SoundState::Stopped;
}

size_t AudioMixer::activeEffectCount() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<size_t>(
        std::count_if(_effects.begin(), _effects.end(), [](const Voice& v) { return v.active(); }));
}

bool AudioMixer::playMusic(std::shared_ptr<const SoundData> sound, bool loop, uint64_t* startFrame)
{
    if (!sound || sound->frameCount() == 0 || sound->sampleRate <= 0) return false;
    Garbage garbage;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_music.sound) garbage.push_back(std::move(_music.sound));
    // A stream left behind would win over the new sound, because mix looks for a stream first.
    if (_music.stream) garbage.push_back(std::move(_music.stream));
    startVoice(_music, std::move(sound), 1.0f);
    _music.loop = loop;
    _music.leftGain = _music.rightGain = 1.0f;
    if (startFrame) *startFrame = _mixedFrames;
    return true;
}

bool AudioMixer::playMusic(std::unique_ptr<OggStream> stream, bool loop, uint64_t* startFrame)
{
    if (!stream || stream->sampleRate() <= 0) return false;
    // A window of about a fifth of a second at 44.1 kHz, made here so that mixing never allocates it.
    std::vector<int16_t> window(8192 * size_t(stream->channels()));
    // Taken before the stream is moved into the voice below.
    const double ratio = static_cast<double>(stream->sampleRate()) / kOutputRate;
    Garbage garbage;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_music.sound) garbage.push_back(std::move(_music.sound));
    if (_music.stream) garbage.push_back(std::move(_music.stream));
    _music.stream = std::move(stream);
    // The old window is wrapped in a shared pointer so that it can wait in the list and be freed
    // after the unlock like the rest.
    garbage.push_back(std::make_shared<std::vector<int16_t>>(std::move(_music.window)));
    _music.window = std::move(window);
    _music.windowStart = 0;
    // An empty window leaves the first decode to mixStream, so starting a track does not decode
    // under this lock.
    _music.windowFrames = 0;
    _music.position = 0;
    _music.step = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(ratio * kFixedOne)));
    _music.paused = false;
    _music.finished = false;
    _music.loop = loop;
    _music.leftGain = _music.rightGain = 1.0f;
    if (startFrame) *startFrame = _mixedFrames;
    return true;
}

void AudioMixer::stopMusic()
{
    Garbage garbage;
    std::lock_guard<std::mutex> lock(_mutex);
    // The window's memory stays with the voice until the next stream replaces it.
    if (_music.sound) garbage.push_back(std::move(_music.sound));
    if (_music.stream) garbage.push_back(std::move(_music.stream));
}

void AudioMixer::pauseMusic()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_music.active()) _music.paused = true;
}

void AudioMixer::resumeMusic()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_music.active()) _music.paused = false;
}

SoundState AudioMixer::musicState() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return stateOf(_music);
}

void AudioMixer::setEffectsVolume(float volume)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Volume is applied anew in each mixed chunk, so voices already playing follow the change from
    // the next pull on.
    _effectsVolume = clampVolume(volume);
}

float AudioMixer::effectsVolume() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _effectsVolume;
}

void AudioMixer::setMusicVolume(float volume)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _musicVolume = clampVolume(volume);
}

float AudioMixer::musicVolume() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicVolume;
}

} // namespace engine
