#include "platform/core/Ref.hpp"

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<detail::Lifeline>()), id_(g_nextId.fetch_add(1)) {}

Object::~Object() { life_->alive = false; }

}  // namespace platform
