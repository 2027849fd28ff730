/*
 * Synthesises the interface, laser, explosion, impact, rocket and thunder effects. Most fill a
 * buffer in one pass, summing tones, filtered noise and thumps under decaying envelopes; some then
 * lay extra blasts or grains on top. Reverb, where used, follows those layers so that they share
 * one space, and level setting and edge fades come last. LaserBeam differs: it is built to repeat
 * without a seam, so it has no edge fades.
 */
#include "sound_effects.h"

#include <algorithm>

namespace velmora::sounds {
namespace {

// Leaky integrated white noise: the deep, rolling noise of rumbles.
class BrownNoise {
  public:
    explicit BrownNoise(std::uint64_t seed) : rng_(seed) {}
    [[nodiscard]] float Next() {
        // Each call keeps 98.5% of the last value and adds fresh noise, so slow movement builds up
        // and fast movement is smoothed away. With input within 1 either way the value cannot pass
        // 8, and it usually stays far lower. The leak is per call, not per second, so the sound's
        // colour depends on the sample rate.
        value_ = value_ * 0.985f + rng_.Bipolar() * 0.12f;
        return value_;
    }

  private:
    Rng rng_;
    float value_ = 0;
};

// A pitch that falls from `from` to `to` Hz with time constant `tau`: the body of a blast.
class Thump {
  public:
    Thump(float from, float to, float tau) : from_(from), to_(to), tau_(tau) {}
    [[nodiscard]] float Next(float t, int rate) {
        // The phase advances by one sample per call, so call this once per sample with the
        // matching t. Skipped or repeated calls would shift the pitch.
        phase_ += (to_ + (from_ - to_) * Decay(t, tau_)) / rate;
        return std::sin(kTau * phase_);
    }

  private:
    float from_, to_, tau_;
    double phase_ = 0;
};

// A short noise burst through a falling low-pass: one blast, added into `out` at `start` seconds.
void AddBlast(Sound& out, float start, float amp, float tau, float brightness, std::uint64_t seed) {
    Rng rng(seed);
    Biquad filter;
    Thump thump(90.0f, 35.0f, 0.06f);
    const auto first = static_cast<std::size_t>(start * out.rate);
    // Six decay times leave almost nothing to hear at the end. The loop below also stops at the
    // end of the buffer: a tau of 0.22 asks for 1.32 s, more than the 1.2 s of ExplosionSmall. The
    // start must not be negative, since it becomes an unsigned index.
    const auto length = static_cast<std::size_t>(tau * 6 * out.rate);
    for (std::size_t k = 0; k < length && first + k < out.samples.size(); ++k) {
        const float t = static_cast<float>(k) / out.rate;
        if (k % 16 == 0) {
            // The cutoff falls faster than the loudness, so the blast turns dull before it fades.
            // With brightness 4000 it goes from 4200 Hz towards 200 Hz.
            filter.SetLowpass(200 + brightness * Decay(t, tau * 0.6f), 0.8f, out.rate);
        }
        const float env = SmoothStep(0, 0.004f, t) * Decay(t, tau);
        out.samples[first + k] +=
            amp * env * (filter.Process(rng.Bipolar()) + 0.6f * thump.Next(t, out.rate));
    }
}

// Works in place over the whole buffer, so anything mixed in afterwards stays dry.
void AddReverb(Sound& sound, float wet, float decay) {
    Reverb reverb(sound.rate, decay, 0.3f);
    for (float& v : sound.samples) {
        v += wet * reverb.Process(v);
    }
}

}  // namespace

Sound ButtonTick() {
    Sound s(44100, 0.06f);
    Rng rng(1);
    Biquad air;
    air.SetLowpass(6000, 0.7f, s.rate);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        // The higher tone dies twice as fast as the lower one, and the noise faster still, leaving
        // a sharp click with a short pitched body.
        const float body = 0.6f * std::sin(kTau * 1800 * t) * Decay(t, 0.006f) +
                           0.25f * std::sin(kTau * 3500 * t) * Decay(t, 0.003f);
        s.samples[i] =
            SmoothStep(0, 0.0005f, t) * (body + 0.3f * air.Process(rng.Bipolar()) * Decay(t, 0.0015f));
    }
    Normalize(s.samples, 0.5f);
    FadeEdges(s, 0, 0.01f);
    return s;
}

