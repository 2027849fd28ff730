/*
 * Renders three creature sounds sample by sample into a Sound buffer. Each function mixes a voice
 * or rumble with filtered noise under an envelope, then normalises the result and fades its edges
 * last. Random draws come from a constant seed and share one sequence within a function, so adding
 * or moving a draw changes the rest of that sound.
 */
#include "creature_sounds.h"

#include <algorithm>

namespace velmora::sounds {

Sound DragonRoar() {
    // A growling voice that rises and falls, through a throat-like band-pass, ring-modulated so it
    // sounds made of metal, with rasping noise on top.
    Sound s(22050, 2.4f);
    Rng rng(41);
    Wavetable voice({1.0f, 0.7f, 0.55f, 0.4f, 0.3f, 0.22f, 0.16f, 0.1f});
    Biquad throat, rasp;
    Reverb hall(s.rate, 0.8f, 0.35f);
    double phase = 0, ring = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        // Pitch climbs from 70 to 115 Hz by 0.35 s, holds until 0.6 s, then sinks to 60 Hz at 2.3
        // s.
        const float pitch = 70.0f + 45.0f * SmoothStep(0.0f, 0.35f, t) - 55.0f * SmoothStep(0.6f, 2.3f, t);
        const float growl = 1.0f + 0.25f * std::sin(kTau * 23.0f * t);
        phase += pitch * growl / s.rate;
        ring += 310.0 / s.rate;
        // This runs at i = 0, so both filters are set before their first sample. After that, every
        // 16 samples is often enough for the slow throat sweep.
        if (i % 16 == 0) {
            throat.SetBandpass(500 + 600 * SmoothStep(0.0f, 0.5f, t) * (1 - SmoothStep(0.8f, 2.2f, t)), 1.2f,
                               s.rate);
            rasp.SetBandpass(1800, 0.9f, s.rate);
        }
        const float env = SmoothStep(0.0f, 0.12f, t) * (1 - SmoothStep(1.4f, 2.4f, t));
        // The ring factor moves between 0.5 and 1, so the modulation never silences the voice.
        const float body = voice.At(phase) * (0.75f + 0.25f * static_cast<float>(std::sin(kTau * ring)));
        float v =
            env * (throat.Process(body * 2.0f) + 0.6f * body + 0.35f * rasp.Process(rng.Bipolar()) * growl);
        s.samples[i] = v + 0.3f * hall.Process(v);
    }
    Normalize(s.samples, 0.8f);
    FadeEdges(s, 0.005f, 0.2f);
    return s;
}

Sound DragonBeam() {
    // A bright crackling zap that settles into a humming beam and dies away.
    Sound s(22050, 1.8f);
    Rng rng(43);
    Wavetable hum({1.0f, 0.0f, 0.5f, 0.0f, 0.3f, 0.0f, 0.2f});
    Biquad crackle;
    crackle.SetHighpass(2500, 0.7f, s.rate);
    double phase = 0, wobble = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        wobble += 7.0 / s.rate;
        const float pitch = 880.0f - 440.0f * SmoothStep(0.0f, 0.15f, t) + 20.0f * std::sin(kTau * wobble);
        phase += pitch / s.rate;
        const float zap = Decay(t, 0.08f);
        const float env = SmoothStep(0.0f, 0.01f, t) * (1 - SmoothStep(1.1f, 1.8f, t));
        // A 2% chance per sample gives about 441 sparks a second at 22050 Hz.
        const float spark = rng.Uniform() < 0.02f ? rng.Bipolar() : 0.0f;
        s.samples[i] = env * (0.5f * hum.At(phase) + (0.6f * zap + 0.15f) * crackle.Process(rng.Bipolar()) +
                              0.5f * spark);
    }
    Normalize(s.samples, 0.6f);
    FadeEdges(s, 0.002f, 0.1f);
    return s;
}

Sound WormGrind() {
    // Rock ground between teeth: low rumbling noise with an uneven churn and crunching bites.
    Sound s(22050, 2.6f);
    Rng rng(47);
    Biquad low, mid, bite;
    low.SetLowpass(180, 0.8f, s.rate);
    mid.SetBandpass(700, 1.4f, s.rate);
    bite.SetBandpass(1400, 2.0f, s.rate);
    float rumble = 0, crunch = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        rumble = rumble * 0.985f + rng.Bipolar() * 0.12f;
        const float churn = 0.6f + 0.4f * std::sin(kTau * 5.5f * t) * std::sin(kTau * 1.3f * t);
        if (rng.Uniform() < 0.0009f) crunch = rng.Range(0.5f, 1.0f);
        // Keeping 99.85% per sample lets a bite fade to about 37% in 667 samples, or 30 ms. A new
        // bite replaces the old level instead of adding to it, so crunch stays at 1 or less.
        crunch *= 0.9985f;
        const float env = SmoothStep(0.0f, 0.15f, t) * (1 - SmoothStep(1.9f, 2.6f, t));
        s.samples[i] =
            env * (1.6f * low.Process(rumble * 4) * churn + 0.5f * mid.Process(rng.Bipolar()) * churn +
                   crunch * bite.Process(rng.Bipolar()) * 1.5f);
    }
    Normalize(s.samples, 0.75f);
    FadeEdges(s, 0.01f, 0.2f);
    return s;
}

}  // namespace velmora::sounds
