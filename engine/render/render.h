#pragma once
// The render area's public face: the render server and its two backends, cameras,
// meshes and primitives, materials, frame items, particles and trails. No graphics library header
// comes through here.
#include "engine/render/camera.h"
#include "engine/render/frame.h"
#include "engine/render/gl_surface.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/text_metrics.h"
#include "engine/render/trail_buffer.h"
