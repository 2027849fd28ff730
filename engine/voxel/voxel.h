#pragma once
// The planet's voxel volume: density field, sphere modifications, world generator, marching-cubes
// hull and the queries physics asks of it.
#include "engine/voxel/chunk_mesh.h"
#include "engine/voxel/density_source.h"
#include "engine/voxel/voxel_volume.h"
#include "engine/voxel/world_generator.h"
