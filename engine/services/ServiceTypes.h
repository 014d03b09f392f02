#pragma once
// Template registration of the service components (camera impulses, follow camera).

namespace engine {

void RegisterServiceTypes();

}  // namespace engine
