/*
 * Writes a sound as a WAV file front to back: the data size is known from the sample count, so the
 * header needs no later patching. Put16 and Put32 emit the low byte first, as the format requires,
 * whatever the machine's own byte order.
 */
#include "wav_writer.h"

#include <algorithm>
#include <fstream>

namespace velmora::sounds {
namespace {

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const Sound& sound) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    out.write("RIFF", 4);
    // This size counts what follows it: 36 more header bytes plus the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sound.rate));
    // Bytes per second, at two bytes per mono sample.
    Put32(out, static_cast<std::uint32_t>(sound.rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float v : sound.samples) {
        // Clamping first keeps loud samples from wrapping round to the opposite sign; 1 becomes
        // 32767 and -1 becomes -32767.
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return static_cast<bool>(out);
}

}  // namespace velmora::sounds
