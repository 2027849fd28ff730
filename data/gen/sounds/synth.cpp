/*
 * Provides the oscillator, filters, reverb and level tools that sounds are built from. A Wavetable
 * is fixed once built, but Biquad and Reverb carry past samples from one Process call to the next,
 * so each signal needs its own instance and its samples must be fed in order. Normalize and
 * FadeEdges then rework a finished buffer in place. ProcessLooped drives a stateful effect such as
 * these over a buffer that repeats.
 */
#include "synth.h"

#include <algorithm>

namespace velmora::sounds {

// The extra entry closes the cycle: entry size matches entry 0 up to rounding, so reads near the
// end blend towards the start. harmonics[0] is the fundamental, hence h + 1.
Wavetable::Wavetable(const std::vector<float>& harmonics, int size)
    : table_(static_cast<std::size_t>(size) + 1) {
    for (int i = 0; i <= size; ++i) {
        const double phase = static_cast<double>(i) / size;
        double v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h) {
            v += harmonics[h] * std::sin(kTau * phase * static_cast<double>(h + 1));
        }
        table_[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    float peak = 0;
    for (float v : table_) peak = std::max(peak, std::abs(v));
    // A table of all zeros is divided by 1 and stays silent instead of turning into NaN.
    for (float& v : table_) v /= peak > 0 ? peak : 1.0f;
}

float Wavetable::At(double phase) const {
    const double size = static_cast<double>(table_.size() - 1);
    // Taking off the floor wraps negative phases too: -0.25 reads at 0.75 of the cycle.
    const double x = (phase - std::floor(phase)) * size;
    const auto i = static_cast<std::size_t>(x);
    const float f = static_cast<float>(x - static_cast<double>(i));
    // A tiny negative phase can round up to exactly 1, which makes i the last entry; the min keeps
    // the second read inside the table.
    return table_[i] + (table_[std::min(i + 1, table_.size() - 1)] - table_[i]) * f;
}

void Biquad::Set(float b0, float b1, float b2, float a0, float a1, float a2) {
    // Scaling by a0 here spares Process a division per sample. The sample history is left alone,
    // so a sweep continues without a restart.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::SetLowpass(float hz, float q, int rate) {
    // The cutoff stays below half the sample rate, where the filter would break down: at 22050 Hz
    // it stops at 9922.5. q divides, so it must not be zero.
    const float w = kTau * std::min(hz, 0.45f * rate) / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandpass(float hz, float q, int rate) {
    const float w = kTau * std::min(hz, 0.45f * rate) / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighpass(float hz, float q, int rate) {
    const float w = kTau * std::min(hz, 0.45f * rate) / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values move first; the other order would copy the new sample into both slots.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

Reverb::Reverb(int rate, float decay, float damping) : feedback_(decay), damping_(damping) {
    // Mutually prime delays (in 44.1 kHz samples), scaled to the rate.
    for (int d : {1557, 1617, 1491, 1422, 1277, 1356}) {
        // Integer scaling: 1557 becomes 778 at 22050 Hz. The rate must leave each line at least
        // one sample, since Process takes a remainder by the buffer size.
        combs_.push_back(Line{std::vector<float>(static_cast<std::size_t>(d * rate / 44100)), 0, 0});
    }
    for (int d : {556, 441, 341}) {
        allpasses_.push_back(Line{std::vector<float>(static_cast<std::size_t>(d * rate / 44100)), 0, 0});
    }
}

float Reverb::Process(float x) {
    float out = 0;
    for (Line& comb : combs_) {
        float& slot = comb.buffer[comb.at];
        const float y = slot;
        // A one-pole lowpass inside the feedback path: damping 0 repeats the echo unchanged, and
        // values nearer 1 dull each repeat more.
        comb.store = y * (1 - damping_) + comb.store * damping_;
        slot = x + comb.store * feedback_;
        comb.at = (comb.at + 1) % comb.buffer.size();
        out += y;
    }
    out /= static_cast<float>(combs_.size());
    for (Line& pass : allpasses_) {
        float& slot = pass.buffer[pass.at];
        const float delayed = slot;
        // The buffer takes the incoming value before out is replaced on the next line.
        slot = out + delayed * 0.5f;
        out = delayed - out * 0.5f;
        pass.at = (pass.at + 1) % pass.buffer.size();
    }
    return out;
}

float SmoothStep(float a, float b, float t) {
    // The edges may be given in reverse for a falling curve: a = 1, b = 0.98, t = 0.99 gives 0.5.
    // They must differ, as their distance divides.
    const float x = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float v : samples) loudest = std::max(loudest, std::abs(v));
    // Silence has no peak to scale by and stays as it is.
    if (loudest > 0) {
        for (float& v : samples) v *= peak / loudest;
    }
}

void FadeEdges(Sound& sound, float inSeconds, float outSeconds) {
    const std::size_t n = sound.samples.size();
    const auto in = static_cast<std::size_t>(inSeconds * sound.rate);
    const auto out = static_cast<std::size_t>(outSeconds * sound.rate);
    // The first sample is multiplied by 0 and the ramp would reach 1 at index in. A length of zero
    // skips the loop, and a sound shorter than the fade gets only part of the ramp.
    for (std::size_t i = 0; i < std::min(in, n); ++i) {
        sound.samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (std::size_t i = 0; i < std::min(out, n); ++i) {
        sound.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

void ProcessLooped(std::vector<float>& loop, const std::function<float(float, std::size_t)>& effect) {
    // This pass discards its results, so the second one reads the same input while the effect's
    // state is already warm.
    for (std::size_t i = 0; i < loop.size(); ++i) {
        (void)effect(loop[i], i);
    }
    for (std::size_t i = 0; i < loop.size(); ++i) {
        loop[i] = effect(loop[i], i);
    }
}

}  // namespace velmora::sounds
