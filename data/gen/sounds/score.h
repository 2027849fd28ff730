#pragma once
// Notes laid on a timeline and mixed into one sound. A looping score wraps every note's tail
// round to its start, so nothing is cut at the loop point.
#include <cstdint>

#include "synth.h"

namespace velmora::sounds {

struct MixDef {
    float reverbWet = 0.6f;
    float reverbDecay = 0.86f;
    // The pads' low-pass cutoff swings between these, once per `sweepCycles` over the length.
    float cutoffLow = 900.0f;
    float cutoffHigh = 2600.0f;
    int sweepCycles = 1;
    float peak = 0.7f;
};

class Score {
  public:
    Score(int rate, float seconds, bool loop, std::uint64_t seed);

    // A soft, slowly breathing chord tone; `glide` bends it by that many semitones over its length.
    void Pad(float start, float length, float midi, float amp, float attack, float release, float glide = 0);
    // A bell-like partial cluster with a long ring: the shimmer above the pads.
    void Bell(float start, float midi, float amp, float ring = 1.2f);
    // A short plucked tone for arpeggios.
    void Pluck(float start, float midi, float amp, float decay = 0.35f);
    // A plain sine under the chord.
    void Bass(float start, float length, float midi, float amp);

    // Pads and bass go through the sweeping low-pass, then everything through the reverb.
    [[nodiscard]] Sound Mix(const MixDef& def);

  private:
    template <class Voice>
    void Add(Sound& target, float start, float seconds, Voice voice);

    Sound pads_;
    Sound rest_;
    bool loop_;
    Rng rng_;
    Wavetable padWave_;
};

}  // namespace velmora::sounds
