/*
 * Builds four one-shot effects from sine tones and filtered noise, each shaped by envelopes over
 * time. Tones whose pitch moves keep a running phase in cycles, which is turned into an angle only
 * for the sine. Three of the effects then pass through a small room reverb; the black hole stays
 * dry. Normalising follows the reverb, since the reverb changes the peak, and the edge fade comes
 * last to close any tail still ringing.
 */
#include "ship_sounds.h"

#include <cmath>

namespace velmora::sounds {

namespace {
// Adds a small room so short one-shots do not sound dry.
void Room(Sound& s, float wet, float decay) {
    Reverb reverb(s.rate, decay, 0.4f);
    for (float& v : s.samples) v += wet * reverb.Process(v);
}
}  // namespace

Sound ShieldUp() {
    Sound s(22050, 1.6f);
    Rng rng(31);
    double phase[3] = {0, 0, 0};
    // The second tone is a fifth above the first. The third sits just off the octave, so it drifts
    // against the first, about 4.4 times a second at 440 Hz, and the chord shimmers.
    const float ratio[3] = {1.0f, 1.5f, 2.01f};
    Biquad air;
    air.SetBandpass(3500, 2.0f, s.rate);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        const float base = 180.0f + 260.0f * SmoothStep(0.0f, 0.9f, t);
        const float wobble = 1.0f + 0.04f * std::sin(kTau * 7.0f * t);
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) {
            // The step is added up per sample because the pitch keeps moving; multiplying the
            // current pitch by the time would make the phase jump.
            phase[k] += base * ratio[k] * wobble / s.rate;
            v += std::sin(kTau * static_cast<float>(phase[k])) / static_cast<float>(k + 1);
        }
        const float env = SmoothStep(0.0f, 0.25f, t) * (1.0f - SmoothStep(0.9f, 1.6f, t));
        // The airy noise enters only between 0.2 and 0.8 s, after the hum is established.
        s.samples[i] = env * (0.6f * v + 0.5f * air.Process(rng.Bipolar()) * SmoothStep(0.2f, 0.8f, t));
    }
    Room(s, 0.3f, 0.7f);
    Normalize(s.samples, 0.7f);
    FadeEdges(s, 0.005f, 0.2f);
    return s;
}

Sound ShieldBreak() {
    Sound s(22050, 1.4f);
    Rng rng(32);
    Biquad glass, low;
    glass.SetHighpass(2500, 0.8f, s.rate);
    low.SetLowpass(300, 0.7f, s.rate);
    double zap = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        zap += (1400.0f * Decay(t, 0.25f) + 80.0f) / s.rate;
        // One noise value feeds both filters, so the glassy top and the low thud come from the
        // same burst.
        const float n = rng.Bipolar();
        s.samples[i] = 0.9f * glass.Process(n) * Decay(t, 0.18f) +
                       0.5f * std::sin(kTau * static_cast<float>(zap)) * Decay(t, 0.35f) +
                       0.7f * low.Process(n) * Decay(t, 0.3f);
    }
    // Shards: bright pings scattered after the break.
    for (int g = 0; g < 12; ++g) {
        const float start = rng.Range(0.02f, 0.7f);
        const float hz = rng.Range(2500.0f, 6000.0f);
        // Later shards are quieter: one starting at 0.5 s has amplitude 0.125. Starts stay below 1
        // s, so the amplitude stays positive.
        const float amp = 0.25f * (1.0f - start);
        const auto first = static_cast<std::size_t>(start * s.rate);
        // A shard lasts 0.12 s, four times its decay time. The second test guards the end of the
        // buffer should the timings be lengthened.
        for (std::size_t k = 0; k < static_cast<std::size_t>(0.12f * s.rate) && first + k < s.samples.size();
             ++k) {
            const float lt = static_cast<float>(k) / s.rate;
            s.samples[first + k] += amp * std::sin(kTau * hz * lt) * Decay(lt, 0.03f);
        }
    }
    Room(s, 0.35f, 0.75f);
    Normalize(s.samples, 0.8f);
    FadeEdges(s, 0.001f, 0.25f);
    return s;
}

Sound BlackholeRumble() {
    Sound s(22050, 6.0f);
    Rng rng(33);
    Biquad low, whoosh;
    low.SetLowpass(90, 0.9f, s.rate);
    double phase = 0;
    float brown = 0.0f;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        if (i % 16 == 0)
            whoosh.SetBandpass(200.0f + 900.0f * (0.5f + 0.5f * std::sin(kTau * 0.6f * t)), 2.0f, s.rate);
        // The two weights add up to 1, so the value cannot leave the range of its input. It is
        // usually small, hence the gain of 8 before the low-pass.
        brown = 0.98f * brown + 0.02f * rng.Bipolar();
        phase += (38.0f + 6.0f * std::sin(kTau * 0.3f * t)) / s.rate;
        const float drone = std::sin(kTau * static_cast<float>(phase)) +
                            0.4f * std::sin(kTau * 2.0f * static_cast<float>(phase));
        // Opens over a second, holds, and closes with the hole between four and six seconds.
        const float env = SmoothStep(0.0f, 1.0f, t) * (1.0f - SmoothStep(4.0f, 6.0f, t));
        s.samples[i] =
            env * (0.7f * drone + 3.0f * low.Process(brown * 8.0f) + 0.5f * whoosh.Process(rng.Bipolar()));
    }
    Normalize(s.samples, 0.85f);
    FadeEdges(s, 0.01f, 0.3f);
    return s;
}

Sound WarshipGun() {
    Sound s(22050, 0.5f);
    Rng rng(34);
    Biquad crack, body;
    crack.SetBandpass(1800, 1.0f, s.rate);
    body.SetLowpass(400, 0.8f, s.rate);
    double phase = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = s.Time(i);
        // The pitch drops from 215 Hz towards 55 Hz within a fraction of a second, which gives the
        // shot its punch.
        phase += (160.0f * Decay(t, 0.05f) + 55.0f) / s.rate;
        const float n = rng.Bipolar();
        s.samples[i] = SmoothStep(0.0f, 0.001f, t) *
                       (1.2f * crack.Process(n) * Decay(t, 0.02f) + 1.0f * body.Process(n) * Decay(t, 0.08f) +
                        0.9f * std::sin(kTau * static_cast<float>(phase)) * Decay(t, 0.07f));
    }
    Room(s, 0.25f, 0.6f);
    Normalize(s.samples, 0.75f);
    FadeEdges(s, 0.0f, 0.08f);
    return s;
}

}  // namespace velmora::sounds
