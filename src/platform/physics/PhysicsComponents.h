#pragma once
// Start-up of the physics layer.

namespace pepper {

/// Registers Rigidbody2D, BoxCollider2D, CircleCollider2D and PolygonCollider2D for content.
void RegisterPhysicsComponents();

/// Reads assets/project/layers.json (layer names and the collision matrix, through Layers::Load)
/// and assets/project/physics.json:
///   {"gravity": [0, -30], "velocityIterations": 8, "positionIterations": 3}
/// into the defaults every new physics world starts from (and the current one, if it exists).
/// Throws ContentError naming the file and place when either is bad.
void LoadPhysicsSettings();

}  // namespace pepper
