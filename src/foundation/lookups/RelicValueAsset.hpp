#pragma once
// RelicValueAsset: the tuning asset of one relic, authored by the designers and named
// by the relic number ("101"). Its values mean what the relic system (subsystem 6) makes of them.
// Also known to the relic system's Parts as RelicDataScriptableObject.
#include <string>
#include <vector>

#include "foundation/RelicTemper.hpp"
#include "platform/io/Json.hpp"

namespace qm {

struct RelicValueAsset {
    std::string name;  // the relic number as text
    std::string _strDesc = "ex : 0.Duration, 1.Duration Accu, 2. CoolTime";
    std::vector<float> _listRelicValue;   // tuning values by index
    float _fReuseTime = 0;                // seconds before the effect may trigger again; <= 0 no wait
    std::vector<float> _listReturnValue;  // values the relic system computes and stores back
    RelicTemper _eTemper = static_cast<RelicTemper>(0);

    RelicTemper Temper() const { return _eTemper; }
    void Temper(RelicTemper value) { _eTemper = value; }
    // Drops the old return values and stores a copy of the given list.
    void SetReturnValue(const std::vector<float>& values) { _listReturnValue = values; }
    const std::vector<float>& GetReturnValueList() const { return _listReturnValue; }
};
QM_JSON_RECORD(RelicValueAsset, name, _strDesc, _listRelicValue, _fReuseTime, _listReturnValue, _eTemper)

using RelicDataScriptableObject = RelicValueAsset;

}  // namespace qm
