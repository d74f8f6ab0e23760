#include "foundation/GameDataDefine.hpp"

namespace {

std::map<std::string, RelicTemper> MakeDicRelic() {
    std::map<std::string, RelicTemper> dic;
    for (int no = 101; no <= 197; ++no) {
        int kind = -1;
        if (no <= 136)
            kind = no - 101;
        else if (no == 140)
            kind = 36;
        else if (no >= 144 && no <= 152)
            kind = no - 107;
        else if (no >= 154)
            kind = no - 108;
        dic.emplace(std::to_string(no), static_cast<RelicTemper>(kind));
    }
    return dic;
}

}  // namespace

std::map<std::string, RelicTemper> GameDataDefine::_dicRelic = MakeDicRelic();
