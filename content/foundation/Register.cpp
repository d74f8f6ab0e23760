/*
 * Passes the world on to the popup template registration, its single step.
 */
#include "content/foundation/Register.hpp"

#include "content/foundation/FoundationManagers.hpp"

namespace content::foundation {

void Register(platform::World& world) { RegisterPopupTemplates(world); }

}  // namespace content::foundation
