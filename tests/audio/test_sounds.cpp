/*
 * Makes the input of the audio tests: WAV files written byte by byte, Ogg files encoded with
 * libvorbis, square-wave clips built in memory and temporary folders to hold the files. The Ogg
 * writer, the clip maker and the folder report trouble through gtest, so they belong inside a
 * running test. A test usually creates a TempDir first, writes files below its path and loads them
 * before the folder goes away.
 */
#include "test_sounds.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace velmora::test {
namespace {

// WAV numbers are little-endian; splitting the value by hand gives the same bytes on any host.
// 0x1234 is written as 34 12.
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

void WriteSquareWav(const std::filesystem::path& path, WavEncoding encoding, int frequency, int frames,
                    float level, int period) {
    // The file is mono, so the size of one sample is also the size of one frame.
    const int bytesPer = encoding == WavEncoding::Unsigned8 ? 1 : encoding == WavEncoding::Signed16 ? 2 : 4;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * bytesPer);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: 36 bytes of remaining header plus the data.
    // For 11025 16-bit frames that is 36 + 22050 = 22086.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    // Format tag 3 means IEEE float and 1 means integer PCM. A reader needs it to tell the
    // encodings apart, along with the bit depth below.
    Put16(out, encoding == WavEncoding::Float32 ? 3 : 1);
    Put16(out, 1);
    Put32(out, static_cast<std::uint32_t>(frequency));
    Put32(out, static_cast<std::uint32_t>(frequency * bytesPer));
    Put16(out, static_cast<std::uint16_t>(bytesPer));
    Put16(out, static_cast<std::uint16_t>(bytesPer * 8));
    out.write("data", 4);
    Put32(out, dataBytes);
    for (int i = 0; i < frames; ++i) {
        // Integer division numbers the half waves, and even ones are positive. The period must not
        // be zero.
        const float v = (i / period) % 2 == 0 ? level : -level;
        switch (encoding) {
            case WavEncoding::Unsigned8:
                // 8-bit WAV samples are unsigned around 128. lround takes halves away from zero,
                // so 0.5 gives 191.5 and then 192, and -0.5 gives 64.5 and then 65.
                out.put(static_cast<char>(static_cast<std::uint8_t>(std::lround(128 + v * 127))));
                break;
            case WavEncoding::Signed16:
                // Going through int16_t keeps the two's complement bits: -0.5 becomes -16384,
                // stored as 0xC000.
                Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
                break;
            case WavEncoding::Float32: {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &v, 4);
                Put32(out, bits);
                break;
            }
        }
    }
}

// Runs the encoder in the order libvorbis requires: settings, analysis state, three header
// packets, samples, end mark, cleanup. It returns void so that ASSERT_EQ can be used for the
// settings.
void WriteToneOgg(const std::filesystem::path& path, int frequency, int frames) {
    vorbis_info info;
    vorbis_info_init(&info);
    ASSERT_EQ(vorbis_encode_init_vbr(&info, 1, frequency, 0.4f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::ofstream out(path, std::ios::binary);
    ogg_page page;
    const auto writePage = [&] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the headers onto pages of their own, since Vorbis audio must begin on a
    // fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage();
    }
    // Moves finished blocks through analysis and bitrate management into packets, and packets into
    // pages. pageout yields a page once enough data has gathered, so a remainder can stay in the
    // stream.
    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                }
            }
        }
    };
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i) {
        buffer[0][i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / frequency);
    }
    vorbis_analysis_wrote(&dsp, frames);
    drain();
    // Writing zero samples marks the end of the stream; the second drain then collects the blocks
    // the encoder was still holding back.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage();
    }
    // Cleanup runs backwards, with info last because the analysis state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

AudioClip SquareClip(int frequency, int frames, std::int16_t amplitude) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<std::size_t>(i)] =
            (i / 50) % 2 == 0 ? amplitude : static_cast<std::int16_t>(-amplitude);
    }
    auto clip = AudioClip::FromSamples("square", std::move(samples), frequency, 1);
    EXPECT_TRUE(clip.Ok());
    // A refused clip is reported above, and the empty one lets the caller continue without reading
    // a missing value.
    return clip.Ok() ? clip.Value() : AudioClip{};
}

TempDir::TempDir() {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and is
    // copied to path_ afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora_audio_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace velmora::test
