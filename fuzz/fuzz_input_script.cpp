// An input script of the headless player.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/InputScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    platform::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
