#pragma once

namespace engine {

/// Registers the physics component types with reflection (template fields and bindable methods) and
/// loads the project's physics settings. Call once at start-up, after the core types.
void RegisterPhysicsTypes();

}  // namespace engine
