#pragma once
// Mixer levels are decibels: 0 dB is full level; at or below kSilenceDecibels a group is silent.

namespace velmora {

inline constexpr float kSilenceDecibels = -80.0f;
// Groups may boost a little, never enough to turn a quiet clip into a speaker-breaking one.
inline constexpr float kMaxDecibels = 20.0f;

// Linear gain for a level in dB. Not-a-number counts as silence, so a bad stored preference
// mutes instead of blasting.
[[nodiscard]] float DecibelsToGain(float decibels);

}  // namespace velmora
