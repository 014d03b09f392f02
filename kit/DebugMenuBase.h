#pragma once
// DebugMenuBase: the hidden debug menu's contract with the system service.

#include "engine/core/Component.h"

namespace kit {

class SystemService;

class DebugMenuBase : public engine::Component {
  public:
    /// Once, after the menu was created.
    virtual void ManualStart(SystemService& systemService) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
};

}  // namespace kit
