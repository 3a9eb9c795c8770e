/*
 * Turns a list of notes into mono float samples and then into an Ogg Vorbis stream held in memory.
 * Writing a sound runs render, then encode, then hands the finished bytes to the pack. Nothing
 * random or time-based enters the samples, and an empty byte vector is the signal that encoding
 * failed.
 */
#include "SoundSynth.h"

#include "PackWriter.h"

#include <cmath>
#include <vorbis/vorbisenc.h>

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

std::vector<float> SoundSynth::render() const
{
    std::vector<float> out;
    uint32_t noise = 0x12345678u; // fixed seed: the same hiss every run
    for (const Note& n : notes_) {
        // The fraction is cut off: 0.25 s is 5512.5 samples and yields 5512.
        size_t count = static_cast<size_t>(n.seconds * kSampleRate);
        double phase = 0;
        for (size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / static_cast<double>(count);
            double hz = n.startHz + (n.endHz - n.startHz) * t;
            // The phase is summed step by step so the wave stays continuous while the pitch
            // glides; computing it from the current pitch and time would bend the glide.
            phase += 2 * kPi * hz / kSampleRate;
            double v = 0;
            switch (n.wave) {
            case Wave::Sine:
                v = std::sin(phase);
                break;
            case Wave::Triangle:
                // asin(sin(x)) is a triangle between -pi/2 and pi/2, and the factor 2/pi scales it
                // to -1 to 1.
                v = 2 / kPi * std::asin(std::sin(phase));
                break;
            case Wave::Square:
                v = std::sin(phase) >= 0 ? 0.5 : -0.5;
                break;
            case Wave::Noise:
                // The generator relies on 32-bit wraparound. Its top 24 bits divided by 2^23 give
                // 0 to just under 2, shifted to -1 to just under 1. The state carries over between
                // notes, so two noise notes in one sound differ.
                noise = noise * 1664525u + 1013904223u;
                v = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
                break;
            }
            // Short attack and release so notes never click.
            double attack = std::min(1.0, static_cast<double>(i) / (0.005 * kSampleRate));
            // Fades over the last 30 ms, about 661 samples. Notes shorter than attack plus release
            // never reach full volume.
            double release = std::min(1.0, static_cast<double>(count - i) / (0.03 * kSampleRate));
            out.push_back(static_cast<float>(v * n.volume * attack * release));
        }
    }
    // With no samples at all, 2205 zeros (0.1 s of silence) stand in, so the encoder gets some
    // audio.
    if (out.empty()) out.assign(kSampleRate / 10, 0.0f);
    return out;
}

std::vector<uint8_t> SoundSynth::encode(const std::vector<float>& samples, int serial)
{
    std::vector<uint8_t> bytes;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // One channel, variable bitrate at quality 0.2. On failure only vi exists yet, so only vi is
    // cleared.
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, 0.2f) != 0) {
        vorbis_info_clear(&vi);
        return bytes;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    auto appendPage = [&bytes](const ogg_page& og) {
        bytes.insert(bytes.end(), og.header, og.header + og.header_len);
        bytes.insert(bytes.end(), og.body, og.body + og.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    // Vorbis wants audio to start on a fresh page, so flush forces the three header packets out
    // now instead of waiting for a full page.
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) appendPage(og);

    const size_t chunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(chunk, samples.size() - pos);
        if (n == 0) {
            // Writing zero samples tells libvorbis the input has ended. It then marks the last
            // packet, whose page sets eos and stops the loop.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[pos + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    appendPage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // Teardown runs in reverse of setup: the block and the dsp state go before vi, which the dsp
    // state still refers to.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return bytes;
}

bool SoundSynth::write(PackWriter& pack, const std::string& relative, int serial) const
{
    std::vector<uint8_t> bytes = encode(render(), serial);
    // A valid stream has at least its header pages, so empty bytes can only mean that the encoder
    // setup failed.
    if (bytes.empty()) {
        pack.fail("cannot encode the sound " + relative);
        return false;
    }
    return pack.writeBytes(relative, bytes.data(), bytes.size());
}
