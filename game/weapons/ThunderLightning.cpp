/*
 * Keeps one series at a time: starting another stops the old coroutine, and each series draws a
 * bolt before every wait.
 */
#include "game/weapons/ThunderLightning.h"

namespace velmora {

void ThunderLightning::ActiveLightningInTime(float _time, Vector3 _start, Vector3 _end) {
    // The handle holds only the newest series, so an older one could no longer be stopped.
    if (corouActiveLightning) StopCoroutine(corouActiveLightning);
    corouActiveLightning = StartCoroutine(ieActiveLightning(_time, _start, _end));
}

Routine ThunderLightning::ieActiveLightning(float _time, Vector3 _start, Vector3 _end) {
    // Compared as floats: 0.2 / 0.03 = 6.67 gives bolts 0 to 6, 0.03 / 0.03 = 1 gives bolt 0 alone.
    for (int i = 0; static_cast<float>(i) < _time / kBoltInterval; ++i) {
        CreateBolt(_start, _end);
        co_await WaitForSeconds{kBoltInterval};
    }
}

}  // namespace velmora
