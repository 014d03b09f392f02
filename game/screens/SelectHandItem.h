#pragma once
// SelectHandItem: one hand of the selection overlay. It draws nothing itself (an invisible click
// area over the item); its children show the hand's picture, the lock label with the level that
// unlocks it, or the button that unlocks it by a rewarded advertisement.

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/core/HandMaster.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SelectHandWindow;

class SelectHandItem : public engine::Typed<SelectHandItem, engine::Graphic> {
  public:
    static constexpr glm::vec4 kBright{1, 1, 1, 1};
    static constexpr glm::vec4 kDark{0.3f, 0.3f, 0.3f, 1};
    static constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1};

    engine::Ref<engine::Image> getButtonImage;
    engine::Ref<engine::SceneObject> unlockLevelObject;
    engine::Ref<engine::Text> unlockLevelText;
    engine::Ref<engine::Image> handImage;
    /// Optional: shown while this hand is the one in use.
    engine::Ref<engine::SceneObject> equippedMark;
    HandMaster handMaster;
    engine::Ref<SelectHandWindow> window;
    /// The hand can be obtained by a rewarded advertisement now.
    bool skipped = false;

    /// Sets the item up for one hand of the table.
    void Initialize(SelectHandWindow& window, const HandMaster& hand);
    /// Click on the item: equips the hand when it is owned.
    void OnSelected();
    /// Click on the get button: plays a rewarded advertisement and, on its reward, unlocks and equips.
    void OnGetButtonClicked();
    /// Greys the get button while no rewarded advertisement is ready.
    void UpdateGetButtonColor();

    void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }
    void SetVerticesDirty() override {}
    void Update() override;

  private:
    engine::Routine CoUnlock();
    bool Owned() const;
};

}  // namespace game
