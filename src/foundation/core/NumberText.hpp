#pragma once
// Number texts as the game shows them: general float texts (at most 7 significant digits for
// a 32-bit float, 15 for a double, so 0.15f * 100 shows "15"), fixed decimals rounded half
// away from zero on those digits, group separators every three digits, and zero padding.
// Invariant: "." for decimals, "," between groups.
#include <cstdint>
#include <string>

namespace qm {

class NumberText {
public:
    NumberText() = delete;

    // The default number text: "1", "0.5", "1E+07".
    static std::string General(float value);
    static std::string General(double value);
    // `decimals` digits after the point, rounded half away from zero ("0" and "N0" style for 0
    // decimals; `groups` adds separators). Rounds the 7 (float) or 15 (double) significant
    // digits of the value, so 2.675 gives "2.68".
    static std::string Fixed(double value, int decimals, bool groups = false);
    static std::string Fixed(float value, int decimals, bool groups = false);
    // Group separators every three digits: 1234567 gives "1,234,567".
    static std::string Grouped(int64_t value);
    // At least `width` digits, padded with zeros after the sign ("{0:00}": 5 gives "05").
    static std::string Padded(int64_t value, int width);

private:
    static std::string FixedDigits(double value, int decimals, bool groups, int significant);
};

}  // namespace qm
