#pragma once
// The languages of the texts; the language code of the settings is the value's name.
#include <cstdint>
#include <string_view>

namespace qm {

enum class Language_Type : int32_t { en = 0, ko = 1, jp = 2, ch_simp = 3, ch_trad = 4, END = 5 };

// "en", "ko", "jp", "ch_simp", "ch_trad"; "END" for END and values outside the list.
std::string_view LanguageCode(Language_Type lang);

}  // namespace qm
