/*
 * Keeps a hand picture on the pointer and animates presses on it. Enabling the component reads the
 * settings, then builds or adopts a canvas with two children, the cursor and a centre mark; Update
 * does nothing until that has succeeded. Each frame Update places the cursor, compares the button
 * and the C key with their state in the previous frame, and starts coroutines on the edges. Those
 * coroutines swap the picture after optional delays and grow the tap ring, while showing, hiding
 * and fading stay in Update. The coroutines and Update share the settings, and the two picture
 * coroutines also share a flag that says a delayed press is still waiting.
 */
#include "tools/Cursor.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace tools::Cinema {
namespace {

constexpr const char* kSettingPath = "Settings/CursorSetting.json";

// An empty return means success. A JSON null is accepted and means no picture, while a path that
// does not load is an error, so a mistyped name is reported instead of quietly leaving the picture
// out.
std::string ReadSprite(const nlohmann::json& v, std::shared_ptr<const engine::Sprite>& out) {
    if (v.is_null()) {
        out = nullptr;
        return {};
    }
    if (!v.is_string()) return "expected a sprite path";
    out = engine::Resources::TryLoad<engine::Sprite>(v.get<std::string>());
    if (!out) return "no sprite '" + v.get<std::string>() + "'";
    return {};
}

}  // namespace

std::string SettingData::FromJson(const std::string& text, SettingData& out) {
    // The last argument turns off exceptions: malformed text gives a discarded value, which the
    // next line turns into an error text.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "expected a JSON object";
    // Members are gathered in a local copy, so an error halfway through leaves the caller's data
    // untouched. Members absent from the JSON keep the defaults of the struct.
    SettingData s;
    for (auto& item : j.items()) {
        // Named, not a structured binding: the browser build's compiler cannot capture those in lambdas.
        const std::string key = item.key();
        auto& v = item.value();
        std::string e;
        auto number = [&](float& f) {
            if (!v.is_number()) return std::string("expected a number");
            f = v.get<float>();
            return std::string();
        };
        auto flag = [&](bool& b) {
            if (!v.is_boolean()) return std::string("expected true or false");
            b = v.get<bool>();
            return std::string();
        };
        // Fills n consecutive floats from dst, which is how the glm vectors below are read: the
        // address of x with 2 or 4 as the length. An array of any other length is refused.
        auto vec = [&](float* dst, size_t n) {
            if (!v.is_array() || v.size() != n) return "expected " + std::to_string(n) + " numbers";
            for (size_t k = 0; k < n; ++k) {
                if (!v[k].is_number()) return "expected " + std::to_string(n) + " numbers";
                dst[k] = v[k].get<float>();
            }
            return std::string();
        };
        if (key == "normalHand")
            e = ReadSprite(v, s.normalHand);
        else if (key == "tapedHand")
            e = ReadSprite(v, s.tapedHand);
        else if (key == "tapedEffect")
            e = ReadSprite(v, s.tapedEffect);
        else if (key == "DisplayType") {
            // Only whole numbers pass: 2 is accepted, 2.0 is a floating-point value in JSON terms
            // and is refused.
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 4)
                e = "expected 0 to 4";
            else
                s.DisplayType = v.get<int>();
        } else if (key == "smooth")
            e = number(s.smooth);
        else if (key == "scale")
            e = number(s.scale);
        else if (key == "angle")
            e = number(s.angle);
        else if (key == "flip")
            e = flag(s.flip);
        else if (key == "centerAdjustment")
            e = flag(s.centerAdjustment);
        else if (key == "center")
            e = vec(&s.center.x, 2);
        else if (key == "fadeInSpeed")
            e = number(s.fadeInSpeed);
        else if (key == "fadeOutSpeed")
            e = number(s.fadeOutSpeed);
        else if (key == "delayInSpeed")
            e = number(s.delayInSpeed);
        else if (key == "delayOutSpeed")
            e = number(s.delayOutSpeed);
        else if (key == "backToCenter")
            e = flag(s.backToCenter);
        else if (key == "tapedEffectColor")
            e = vec(&s.tapedEffectColor.x, 4);
        else if (key == "effectSpeed")
            e = number(s.effectSpeed);
        else
            e = "unknown member";
        // The first bad member ends the reading, and its key goes in front of the text, as in
        // "scale: expected a number".
        if (!e.empty()) return key + ": " + e;
    }
    out = std::move(s);
    return {};
}

std::optional<SettingData> SettingData::Load() {
    // A missing asset returns none without a log entry here; only text that fails to parse is
    // logged below.
    std::optional<std::string> text = engine::Resources::ReadText(kSettingPath);
    if (!text) return std::nullopt;
    SettingData data;
    std::string error = FromJson(*text, data);
    if (!error.empty()) {
        engine::Log::Error(std::string("Cursor: ") + kSettingPath + " is unreadable (" + error +
                           "); the cursor stays off. Fix the member named");
        return std::nullopt;
    }
    return data;
}

