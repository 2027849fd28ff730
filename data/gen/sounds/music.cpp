/*
 * Composes four pieces by placing notes on a Score and mixing it down. Pitches are MIDI note
 * numbers and times are seconds. The two ambient pieces use a looping score, so they may start
 * notes before zero and let tails run past the end. The two stingers do not loop; whatever passes
 * their four seconds is dropped, and a closing fade hides the cut.
 */
#include "music.h"

#include <vector>

#include "score.h"

namespace velmora::sounds {
namespace {

constexpr int kMusicRate = 22050;

struct Chord {
    float bass;
    std::vector<float> tones;
};

// Sparse bells on chord tones two octaves up, at most one a second: stars, not a melody.
void Shimmer(Score& score, Rng& rng, const Chord& chord, float start, float seconds, float amp) {
    // An eight-second chord has eight slots, at 0.5 to 7.5 s, and fills about 3.6 of them on
    // average. The 0.2 s jitter keeps every bell inside its own chord.
    for (float t = start + 0.5f; t < start + seconds; t += 1.0f) {
        if (rng.Uniform() < 0.45f) {
            // Truncation turns a fraction into an index: 0.7 of five tones is 3.5, so tone 3. This
            // relies on Uniform staying below 1.
            const auto pick =
                static_cast<std::size_t>(rng.Uniform() * static_cast<float>(chord.tones.size()));
            score.Bell(t + rng.Range(-0.2f, 0.2f), chord.tones[pick] + 24, amp * rng.Range(0.6f, 1.0f), 1.4f);
        }
    }
}

}  // namespace

Sound HomeMusic() {
    // D major, four slow chords of eight seconds: Dmaj9, Bm11, Gmaj7, A6sus2.
    const std::vector<Chord> chords = {
        {38, {50, 57, 61, 64, 66}},
        {35, {47, 54, 57, 62, 64}},
        {31, {43, 50, 54, 59, 62, 69}},
        {33, {45, 52, 59, 61, 66}},
    };
    constexpr float kChord = 8.0f;
    // The length is fixed at four chords. A fifth table entry would wrap round and sound over the
    // first.
    Score score(kMusicRate, kChord * 4, /*loop=*/true, 21);
    Rng rng(22);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const float start = static_cast<float>(c) * kChord;
        for (float tone : chords[c].tones) {
            // Notes start up to half a second early and release for three seconds, so each chord
            // fades out while the next fades in. The first chord's early start wraps to the end of
            // the loop.
            score.Pad(start - 0.5f + rng.Range(0, 0.3f), kChord, tone, 0.16f, 2.5f, 3.0f);
        }
        score.Bass(start - 0.5f, kChord, chords[c].bass, 0.22f);
        Shimmer(score, rng, chords[c], start, kChord, 0.05f);
    }
    return score.Mix(MixDef{.reverbWet = 0.7f, .reverbDecay = 0.87f, .cutoffLow = 800, .cutoffHigh = 2400});
}

Sound GameplayMusic() {
    // A minor, a little more motion: Am9, Fmaj7#11, Cmaj7, Em9 under a soft plucked arpeggio at
    // 90 beats a minute (twelve beats a chord).
    const std::vector<Chord> chords = {
        {33, {45, 52, 55, 59, 60}},
        {29, {41, 48, 52, 57, 59}},
        {36, {48, 55, 59, 64}},
        {28, {40, 55, 59, 62, 66}},
    };
    constexpr float kBeat = 60.0f / 90.0f;
    constexpr float kChord = kBeat * 12;
    Score score(kMusicRate, kChord * 4, /*loop=*/true, 31);
    Rng rng(32);
    const int pattern[] = {0, 2, 1, 3, 2, 4, 3, 1};
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const Chord& chord = chords[c];
        const float start = static_cast<float>(c) * kChord;
        for (float tone : chord.tones) {
            score.Pad(start - 0.4f + rng.Range(0, 0.2f), kChord, tone, 0.13f, 2.0f, 2.5f);
        }
        score.Bass(start - 0.3f, kChord, chord.bass, 0.2f);
        for (int step = 0; step < 24; ++step) {
            // The pattern reaches index 4, but the third chord has only four tones, so the
            // remainder brings 4 back to its tone 0.
            const std::size_t tone = static_cast<std::size_t>(pattern[step % 8]) % chord.tones.size();
            const float accent = step % 2 == 0 ? 1.0f : 0.7f;
            // Steps are half a beat, a third of a second, so 24 of them fill the twelve-beat
            // chord.
            score.Pluck(start + static_cast<float>(step) * kBeat / 2, chord.tones[tone] + 12, 0.07f * accent);
        }
        Shimmer(score, rng, chord, start, kChord, 0.04f);
    }
    return score.Mix(MixDef{
        .reverbWet = 0.65f, .reverbDecay = 0.85f, .cutoffLow = 700, .cutoffHigh = 2000, .sweepCycles = 2});
}

Sound WinStinger() {
    Score score(kMusicRate, 4.0f, /*loop=*/false, 41);
    const float arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        score.Bell(0.05f + 0.12f * static_cast<float>(i), arpeggio[i], 0.22f, 0.9f);
    }
    for (float tone : {60.0f, 64.0f, 67.0f, 71.0f, 74.0f}) {
        score.Pad(0.35f, 2.0f, tone, 0.16f, 0.3f, 1.4f);
    }
    score.Bass(0.35f, 1.8f, 36, 0.25f);
    score.Bell(0.6f, 88, 0.08f, 1.5f);
    // Equal cutoffs turn the sweep into a fixed low-pass.
    Sound out = score.Mix(MixDef{.reverbWet = 0.6f, .cutoffLow = 2500, .cutoffHigh = 2500, .peak = 0.8f});
    FadeEdges(out, 0, 0.3f);
    return out;
}

Sound LoseStinger() {
    Score score(kMusicRate, 4.0f, /*loop=*/false, 51);
    const float fall[] = {76, 74, 72, 69};
    for (int i = 0; i < 4; ++i) {
        score.Pluck(0.05f + 0.28f * static_cast<float>(i), fall[i], 0.25f, 0.5f);
    }
    for (float tone : {57.0f, 60.0f, 64.0f}) {
        score.Pad(1.0f, 1.8f, tone, 0.18f, 0.4f, 1.2f, -1.0f);  // sinks a semitone as it fades
    }
    score.Bass(1.0f, 1.6f, 33, 0.25f);
    Sound out = score.Mix(MixDef{.reverbWet = 0.55f, .cutoffLow = 1200, .cutoffHigh = 1200, .peak = 0.75f});
    // The bass note would last until 4.6 s and is cut at four, so the end is faded to avoid a
    // click.
    FadeEdges(out, 0, 0.3f);
    return out;
}

}  // namespace velmora::sounds
