#pragma once
// A saved record read from fuzzed text, and written back when it reads.
#include <string_view>

#include "progress/SaveRecordJson.hpp"

namespace fuzzing {

template <typename T>
void ReadRecord(std::string_view text) {
    T record{};
    if (platform::FromJsonText(text, record)) platform::ToJsonText(record);
}

}  // namespace fuzzing
