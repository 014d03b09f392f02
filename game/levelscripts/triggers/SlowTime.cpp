#include "game/levelscripts/triggers/SlowTime.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Input.h"

namespace game {

namespace {
// Frame steps summed in float fall just short of the span (120 × 0.0016667 < 0.2).
constexpr float kClockSlack = 1e-5f;
}  // namespace

void SlowTime::Slow() {
    remaining_ = kSpan;
    engine::Time::SetTimeScale(kSlowScale);
}

void SlowTime::Update() {
    // The release frame itself ran at full speed: the span counts from the next frame.
    if (engine::Input::GetMouseButtonUp(0)) {
        Slow();
        return;
    }
    if (remaining_ <= 0) return;
    remaining_ -= engine::Time::DeltaTime();
    if (remaining_ <= kClockSlack) Restore();
}

void SlowTime::OnDisable() {
    // A level unloaded in the middle of the span must not leave the game slowed.
    if (remaining_ > 0) Restore();
}

void SlowTime::Restore() {
    remaining_ = 0;
    engine::Time::SetTimeScale(1);
}

void RegisterSlowTimeTypes() { engine::TypeBuilder<SlowTime>("SlowTime"); }

}  // namespace game
