#pragma once
// NoConnectionWindow: optional window that holds the game between levels while the device has been
// offline for longer than a tolerance: a dimmed screen with a card asking to connect. The game does
// not create one by itself; the debug menu and the --connection-window option do.

#include "engine/core/Component.h"

namespace kit {

class NoConnectionWindow : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override { return nullptr; }
    /// `torrelanceSeconds`: offline time accepted before the window shows.
    void ManualStart(int torrelanceSeconds);
    /// Counts offline time; `dt` unscaled seconds.
    void ManualUpdate(float dt);
    /// Shows the window while offline past the tolerance, until the connection returns.
    engine::Routine CoTryShow();
    bool Visible() const { return visible_; }
    /// The drawn window (shown exactly while Visible).
    engine::SceneObject* Panel() const { return panel_.Get(); }

    void Awake() override;
    void LateUpdate() override;
    float OfflineSeconds() const { return offlineSeconds_; }

  private:
    static bool Online();
    int tolerance_ = 0;
    float offlineSeconds_ = 0;
    bool visible_ = false;
    engine::Ref<engine::SceneObject> panel_;
};

}  // namespace kit
