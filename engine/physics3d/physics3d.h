#pragma once
// 3D physics on Bullet: bodies, colliders, joints, queries and contact callbacks.

#include "engine/physics3d/collider.h"
#include "engine/physics3d/joint.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"
