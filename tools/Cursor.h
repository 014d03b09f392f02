#pragma once
// Cinema::Cursor: a finger picture that follows the pointer on top of everything, for screen
// recordings: it changes picture while pressed, plays a growing ring where the screen is tapped and
// can fade in and out. Its look comes from the settings asset "Settings/CursorSetting" (SettingData).
// ImageExt holds the picture helpers.

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine

namespace tools::Cinema {

struct SettingData {
    std::shared_ptr<const engine::Sprite> normalHand, tapedHand;
    /// 0 always shown; 1 while the pointer is held; 2 fades in on press and out on release; 3 while
    /// the C key is held; 4 fades in and out with the C key.
    int DisplayType = 0;
    /// Share of the remaining distance covered per frame, clamped to [0, 1].
    float smooth = 1;
    float scale = 1;
    float angle = 0;  // degrees
    bool flip = false;
    bool centerAdjustment = false;
    glm::vec2 center{0.5f, 0.5f};
    float fadeInSpeed = 10, fadeOutSpeed = 10;  // alpha per second
    float delayInSpeed = 0, delayOutSpeed = 0;  // seconds
    bool backToCenter = false;
    std::shared_ptr<const engine::Sprite> tapedEffect;
    glm::vec4 tapedEffectColor{1, 1, 1, 1};
    float effectSpeed = 1;

    /// Reads the JSON form (members named as the fields; pictures by resource path). An error text
    /// naming the member, empty on success.
    static std::string FromJson(const std::string& text, SettingData& out);
    /// The asset "Settings/CursorSetting", or none when it is missing or unreadable (logged).
    static std::optional<SettingData> Load();
};

struct ImageExt {
    /// Keeps the picture's colour and replaces its alpha.
    static void SetAlpha(engine::Image& image, float alpha);
};

class Cursor : public engine::Typed<Cursor, engine::Component> {
  public:
    /// Uses `settings` instead of the asset (tests, tools). Call before the component is enabled.
    void SetSettings(SettingData settings) { override_ = std::move(settings); }

    void OnEnable() override;
    void Update() override;

    engine::SceneObject* CursorObject() const { return _cursorObject.Get(); }
    engine::SceneObject* CenterObject() const { return _centerObject.Get(); }
    engine::SceneObject* TappedEffectObject() const { return _tappedEffectObject.Get(); }
    float Alpha() const { return _alpha; }
    bool Initialized() const { return _initialized; }

  private:
    void SetUp();
    bool Visible(bool pressed, bool keyHeld) const;
    engine::Routine CoChangePicture(bool pressed);
    engine::Routine CoTapRing();
    void ShowPicture(const std::shared_ptr<const engine::Sprite>& sprite);

    engine::Ref<engine::SceneObject> _cursorObject, _centerObject, _tappedEffectObject;
    engine::Ref<engine::Image> _cursorImage;
    std::optional<SettingData> _settingData, override_;
    engine::Ref<engine::RectTransform> _rectTransform;
    bool _initialized = false;
    float _alpha = 1;
    bool _changing = false;
    int fade_ = 0;  // +1 fading in, -1 fading out
    bool wasPressed_ = false, wasKey_ = false;
};

}  // namespace tools::Cinema
