/*
 * Adds notes into two equally long layers and mixes them down. Pad and Bass write to pads_, while
 * Bell and Pluck write to rest_, which skips the low-pass and stays bright. Mix filters pads_ in
 * place, so it belongs once, after the last note.
 */
#include "score.h"

#include <algorithm>

namespace velmora::sounds {

Score::Score(int rate, float seconds, bool loop, std::uint64_t seed)
    : pads_(rate, seconds),
      rest_(rate, seconds),
      loop_(loop),
      rng_(seed),
      padWave_({1, 0.45f, 0.25f, 0.15f, 0.08f, 0.05f}) {}

template <class Voice>
void Score::Add(Sound& target, float start, float seconds, Voice voice) {
    // The voice gets the time since the note began, not the time in the score. Positions are
    // signed because a note may start before zero.
    const std::size_t n = target.samples.size();
    const auto first = static_cast<std::int64_t>(std::lround(start * target.rate));
    const auto length = static_cast<std::int64_t>(seconds * target.rate);
    for (std::int64_t k = 0; k < length; ++k) {
        std::int64_t at = first + k;
        if (loop_) {
            // The remainder of a negative number is negative in C++, so n is added and the
            // remainder taken again. With n = 100, position -3 becomes 97. A looping score needs
            // at least one sample.
            at = ((at % static_cast<std::int64_t>(n)) + static_cast<std::int64_t>(n)) %
                 static_cast<std::int64_t>(n);
        } else if (at < 0 || at >= static_cast<std::int64_t>(n)) {
            continue;
        }
        target.samples[static_cast<std::size_t>(at)] += voice(static_cast<float>(k) / target.rate);
    }
}

void Score::Pad(float start, float length, float midi, float amp, float attack, float release, float glide) {
    // Three slightly detuned copies beat slowly against each other: the pad's movement.
    const float detune[3] = {0.996f, 1.0f, 1.0035f};
    // Random starting phases keep the three copies from lining up at every note's start.
    double phase[3] = {rng_.Uniform(), rng_.Uniform(), rng_.Uniform()};
    const int rate = pads_.rate;
    // Phases are captured by reference so that they carry on from sample to sample. Add finishes
    // with the voice before this function returns, so the reference stays valid.
    Add(pads_, start, length + release, [&, midi](float t) {
        // The bend stops growing at the note's length, so the release holds the final pitch.
        const float hz = MidiToHz(midi + glide * std::min(t / length, 1.0f));
        float v = 0;
        for (int i = 0; i < 3; ++i) {
            phase[i] += hz * detune[i] / rate;
            v += padWave_.At(phase[i]);
        }
        const float env = SmoothStep(0, attack, t) * (1 - SmoothStep(length, length + release, t));
        return amp * env * v / 3;
    });
}

void Score::Bell(float start, float midi, float amp, float ring) {
    const float hz = MidiToHz(midi);
    // The upper partials, at 2.76 and 5.4 times the pitch, are not whole multiples, which gives
    // the metallic colour. They die sooner than the fundamental.
    Add(rest_, start, ring * 5, [=](float t) {
        const float env = SmoothStep(0, 0.004f, t) * Decay(t, ring);
        return amp * env *
               (std::sin(kTau * hz * t) + 0.25f * std::sin(kTau * hz * 2.76f * t) * Decay(t, ring * 0.4f) +
                0.08f * std::sin(kTau * hz * 5.4f * t) * Decay(t, ring * 0.2f));
    });
}

void Score::Pluck(float start, float midi, float amp, float decay) {
    const float hz = MidiToHz(midi);
    Add(rest_, start, decay * 6, [=](float t) {
        const float env = SmoothStep(0, 0.003f, t) * Decay(t, decay);
        return amp * env *
               (std::sin(kTau * hz * t) + 0.3f * std::sin(kTau * 2 * hz * t) * Decay(t, decay * 0.5f));
    });
}

void Score::Bass(float start, float length, float midi, float amp) {
    const float hz = MidiToHz(midi);
    // The two extra seconds hold the release; a shorter span would cut the note off while it still
    // sounds.
    Add(pads_, start, length + 2.0f, [=](float t) {
        const float env = SmoothStep(0, 1.0f, t) * (1 - SmoothStep(length, length + 2.0f, t));
        return amp * env * (std::sin(kTau * hz * t) + 0.15f * std::sin(kTau * 2 * hz * t));
    });
}

Sound Score::Mix(const MixDef& def) {
    const int rate = pads_.rate;
    const double n = static_cast<double>(pads_.samples.size());
    Biquad filter;
    const auto sweep = [&](float x, std::size_t i) {
        if (i % 32 == 0) {
            // The cutoff starts at cutoffLow and peaks halfway through a cycle. A whole number of
            // cycles brings it back to cutoffLow at the end, so a loop has no jump in tone.
            const double cycle = std::cos(kTau * def.sweepCycles * static_cast<double>(i) / n);
            const float cutoff =
                def.cutoffLow + (def.cutoffHigh - def.cutoffLow) * static_cast<float>(0.5 - 0.5 * cycle);
            filter.SetLowpass(cutoff, 0.7f, rate);
        }
        return filter.Process(x);
    };
    if (loop_) {
        ProcessLooped(pads_.samples, sweep);
    } else {
        for (std::size_t i = 0; i < pads_.samples.size(); ++i) pads_.samples[i] = sweep(pads_.samples[i], i);
    }
    Sound out = pads_;
    for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] += rest_.samples[i];
    Reverb reverb(rate, def.reverbDecay, 0.35f);
    const auto wet = [&](float x, std::size_t) { return 0.75f * x + def.reverbWet * reverb.Process(x); };
    if (loop_) {
        ProcessLooped(out.samples, wet);
    } else {
        for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = wet(out.samples[i], i);
    }
    // Levels are set last because overlapping notes and the reverb add up to an unpredictable
    // peak.
    Normalize(out.samples, def.peak);
    return out;
}

}  // namespace velmora::sounds
