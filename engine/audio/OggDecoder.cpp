/*
 * Turns Ogg Vorbis data into interleaved 16-bit samples through libvorbisfile, either whole from a
 * memory block or piece by piece from an open file. Both paths supply their own read, seek and
 * tell callbacks, check the header, pull float blocks with ov_read_float and pass each value
 * through toSample. Stereo stays stereo, and other layouts are averaged to mono. The one-shot path
 * reports a mid-stream error or layout change as a failure, while the streaming path simply ends
 * there and returns what it already has. A stream must be opened before it is read, and rewinding
 * is what lets an ended one continue.
 */
#include "audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine {
namespace {

// libvorbisfile reads through these callbacks, so a file never has to touch the disk twice.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    // Never exceeds `size`: reads are capped at what is left and seeks outside the block are
    // refused. The subtraction in readMemory relies on this, since it would wrap around otherwise.
    size_t offset;
};

size_t readMemory(void* destination, size_t size, size_t count, void* source)
{
    auto* reader = static_cast<MemoryReader*>(source);
    // Keeps the division below from dividing by zero.
    if (size == 0) return 0;
    const size_t wanted = size * count;
    const size_t left = reader->size - reader->offset;
    // Like fread, delivers whole items only. With size 4, count 3 and 10 bytes left, min(12, 10) /
    // 4 * 4 gives 8 bytes, so 2 items are returned and the offset moves by 8. At the end of the
    // block this yields 0, which the library takes as end of data.
    const size_t bytes = std::min(wanted, left) / size * size;
    std::memcpy(destination, reader->data + reader->offset, bytes);
    reader->offset += bytes;
    return bytes / size;
}

int seekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = 0;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<ogg_int64_t>(reader->offset);
        break;
    case SEEK_END:
        base = static_cast<ogg_int64_t>(reader->size);
        break;
    default:
        return -1;
    }
    const ogg_int64_t target = base + offset;
    // Landing exactly on the end is allowed, because the library seeks there to learn the length.
    // A refused seek leaves the offset where it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(reader->size)) return -1;
    reader->offset = static_cast<size_t>(target);
    return 0;
}

long tellMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryReader*>(source)->offset);
}

const char* describeVorbisError(long code)
{
    switch (code) {
    case OV_EREAD:
        return "read error";
    case OV_ENOTVORBIS:
        return "not Ogg Vorbis data";
    case OV_EVERSION:
        return "unsupported Vorbis version";
    case OV_EBADHEADER:
        return "invalid Vorbis header";
    case OV_EFAULT:
        return "decoder fault";
    case OV_EBADLINK:
        return "corrupt stream link";
    case OV_EINVAL:
        return "invalid stream";
    case OV_HOLE:
        return "gap in the data";
    default:
        return "undecodable data";
    }
}

// Scales a float sample to 16 bits with rounding: 0.5 becomes 16384 and -1.0 becomes -32768, while
// 1.0 would be 32768 and is clamped to 32767. NaN is handled first because clamp lets it through
// and lrint has no defined result for it.
int16_t toSample(float value)
{
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::lrint(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
}

std::string withCode(const char* text, long code)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s (code %ld)", text, code);
    return buffer;
}

size_t readStdio(void* destination, size_t size, size_t count, void* source)
{
    return std::fread(destination, size, count, static_cast<std::FILE*>(source));
}

int seekStdio(void* source, ogg_int64_t offset, int whence)
{
    return std::fseek(static_cast<std::FILE*>(source), static_cast<long>(offset), whence);
}

long tellStdio(void* source)
{
    return std::ftell(static_cast<std::FILE*>(source));
}

} // namespace

// Owns the C file handle and the decoder state reading from it. `vorbis` is left uninitialised
// until ov_open_callbacks succeeds, so `opened` decides whether it may be cleared. The decoder
// goes first, while its handle is still open, and then the handle is closed here because the
// callbacks include no close function.
struct OggStream::File {
    std::FILE* handle = nullptr;
    OggVorbis_File vorbis;
    bool opened = false;
    ~File()
    {
        if (opened) ov_clear(&vorbis);
        if (handle) std::fclose(handle);
    }
};

std::unique_ptr<OggStream> OggStream::open(const std::string& fullPath, std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return std::unique_ptr<OggStream>();
    };
    std::unique_ptr<OggStream> stream(new OggStream());
    stream->_file = std::make_unique<File>();
    File& file = *stream->_file;
    file.handle = std::fopen(fullPath.c_str(), "rb");
    if (!file.handle) return fail("cannot open the file");
    // Measures the file by seeking to its end, then returns to the start, where the decoder
    // expects to begin. A failed ftell gives -1 and is reported as an empty file too.
    std::fseek(file.handle, 0, SEEK_END);
    const long size = std::ftell(file.handle);
    std::fseek(file.handle, 0, SEEK_SET);
    if (size <= 0) return fail("empty file");
    const ov_callbacks callbacks{readStdio, seekStdio, nullptr, tellStdio};
    const int opened = ov_open_callbacks(file.handle, &file.vorbis, nullptr, 0, callbacks);
    if (opened < 0) return fail(withCode(describeVorbisError(opened), opened));
    file.opened = true;
    const vorbis_info* info = ov_info(&file.vorbis, -1);
    if (info == nullptr || info->channels <= 0 || info->rate <= 0 ||
        info->rate > OggDecoder::kMaxSampleRate) {
        return fail(info && info->rate > OggDecoder::kMaxSampleRate
                        ? "sample rate " + std::to_string(info->rate) + " Hz is above " +
                              std::to_string(OggDecoder::kMaxSampleRate)
                        : std::string("invalid Vorbis header"));
    }
    // Only an exact zero is refused; a negative result means the library cannot tell the length,
    // and such a file is still accepted.
    if (ov_pcm_total(&file.vorbis, -1) == 0) return fail("no audio frames");
    stream->_rate = static_cast<int>(info->rate);
    stream->_sourceChannels = info->channels;
    stream->_channels = info->channels == 2 ? 2 : 1;
    return stream;
}

