// A save part as the server hands it back: the first byte picks the part's record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzRecord.hpp"

using fuzzing::ReadRecord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The first byte is the part's number (SaveDataType), as the server's data_type.
    switch (data[0] % 10) {
        case 0: ReadRecord<qm::SaveGameData_Normal>(text); break;
        case 1: ReadRecord<qm::SaveGameData_Energy>(text); break;
        case 2: ReadRecord<qm::SaveGameData_Inven>(text); break;
        case 3: ReadRecord<qm::SaveGameData_Character>(text); break;
        case 4: ReadRecord<qm::SaveGameData_Progress>(text); break;
        case 5: ReadRecord<qm::SaveGameData_Achievement>(text); break;
        case 6: ReadRecord<qm::SaveGameData_UserLevel>(text); break;
        case 7: ReadRecord<qm::SaveGameData_TimeReward>(text); break;
        case 8: ReadRecord<qm::SaveGameData_QuestSeason>(text); break;
        default: ReadRecord<qm::SaveGameData_Purchase>(text); break;
    }
    return 0;
}
