// A save part as the server hands it back: the first byte picks the part's record.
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
    // The first byte is the part's number (SaveDataType), as the server's data_type.
    switch (data[0] % 10) {
        case 0: Read<qm::SaveGameData_Normal>(text); break;
        case 1: Read<qm::SaveGameData_Energy>(text); break;
        case 2: Read<qm::SaveGameData_Inven>(text); break;
        case 3: Read<qm::SaveGameData_Character>(text); break;
        case 4: Read<qm::SaveGameData_Progress>(text); break;
        case 5: Read<qm::SaveGameData_Achievement>(text); break;
        case 6: Read<qm::SaveGameData_UserLevel>(text); break;
        case 7: Read<qm::SaveGameData_TimeReward>(text); break;
        case 8: Read<qm::SaveGameData_QuestSeason>(text); break;
        default: Read<qm::SaveGameData_Purchase>(text); break;
    }
    return 0;
}
