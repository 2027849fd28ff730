#pragma once
// A kept reference to one tween: its id in the tween manager (engine/core/handle.h). Once the tween
// ends its slot may be reused, and the old handle no longer matches, so killing through it does
// nothing. A default handle is none.
#include "engine/core/handle.h"

namespace velmora {

struct TweenTag;
using TweenHandle = Handle<TweenTag>;

}  // namespace velmora
