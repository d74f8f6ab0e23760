// A level scene file: parsed, then checked as the room builder checks it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/battle/LevelData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto level = content::battle::ParseLevel(text, nullptr)) content::battle::CheckLevel(*level);
    return 0;
}
