#pragma once
// Objects that outlive the part of the scene they were loaded with. Levels are loaded as subtrees and
// destroyed as a whole; an object kept across loads moves to the scene root, so destroying its former
// ancestors leaves it alive, and it is remembered as kept so a later copy can tell it is not the first
// (one-per-process services).

namespace engine {

class SceneObject;

/// Marks `object` kept at once and moves it to the root of its scene (world placement kept) later in
/// the frame, after the updates and before the frame's destroys: it is usually called while its
/// level is being activated, when moving it would upset the walk over its siblings. An ancestor
/// destroyed in that same frame still takes it along. Calling it again changes nothing.
void DontDestroyOnLoad(SceneObject& object);
/// True while `object` lives and was kept with DontDestroyOnLoad.
bool IsKeptAcrossLoads(const SceneObject& object);

}  // namespace engine
