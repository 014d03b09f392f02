#pragma once
// AudioSystem: once per frame, after LateUpdate (in the render phase), moves the listener to the first
// enabled AudioListener and lets every AudioSource push its field changes and 3D position.

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;
    int Order() const override { return 50; }
    void Render() override;

    void Add(AudioSource& source);
    void AddListener(AudioListener& listener);

  private:
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace engine
