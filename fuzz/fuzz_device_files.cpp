// The device files: the run in progress, the lobby's file, the settings and the app's file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "progress/SaveRecordJson.hpp"

namespace {
template <typename T>
void Read(std::string_view text) {
    T record{};
    if (platform::FromJsonText(text, record)) platform::ToJsonText(record);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: Read<qm::SaveLocalData_Battle>(text); break;
        case 1: Read<qm::SaveLocalData_Etc>(text); break;
        case 2: Read<qm::SaveLocalData_Settings>(text); break;
        default: Read<qm::SaveLocalData_AppData>(text); break;
    }
    return 0;
}