Sound LaserCharge() {
    Sound s(44100, 2.0f);
    const Wavetable wave({1, 0.5f, 0.33f, 0.2f, 0.12f, 0.06f});
    Rng rng(2);
    Biquad energy;
    double phase = 0, second = 0, tremolo = 0, vibrato = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        // Progress runs from 0 to 1 over the sound and drives pitch, vibrato, tremolo, noise and
        // loudness together.
        const float p = t / s.Seconds();
        vibrato += (5 + 9 * p) / s.rate;
        // The pitch rises by equal ratios, which the ear hears as a steady climb: 180 Hz at the
        // start, about 569 Hz halfway and 1800 Hz at the end. The vibrato widens from 1% to 4%
        // meanwhile.
        const float freq = 180 * std::pow(10.0f, p) *
                           (1 + (0.01f + 0.03f * p) * std::sin(kTau * static_cast<float>(vibrato)));
        phase += freq / s.rate;
        second += freq * 2.005f / s.rate;
        tremolo += (3 + 25 * p * p) / s.rate;
        if (i % 32 == 0) {
            // The noise band follows the pitch, at one and a half times its frequency, so the hiss
            // climbs with the tone.
            energy.SetBandpass(freq * 1.5f, 6, s.rate);
        }
        const float amp = 0.15f + 0.85f * std::pow(p, 1.5f);
        const float trem = 1 - 0.3f * (0.5f + 0.5f * std::sin(kTau * static_cast<float>(tremolo)));
        s.samples[i] = amp * trem *
                       (0.6f * wave.At(phase) + 0.25f * std::sin(kTau * static_cast<float>(second)) +
                        0.5f * p * p * energy.Process(rng.Bipolar()));
    }
    Normalize(s.samples, 0.7f);
    // The charge ends at its loudest, so the 20 ms fade is what prevents a click.
    FadeEdges(s, 0.01f, 0.02f);
    return s;
}

Sound LaserBeam() {
    // Every frequency is a whole number of cycles in the loop, and the filtered noise is run
    // round the loop twice, so the end flows into the start.
    constexpr float kLoop = 2.0f;
    Sound s(44100, kLoop);
    const Wavetable wave({1, 0.6f, 0.4f, 0.3f, 0.2f, 0.15f, 0.1f});
    Rng rng(3);
    std::vector<float> hiss(s.samples.size());
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / s.rate;
        const float wobble = 1 + 0.15f * static_cast<float>(std::sin(kTau * 6.0 * t));
        const float whine = 1 + 0.5f * static_cast<float>(std::sin(kTau * 8.0 * t));
        // Over two seconds 110 Hz makes 220 cycles and 110.5 Hz makes 221, so the pair beats
        // exactly once per loop. A tone at 110.25 Hz would stop half a cycle short and jump at the
        // seam.
        s.samples[i] = wobble * (0.45f * wave.At(110.0 * t) + 0.35f * wave.At(110.5 * t) +
                                 0.4f * static_cast<float>(std::sin(kTau * 55.0 * t)) +
                                 0.06f * whine * static_cast<float>(std::sin(kTau * 1760.0 * t)));
        hiss[i] = rng.Bipolar();
    }
    Biquad band, tone;
    band.SetBandpass(2000, 2, s.rate);
    tone.SetLowpass(5000, 0.7f, s.rate);
    // Filtering the noise round the loop lets the filter enter the start with the state it had at
    // the end. A single pass from rest would leave an audible step at the seam.
    ProcessLooped(hiss, [&](float x, std::size_t) { return band.Process(x); });
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        s.samples[i] += 0.25f * hiss[i];
    }
    ProcessLooped(s.samples, [&](float x, std::size_t) { return tone.Process(x); });
    Normalize(s.samples, 0.6f);
    return s;
}

Sound ExplosionSmall() {
    Sound s(22050, 1.2f);
    AddBlast(s, 0, 1.0f, 0.22f, 4000, 4);
    Normalize(s.samples, 0.8f);
    FadeEdges(s, 0, 0.1f);
    return s;
}

Sound ExplosionBig() {
    Sound s(22050, 2.8f);
    BrownNoise rumble(5);
    Biquad low;
    Thump thump(90, 30, 0.1f);
    Rng crackle(6);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        if (i % 16 == 0) {
            low.SetLowpass(150 + 3000 * Decay(t, 0.3f), 0.8f, s.rate);
        }
        const float env = SmoothStep(0, 0.005f, t) * Decay(t, 0.8f);
        // Sparks start at about 220 a second and thin out as the decay lowers the chance.
        const float spark = crackle.Uniform() < 0.01f * Decay(t, 0.5f) ? crackle.Bipolar() : 0.0f;
        s.samples[i] =
            env * (low.Process(rumble.Next() * 3) + 0.8f * thump.Next(t, s.rate) * Decay(t, 0.5f)) +
            0.7f * spark;
    }
    // The loop above assigns samples, so the two later blasts must be added after it or they would
    // be overwritten.
    AddBlast(s, 0.12f, 0.6f, 0.3f, 3000, 7);
    AddBlast(s, 0.35f, 0.35f, 0.25f, 2000, 8);
    AddReverb(s, 0.3f, 0.8f);
    Normalize(s.samples, 0.85f);
    FadeEdges(s, 0, 0.3f);
    return s;
}

