#pragma once
// Everything the game sets for drawing in the world, in one include.

#include "platform/render/material.h"
#include "platform/render/particle_burst.h"
#include "platform/render/render_component.h"
#include "platform/render/shape_mesh.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/world_text.h"
