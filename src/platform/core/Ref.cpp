/*
 * Gives each Object a lifeline and a unique id, marks that lifeline dead on destruction, and turns
 * use of an empty Ref into an exception that names the type.
 */
#include "platform/core/Ref.hpp"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

namespace platform {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<detail::Lifeline>()), id_(g_nextId.fetch_add(1)) {}

Object::~Object() { life_->alive = false; }

void Object::Renew() {
    ++life_->life;
    id_ = g_nextId.fetch_add(1);
}

namespace detail {
void ThrowEmptyRef(const char* typeName) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeName;
    // The result may be null after a failed demangle, which free accepts.
    std::free(readable);
    throw EmptyRefError("a Ref<" + name + "> was used while empty (destroyed, or from an earlier pooled life)");
}
}  // namespace detail

}  // namespace platform