Sound ExplosionElectric() {
    Sound s(44100, 1.6f);
    Rng rng(9);
    const Wavetable buzz({1, 0, 0.33f, 0, 0.2f, 0, 0.14f, 0, 0.11f});
    Biquad sparkFilter;
    sparkFilter.SetHighpass(1500, 0.7f, s.rate);
    Biquad popFilter;
    popFilter.SetLowpass(2000, 0.7f, s.rate);
    double buzzPhase = 0;
    int sparkLeft = 0;
    float sparkAmp = 0;
    const float zaps[] = {0.0f, 0.15f, 0.42f, 0.7f};
    std::vector<double> zapPhase(std::size(zaps), 0.0);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        // A new spark can start only once the last has ended. Because the test stops early during
        // a spark, no chance is drawn then, and the later random sequence depends on the spark
        // lengths.
        if (sparkLeft == 0 && rng.Uniform() < 0.004f * Decay(t, 0.6f)) {
            // At 44100 Hz a spark lasts about 44 to 176 samples.
            sparkLeft = static_cast<int>(rng.Range(0.001f, 0.004f) * s.rate);
            sparkAmp = rng.Range(0.3f, 1.0f);
        }
        float v = 0;
        if (sparkLeft > 0) {
            --sparkLeft;
            v += sparkAmp * rng.Bipolar();
        }
        // The filter also runs on the silence between sparks, so each one rings out instead of
        // being chopped off.
        v = sparkFilter.Process(v);
        buzzPhase += (100 + 8 * rng.Bipolar()) / s.rate;
        v += 0.35f * buzz.At(buzzPhase) * Decay(t, 0.35f);
        for (std::size_t z = 0; z < std::size(zaps); ++z) {
            // Each zap has its own clock and phase. For 0.15 s it falls from 3000 Hz towards 150
            // Hz, and later zaps are quieter: 0.4, 0.27, 0.2 and 0.16.
            const float local = t - zaps[z];
            if (local >= 0 && local < 0.15f) {
                zapPhase[z] += (150 + 2850 * Decay(local, 0.03f)) / s.rate;
                v += 0.4f * Decay(local, 0.05f) * std::sin(kTau * static_cast<float>(zapPhase[z])) /
                     (1 + z * 0.5f);
            }
        }
        v += 0.6f * popFilter.Process(rng.Bipolar()) * Decay(t, 0.05f);
        s.samples[i] = v;
    }
    Normalize(s.samples, 0.75f);
    FadeEdges(s, 0.002f, 0.1f);
    return s;
}

Sound ImpactRock() {
    Sound s(22050, 0.7f);
    Rng rng(10);
    Thump thump(140, 50, 0.03f);
    Biquad crunch;
    crunch.SetBandpass(900, 1.2f, s.rate);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        s.samples[i] = SmoothStep(0, 0.002f, t) * (thump.Next(t, s.rate) * Decay(t, 0.09f) +
                                                   1.2f * crunch.Process(rng.Bipolar()) * Decay(t, 0.05f));
    }
    // Debris: small grains falling back after the hit.
    for (int g = 0; g < 7; ++g) {
        const float start = rng.Range(0.05f, 0.4f);
        // Later grains are weaker: 0.46 at a start of 0.05 s, 0.2 at 0.4 s. Starts beyond two
        // thirds of a second would turn the amplitude negative.
        const float amp = 0.5f * (1 - start * 1.5f);
        // A fresh filter for each grain keeps the ringing of one from leaking into the next.
        Biquad grain;
        grain.SetBandpass(rng.Range(1500, 4000), 3, s.rate);
        const auto first = static_cast<std::size_t>(start * s.rate);
        const auto length = static_cast<std::size_t>(rng.Range(0.003f, 0.008f) * s.rate);
        // Noise drives the filter for the first quarter only; the silent remainder lets it ring,
        // which gives each grain a pitch.
        for (std::size_t k = 0; k < length * 4 && first + k < s.samples.size(); ++k) {
            const float x = k < length ? rng.Bipolar() : 0.0f;
            s.samples[first + k] += amp * grain.Process(x);
        }
    }
    Normalize(s.samples, 0.8f);
    FadeEdges(s, 0, 0.1f);
    return s;
}