OggStream::~OggStream() = default;

// Loops because ov_read_float may return fewer frames than asked for. A result shorter than
// `frames` therefore means the stream has ended, and later calls return 0 until rewind() succeeds.
size_t OggStream::read(int16_t* out, size_t frames)
{
    size_t written = 0;
    while (written < frames && !_ended) {
        float** pcm = nullptr;
        int section = 0;
        // Caps one request at 4096 frames, which also keeps the value within int. A call for 10000
        // frames needs at least three passes: 4096, 4096 and 1808.
        const int wanted = static_cast<int>(std::min<size_t>(frames - written, 4096));
        const long got = ov_read_float(&_file->vorbis, &pcm, wanted, &section);
        // A hole is a negative code but not fatal: decoding resumes after the gap, so it must be
        // tested before the check that ends the stream.
        if (got == OV_HOLE) continue;
        const vorbis_info* current = got > 0 ? ov_info(&_file->vorbis, section) : nullptr;
        // End of data, a decoding error and a chained section with another rate or channel count
        // all end the stream. The block just decoded is dropped in the last case, since the caller
        // sized its buffer and step for the first layout.
        if (got <= 0 || current == nullptr || current->channels != _sourceChannels ||
            current->rate != _rate) {
            _ended = true;
            break;
        }
        for (long i = 0; i < got; ++i) {
            if (_sourceChannels == 2) {
                *out++ = toSample(pcm[0][i]);
                *out++ = toSample(pcm[1][i]);
            } else {
                float sum = 0.0f;
                for (int c = 0; c < _sourceChannels; ++c) sum += pcm[c][i];
                *out++ = toSample(sum / static_cast<float>(_sourceChannels));
            }
        }
        written += static_cast<size_t>(got);
    }
    return written;
}

bool OggStream::rewind()
{
    // A successful seek clears the ended flag, so read() works again; a failed one sets it, even
    // if the stream was still running.
    _ended = ov_pcm_seek(&_file->vorbis, 0) != 0;
    return !_ended;
}

std::shared_ptr<SoundData> OggDecoder::decode(const uint8_t* data, size_t size, std::string* error,
                                              size_t maxSamples)
{
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return std::shared_ptr<SoundData>();
    };
    if (data == nullptr || size == 0) return fail("empty file");

    MemoryReader reader{data, size, 0};
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File file;
    const int opened = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks);
    if (opened < 0) return fail(withCode(describeVorbisError(opened), opened));

    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || info->channels <= 0 || info->rate <= 0 || info->rate > kMaxSampleRate) {
        ov_clear(&file);
        return fail(info && info->rate > kMaxSampleRate ? "sample rate " + std::to_string(info->rate) +
                                                              " Hz is above " + std::to_string(kMaxSampleRate)
                                                        : std::string("invalid Vorbis header"));
    }
    // Kept from the first section as the reference that every later block is compared with.
    const int sourceChannels = info->channels;
    std::shared_ptr<SoundData> sound;
    std::string failure;
    // The stream's own length (the last page's granule position) is not trusted: the buffer grows
    // as samples are decoded, up to maxSamples.
    try {
        sound = std::make_shared<SoundData>();
        sound->sampleRate = static_cast<int>(info->rate);
        sound->channels = sourceChannels == 2 ? 2 : 1;
        for (;;) {
            float** pcm = nullptr;
            int section = 0;
            const long frames = ov_read_float(&file, &pcm, 4096, &section);
            // Zero is the normal end of the stream, so `failure` stays empty and the sound is
            // kept.
            if (frames == 0) break;
            if (frames == OV_HOLE) continue; // a lost page: skip it, as players do
            if (frames < 0) {
                failure = withCode(describeVorbisError(frames), frames);
                break;
            }
            // Chained streams may change layout; the decoded buffer has one.
            const vorbis_info* current = ov_info(&file, section);
            if (current == nullptr || current->channels != sourceChannels || current->rate != info->rate) {
                failure = "channel count or rate changes inside the stream";
                break;
            }
            // Counts samples after folding, so a six-channel frame costs one and a stereo frame
            // two. Reaching the limit exactly is fine: with a limit of 10 and 8 stored, one more
            // stereo frame fits and two are refused.
            if (sound->samples.size() + size_t(frames) * size_t(sound->channels) > maxSamples) {
                failure = "longer than " + std::to_string(maxSamples) + " samples";
                break;
            }
            for (long i = 0; i < frames; ++i) {
                if (sourceChannels == 2) {
                    sound->samples.push_back(toSample(pcm[0][i]));
                    sound->samples.push_back(toSample(pcm[1][i]));
                } else {
                    // Averaging instead of summing keeps the result within the range of its
                    // inputs: three channels at 0.9 give 0.9, not 2.7.
                    float sum = 0.0f;
                    for (int c = 0; c < sourceChannels; ++c) sum += pcm[c][i];
                    sound->samples.push_back(toSample(sum / static_cast<float>(sourceChannels)));
                }
            }
        }
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    }
    // Reached on success and on every failure inside the loop, including running out of memory, so
    // the decoder state is always released. `failure` has to be tested before `sound` is used,
    // because the pointer is null if its own allocation threw.
    ov_clear(&file);
    if (!failure.empty()) return fail(failure);
    if (sound->frameCount() == 0) return fail("no audio frames");
    try {
        sound->samples.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        // The sound is whole; it only keeps its spare room.
    }
    return sound;
}

} // namespace engine
