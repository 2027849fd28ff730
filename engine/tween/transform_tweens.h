#pragma once
// Tweens on scene transforms. Each is tied to its transform, so KillTweens(transform) finds it,
// and ends silently once the transform's object is destroyed. Hiding the object does not stop it.
#include <vector>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace velmora {

// World and local position.
TweenHandle DOMove(TweenManager& tweens, Transform& transform, Vector3 end, TweenDef def = {});
TweenHandle DOLocalMove(TweenManager& tweens, Transform& transform, Vector3 end, TweenDef def = {});
// Local scale.
TweenHandle DOScale(TweenManager& tweens, Transform& transform, Vector3 end, TweenDef def = {});
// World or local rotation slerped to a quaternion.
TweenHandle DORotateQuaternion(TweenManager& tweens, Transform& transform, Quaternion end, TweenDef def = {});
TweenHandle DOLocalRotateQuaternion(TweenManager& tweens, Transform& transform, Quaternion end,
                                    TweenDef def = {});
// World or local rotation towards (or, in the add modes, by) Euler angles.
TweenHandle DORotate(TweenManager& tweens, Transform& transform, Vector3 euler,
                     RotateMode mode = RotateMode::ShortestPath, TweenDef def = {});
TweenHandle DOLocalRotate(TweenManager& tweens, Transform& transform, Vector3 euler,
                          RotateMode mode = RotateMode::ShortestPath, TweenDef def = {});
// World position along a Catmull-Rom path from where the transform is through the waypoints. When
// orientToPath is set and the path leaves its rotation accessors empty, the world rotation is turned.
TweenHandle DOPath(TweenManager& tweens, Transform& transform, std::vector<Vector3> waypoints,
                   PathDef path = {}, TweenDef def = {});

// Stops every tween on the transform where it is, without completing them. Returns how many.
int KillTweens(TweenManager& tweens, const Transform& transform);

}  // namespace velmora
