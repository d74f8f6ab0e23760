// An animation controller file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/anim/AnimatorController.hpp"

// Hands the raw input to the controller parser and drops the result: only a crash or sanitizer
// report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::AnimatorController::Parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
    return 0;
}
