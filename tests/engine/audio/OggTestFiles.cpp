/*
 * Makes and measures sound for the audio tests. A generated tone can go through the libvorbis
 * encoder into a complete in-memory Ogg file, which can also be written to disk, and the measuring
 * functions then judge what a decoder or device produced. Samples are interleaved 16-bit values
 * throughout. The generator and encoder take a channel count, while the measuring functions assume
 * two channels.
 */
#include "OggTestFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace audiotest {

std::vector<int16_t> sineWave(double frequency, double seconds, int sampleRate, int channels,
                              double amplitude)
{
    // Rounding keeps a product that lands just below a whole number from losing a frame.
    const auto frames = static_cast<size_t>(std::lround(seconds * sampleRate));
    std::vector<int16_t> samples;
    samples.reserve(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        // The amplitude is a fraction of full scale and must stay within 1, or the scaled value no
        // longer fits 16 bits. The default 0.5 peaks at about 16384.
        const double value =
            amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / sampleRate);
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<int16_t>(std::lround(value * 32767.0)));
    }
    return samples;
}

std::vector<uint8_t> encodeOggVorbis(const std::vector<int16_t>& samples, int channels, int sampleRate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.3f) != 0)
        throw std::runtime_error("vorbis encoder setup failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1); // fixed serial: the same input gives the same bytes

    std::vector<uint8_t> out;
    ogg_page page;
    // The page only points into the stream's own buffers, which later calls on the stream reuse,
    // so its bytes are copied out at once.
    auto append = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // Vorbis requires the three headers in this order, ahead of any audio. The flush below forces
    // them out even when a page is not full, so audio starts on a fresh page.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // For 11025 frames this gives ten chunks of 1024, one of 785, and then 0.
        const size_t chunk = std::min<size_t>(1024, frames - done);
        if (chunk == 0) {
            // Writing zero frames tells the encoder that the input has ended; without it no packet
            // would carry the end-of-stream mark that stops the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // The encoder wants one float array per channel, so the interleaved samples are split
            // up and scaled to the range from -1 to just under 1.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] =
                        static_cast<float>(
                            samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)]) /
                        32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        // Blocks do not line up with chunks: a chunk may complete none or several, so everything
        // ready is drained before more input goes in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Pages come out only once enough data has gathered, or when the last packet
                // closes the stream.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }

    // Teardown runs in reverse order of setup, since the block and encoder state depend on the
    // info, which must go last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    // An empty vector still creates or truncates the file; only the write is skipped.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

double rms(const int16_t* samples, size_t frames, int channel)
{
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            // A negative channel takes both sides, so the mean then runs over 2 * frames values.
            if (channel >= 0 && c != channel) continue;
            const double v = samples[2 * i + static_cast<size_t>(c)];
            sum += v * v;
            ++count;
        }
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

double toneFrequency(const std::vector<int16_t>& stereo, int channel, int sampleRate)
{
    const size_t frames = stereo.size() / 2;
    size_t crossings = 0;
    for (size_t i = 1; i < frames; ++i) {
        // Counting only the step from negative to zero or above gives one hit per period, even
        // when a sample is exactly 0. A sine starting at 0 has no negative sample before it, so
        // its first rise is missed: 440 Hz over 11025 frames at 44100 Hz counts 109, giving 436.
        if (stereo[2 * (i - 1) + static_cast<size_t>(channel)] < 0 &&
            stereo[2 * i + static_cast<size_t>(channel)] >= 0)
            ++crossings;
    }
    return static_cast<double>(crossings) * sampleRate / static_cast<double>(frames);
}

} // namespace audiotest
