#pragma once
// The resource folder: templates, scenes, text, and the loaders other areas register.
#include "engine/assets/component_registry.h"
#include "engine/assets/json_file.h"
#include "engine/assets/resources.h"
