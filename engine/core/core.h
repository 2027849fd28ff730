#pragma once
// The engine core in one include: scene objects, transforms, components and behaviours, timed
// routines, the world and its frame loop, time, random, log and field reflection.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
