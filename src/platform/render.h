#pragma once
// Everything the game sets for drawing in the world, in one include.

#include "platform/material.h"
#include "platform/particle_burst.h"
#include "platform/render_component.h"
#include "platform/shape_mesh.h"
#include "platform/sprite_renderer.h"
#include "platform/trail_renderer.h"
#include "platform/world_text.h"