Sound LaunchRocket() {
    Sound s(22050, 1.6f);
    Rng rng(11);
    BrownNoise rumble(12);
    Biquad whoosh, low;
    low.SetLowpass(120, 0.7f, s.rate);
    Thump ignition(120, 40, 0.04f);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        if (i % 16 == 0) {
            // The centre climbs from 300 Hz to 2400 Hz, passing about 849 Hz at 0.6 s. The clamp
            // holds it there from 1.2 s on.
            whoosh.SetBandpass(300 * std::pow(8.0f, std::min(t / 1.2f, 1.0f)), 1.5f, s.rate);
        }
        const float env = SmoothStep(0, 0.35f, t) * (1 - SmoothStep(0.9f, 1.6f, t));
        // The ignition thump sits outside the envelope, which takes 0.35 s to open and would
        // swallow a thump that fades in 60 ms.
        s.samples[i] = env * (1.5f * whoosh.Process(rng.Bipolar()) + 1.5f * low.Process(rumble.Next())) +
                       0.5f * ignition.Next(t, s.rate) * Decay(t, 0.06f);
    }
    Normalize(s.samples, 0.75f);
    FadeEdges(s, 0.002f, 0.05f);
    return s;
}

Sound Thunder() {
    Sound s(22050, 4.0f);
    Rng rng(13);
    BrownNoise rumble(14);
    Biquad crackFilter, low;
    crackFilter.SetHighpass(800, 0.7f, s.rate);
    struct Roll {
        float at, width, amp;
    };
    // The rolls are drawn before the sample loop so that each sample sees the same seven swells.
    std::vector<Roll> rolls;
    for (int r = 0; r < 7; ++r) {
        rolls.push_back({rng.Range(0.15f, 2.8f), rng.Range(0.2f, 0.6f), rng.Range(0.4f, 1.0f)});
    }
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        if (i % 32 == 0) {
            low.SetLowpass(150 + 250 * Decay(t, 1.5f), 0.8f, s.rate);
        }
        // The base of 0.5 keeps the rumble going between rolls. A roll adds its full amplitude at
        // its centre and about 37% of it one width away, and overlapping rolls add up.
        float swell = 0.5f;
        for (const Roll& r : rolls) {
            const float d = (t - r.at) / r.width;
            swell += r.amp * std::exp(-d * d);
        }
        // A second, weaker crack follows 0.08 s after the first. The test keeps the decay from
        // being given a negative time.
        const float crack = Decay(t, 0.03f) + (t > 0.08f ? 0.7f * Decay(t - 0.08f, 0.04f) : 0.0f);
        s.samples[i] = 0.8f * crack * crackFilter.Process(rng.Bipolar()) +
                       SmoothStep(0, 0.05f, t) * Decay(t, 1.4f) * swell * low.Process(rumble.Next() * 4);
    }
    AddReverb(s, 0.35f, 0.82f);
    Normalize(s.samples, 0.85f);
    FadeEdges(s, 0, 0.4f);
    return s;
}

Sound PlanetExplosion() {
    Sound s(22050, 7.0f);
    Rng rng(15);
    BrownNoise rumble(16);
    Biquad low;
    Thump thump(95, 25, 0.2f);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        if (i % 16 == 0) {
            low.SetLowpass(80 + 1500 * Decay(t, 0.6f), 0.8f, s.rate);
        }
        s.samples[i] = SmoothStep(0, 0.01f, t) * (Decay(t, 2.5f) * low.Process(rumble.Next() * 4) +
                                                  0.9f * thump.Next(t, s.rate) * Decay(t, 1.2f));
    }
    for (int b = 0; b < 6; ++b) {
        const float at = rng.Range(0.3f, 4.0f);
        // Later blasts are weaker: one at 3 s is halved, and one at 4 s keeps a third. Separate
        // seeds give each blast its own noise.
        AddBlast(s, at, rng.Range(0.3f, 0.6f) * (1 - at / 6), 0.2f, 1200,
                 100 + static_cast<std::uint64_t>(b));
    }
    AddReverb(s, 0.35f, 0.88f);
    Normalize(s.samples, 0.9f);
    // The rumble decays slowly and is still audible at seven seconds, so the last second is faded
    // out.
    FadeEdges(s, 0, 1.0f);
    return s;
}

}  // namespace velmora::sounds