void ImageExt::SetAlpha(engine::Image& image, float alpha) { image.color.a = alpha; }

void Cursor::OnEnable() { SetUp(); }

void Cursor::SetUp() {
    // Settings given by SetSettings win over the asset. They are copied, so they still apply when
    // the component is enabled again.
    _settingData = override_ ? override_ : SettingData::Load();
    if (!_settingData) return;
    engine::Transform& self = GetTransform();
    // A canvas with two or more children is adopted rather than built again, so a second enable
    // does not add a second cursor. The children are told apart by position alone: 0 is the
    // cursor, 1 the centre mark. The branch below must create them in that order.
    if (GetComponent<engine::Canvas>() && self.ChildCount() >= 2) {
        _cursorObject = &self.GetChild(0)->Object();
        _centerObject = &self.GetChild(1)->Object();
    } else {
        auto* canvas = Object().AddComponent<engine::Canvas>();
        canvas->sortingOrder = 1000;
        auto* scaler = Object().AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaleMode::ConstantPixelSize;  // canvas units are pixels
        engine::SceneObject* cursor = GetScene().CreateObject("Cusor", &self);
        auto* rect = cursor->AddComponent<engine::RectTransform>();
        // Both anchors sit at the parent's origin corner, so with pixel units the anchored
        // position can be set straight from the pointer's pixels, as Update does.
        rect->anchorMin = rect->anchorMax = glm::vec2(0);
        // The picture lies under the pointer all the time; as a raycast target it would take the
        // clicks meant for the UI beneath it.
        cursor->AddComponent<engine::Image>()->raycastTarget = false;
        engine::SceneObject* centre = GetScene().CreateObject("CenterImage", &self);
        auto* centreRect = centre->AddComponent<engine::RectTransform>();
        centreRect->anchorMin = centreRect->anchorMax = glm::vec2(0.5f);
        auto* centreImage = centre->AddComponent<engine::Image>();
        centreImage->sprite = engine::Resources::TryLoad<engine::Sprite>("Sprites/CenterCircle");
        centreImage->color = {1, 0, 0, 1};
        centreImage->raycastTarget = false;
        centre->GetTransform().SetLocalScale(glm::vec3(0.1f));
        _cursorObject = cursor;
        _centerObject = centre;
    }
    _cursorImage = _cursorObject->GetComponent<engine::Image>();
    _rectTransform = _cursorObject->GetComponent<engine::RectTransform>();
    if (_cursorImage) {
        if (_settingData->normalHand) {
            _cursorImage->sprite = _settingData->normalHand;
            _cursorImage->SetNativeSize();
        } else {
            engine::Log::Error("Cursor: the setting data has no normalHand sprite; the cursor is not drawn");
        }
    }
    // Update dereferences the rect without a check, so it relies on this flag. A missing
    // normalHand does not clear it.
    _initialized = _cursorImage && _rectTransform;
}

// Types 2 and 4 never get here: Update shows and fades those itself.
bool Cursor::Visible(bool pressed, bool keyHeld) const {
    switch (_settingData->DisplayType) {
        case 1:
            return pressed;
        case 3:
            return keyHeld;
        default:
            return true;
    }
}

void Cursor::ShowPicture(const std::shared_ptr<const engine::Sprite>& sprite) {
    // A null sprite leaves the present picture in place.
    if (_cursorImage && sprite) _cursorImage->sprite = sprite;
}

engine::Routine Cursor::CoChangePicture(bool pressed) {
    const SettingData& s = *_settingData;
    if (pressed) {
        if (s.delayInSpeed > 0) {
            _changing = true;
            co_yield engine::WaitForSeconds{s.delayInSpeed};
            _changing = false;
        }
        ShowPicture(s.tapedHand);
    } else {
        // A release during the press delay waits that delay too, so the pressed picture still
        // comes first. With delayInSpeed 0.2 and a release 0.1 s after the press, the pressed
        // picture shows at about 0.2 s and the normal one at about 0.3 s. Without this wait the
        // normal picture would come at 0.1 s and the pressed one would then stay.
        if (_changing) co_yield engine::WaitForSeconds{s.delayInSpeed};
        if (s.delayOutSpeed > 0) co_yield engine::WaitForSeconds{s.delayOutSpeed};
        ShowPicture(s.normalHand);
    }
}

