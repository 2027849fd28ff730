#pragma once
// The few building blocks every generated sound is made of. Everything is deterministic: the
// same program writes the same samples on every build.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmora::sounds {

inline constexpr float kTau = 6.28318530717958647692f;

// Mono samples in [-1, 1] at `rate` Hz.
struct Sound {
    int rate = 22050;
    std::vector<float> samples;

    Sound(int sampleRate, float seconds)
        : rate(sampleRate), samples(static_cast<std::size_t>(seconds * sampleRate)) {}
    [[nodiscard]] float Seconds() const { return static_cast<float>(samples.size()) / rate; }
    [[nodiscard]] float Time(std::size_t i) const { return static_cast<float>(i) / rate; }
};

// xorshift64*: the same noise on every machine, unlike the standard distributions.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    [[nodiscard]] float Uniform() {  // [0, 1)
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<float>((state_ * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
    }
    [[nodiscard]] float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    [[nodiscard]] float Range(float a, float b) { return a + (b - a) * Uniform(); }

  private:
    std::uint64_t state_;
};

// One cycle of a waveform built from harmonic amplitudes, read with a phase in cycles.
class Wavetable {
  public:
    explicit Wavetable(const std::vector<float>& harmonics, int size = 2048);
    [[nodiscard]] float At(double phase) const;

  private:
    std::vector<float> table_;
};

// RBJ biquad; coefficients may be changed while running for sweeps.
class Biquad {
  public:
    void SetLowpass(float hz, float q, int rate);
    void SetBandpass(float hz, float q, int rate);
    void SetHighpass(float hz, float q, int rate);
    [[nodiscard]] float Process(float x);

  private:
    void Set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A small Schroeder reverb (parallel combs into series all-passes), mono, wet output only.
class Reverb {
  public:
    Reverb(int rate, float decay, float damping);
    [[nodiscard]] float Process(float x);

  private:
    struct Line {
        std::vector<float> buffer;
        std::size_t at = 0;
        float store = 0;
    };
    std::vector<Line> combs_;
    std::vector<Line> allpasses_;
    float feedback_;
    float damping_;
};

// Exponential decay from 1 with time constant `tau` seconds.
[[nodiscard]] inline float Decay(float t, float tau) {
    return std::exp(-t / tau);
}
// 0 → 1 smoothly over [a, b].
[[nodiscard]] float SmoothStep(float a, float b, float t);
[[nodiscard]] inline float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// Scales so the loudest sample is `peak`.
void Normalize(std::vector<float>& samples, float peak);
// Short fades at both ends so a one-shot starts and ends without a click.
void FadeEdges(Sound& sound, float inSeconds, float outSeconds);
// Runs a stateful effect over a loop twice and keeps the second pass, so the effect's state
// (reverb tail, filter memory) at the loop's start is what the loop's end leaves behind: the
// loop joins without a seam.
void ProcessLooped(std::vector<float>& loop, const std::function<float(float, std::size_t)>& effect);

}  // namespace velmora::sounds
