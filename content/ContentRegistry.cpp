#include "content/ContentRegistry.hpp"

#include "platform/core/World.hpp"

namespace content {

void RegisterAll(platform::World& /*world*/) {}

}  // namespace content
