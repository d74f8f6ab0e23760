// The device files: the run in progress, the lobby's file, the settings and the app's file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzRecord.hpp"

using fuzzing::ReadRecord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: ReadRecord<qm::SaveLocalData_Battle>(text); break;
        case 1: ReadRecord<qm::SaveLocalData_Etc>(text); break;
        case 2: ReadRecord<qm::SaveLocalData_Settings>(text); break;
        default: ReadRecord<qm::SaveLocalData_AppData>(text); break;
    }
    return 0;
}
