// A form body as the development server reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devserver/DevServer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    devserver::ParseFormBody(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