// One ring object is kept and reused: each tap puts it back under the cursor, resets it to scale 0
// and grows it again.
engine::Routine Cursor::CoTapRing() {
    const SettingData& s = *_settingData;
    engine::SceneObject* ring = _tappedEffectObject.Get();
    if (!ring) {
        ring = GetScene().CreateObject("TappedEffect", &_cursorObject->GetTransform());
        auto* rect = ring->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
        ring->AddComponent<engine::Image>()->raycastTarget = false;
        _tappedEffectObject = ring;
    } else {
        ring->GetTransform().SetParent(&_cursorObject->GetTransform(), false);
    }
    auto* image = ring->GetComponent<engine::Image>();
    image->sprite = s.tapedEffect;
    image->color = s.tapedEffectColor;
    image->SetNativeSize();
    ring->GetComponent<engine::RectTransform>()->anchoredPosition = glm::vec2(0);
    ring->GetTransform().SetLocalPosition(glm::vec3(0));
    ring->GetTransform().SetLocalScale(glm::vec3(0));
    ring->SetActive(true);
    co_yield nullptr;
    // Left where the tap happened while the cursor moves on.
    ring->GetTransform().SetParent(&GetTransform(), true);
    // Growth is per frame, not per second: with effectSpeed 1 the scale rises by 0.1 a frame and
    // reaches 2 after about 20 frames.
    while (ring && ring->GetTransform().LocalScale().x < 2) {
        ring->GetTransform().SetLocalScale(ring->GetTransform().LocalScale() +
                                           glm::vec3(s.effectSpeed * 0.1f));
        co_yield nullptr;
        // Fetched again after the wait, since the ring may have been destroyed meanwhile; the loop
        // then ends.
        ring = _tappedEffectObject.Get();
    }
    if (ring) ring->SetActive(false);
}

void Cursor::Update() {
    if (!_initialized || !_settingData) return;
    const SettingData& s = *_settingData;
    engine::Transform& cursor = _cursorObject->GetTransform();
    cursor.SetLocalEulerAngles({0, 0, s.angle});
    // The pivot is the point of the picture that sits on the pointer, for example a fingertip
    // instead of the middle.
    _rectTransform->pivot = s.center;
    cursor.SetLocalScale({s.flip ? -s.scale : s.scale, s.scale, s.scale});

    glm::vec2 pointer = glm::vec2(engine::Input::MousePosition());
    int w = engine::App::ScreenWidth(), h = engine::App::ScreenHeight();
    bool outside = pointer.x < 0 || pointer.y < 0 || pointer.x > w || pointer.y > h;
    // Stays empty when the pointer is outside the screen and backToCenter is off; the hand then
    // rests where it was.
    std::optional<glm::vec2> target;
    if (!outside)
        target = pointer;
    else if (s.backToCenter)
        target = glm::vec2(w, h) * 0.5f;
    if (target) {
        glm::vec2& position = _rectTransform->anchoredPosition;
        // With smooth 0.25 and 100 pixels to go, the hand moves 25 pixels, then 18.75, and so on.
        // The clamp prevents overshooting the target.
        position += (*target - position) * std::clamp(s.smooth, 0.0f, 1.0f);
    }

    bool pressed = engine::Input::GetMouseButton(0);
    bool key = engine::Input::GetKey('c');
    bool pressEdge = pressed && !wasPressed_, releaseEdge = !pressed && wasPressed_;
    bool keyDown = key && !wasKey_, keyUp = !key && wasKey_;
    // Without a pressed picture the ring is not played either, even if tapedEffect is set.
    if (pressEdge && s.tapedHand) {
        StartCoroutine(CoChangePicture(true));
        if (s.tapedEffect) StartCoroutine(CoTapRing());
    }
    if (releaseEdge) StartCoroutine(CoChangePicture(false));

    if (s.DisplayType == 2 || s.DisplayType == 4) {
        bool on = s.DisplayType == 2 ? pressEdge : keyDown;
        bool off = s.DisplayType == 2 ? releaseEdge : keyUp;
        if (on) {
            _cursorObject->SetActive(true);
            // The fades start slightly out of range and end once past the other limit; the clamp
            // below keeps the drawn alpha valid. At fadeInSpeed 10, going from -0.1 to above 1
            // takes about 0.11 s. A new press or key edge restarts from here, whatever alpha the
            // previous fade had reached.
            _alpha = -0.1f;
            fade_ = 1;
        } else if (off) {
            _alpha = 1.1f;
            fade_ = -1;
        }
        float dt = engine::Time::DeltaTime();
        if (fade_ > 0) {
            _alpha += dt * s.fadeInSpeed;
            if (_alpha > 1) fade_ = 0;
        } else if (fade_ < 0) {
            _alpha -= dt * s.fadeOutSpeed;
            if (_alpha < 0) fade_ = 0;
        }
        if (_cursorImage) ImageExt::SetAlpha(*_cursorImage, std::clamp(_alpha, 0.0f, 1.0f));
    } else {
        _alpha = 1;
        _cursorObject->SetActive(Visible(pressed, key));
        if (_cursorImage) ImageExt::SetAlpha(*_cursorImage, 1);
    }
    if (_centerObject) _centerObject->SetActive(s.centerAdjustment);
    // Stored last, because the edges above need the state of the previous frame.
    wasPressed_ = pressed;
    wasKey_ = key;
}

}  // namespace tools::Cinema
