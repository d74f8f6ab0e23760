/*
 * Turns numbers into display text by working on decimal digits rather than on binary fractions.
 * General hands the value to fmt with a limit on significant digits, while both Fixed overloads
 * pass through FixedDigits, which rounds a digit string by hand and then places the point. Grouped
 * and Padded take integers, set the sign aside and put it back last.
 */
#include "foundation/core/NumberText.hpp"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace qm {

namespace {

std::string GroupDigits(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: "1234567" gets one at i =
        // 1 and i = 4. The i > 0 test keeps "123" from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string NumberText::General(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // Negative zero also compares equal to 0, so it shows "0" and not "-0".
    if (value == 0) return "0";
    return fmt::format("{:.7G}", static_cast<double>(value));
}

std::string NumberText::General(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0";
    return fmt::format("{:.15G}", value);
}

std::string NumberText::Fixed(double value, int decimals, bool groups) { return FixedDigits(value, decimals, groups, 15); }

std::string NumberText::Fixed(float value, int decimals, bool groups) {
    return FixedDigits(static_cast<double>(value), decimals, groups, 7);
}

std::string NumberText::FixedDigits(double value, int decimals, bool groups, int significant) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (decimals < 0) decimals = 0;
    // The significant digits first, then the rounding on those decimal digits.
    std::string digits;
    int intDigits = 1;  // digits before the point
    if (value != 0) {
        std::string sci = fmt::format("{:.{}e}", std::fabs(value), significant - 1);
        size_t e = sci.find('e');
        for (size_t i = 0; i < e; ++i)
            if (sci[i] != '.') digits += sci[i];
        // The exponent gives the point's place: 2.675 has exponent 0 and one integer digit, 0.05
        // has exponent -2 and gives -1.
        intDigits = std::atoi(sci.c_str() + e + 1) + 1;
    } else {
        digits = "0";
    }
    int keep = intDigits + decimals;  // significant digits kept
    std::string kept;
    if (keep < 0) {
        // Too small to reach the last decimal: zero.
        intDigits = 0;
        keep = decimals;
        kept.assign(static_cast<size_t>(decimals), '0');
    } else {
        const size_t k = static_cast<size_t>(keep);
        // For 2.675 at two decimals k is 3 and digits[3] is '5', so "267" becomes "268".
        bool roundUp = k < digits.size() && digits[k] >= '5';
        kept = digits.substr(0, std::min(k, digits.size()));
        kept.append(k - kept.size(), '0');
        if (roundUp) {
            size_t i = kept.size();
            while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
            if (i > 0) {
                ++kept[i - 1];
            } else {
                // The carry ran through every kept digit: 9.99 at one decimal goes from "99" to
                // "00" to "100", with two integer digits, and shows "10.0".
                kept.insert(kept.begin(), '1');
                ++intDigits;
            }
        }
    }
    std::string intPart;
    std::string fracPart;
    if (intDigits <= 0) {
        // Restores the zeros after the point: 0.05 at two decimals keeps "5" and needs one zero
        // before it.
        fracPart = std::string(static_cast<size_t>(-intDigits), '0') + kept;
    } else {
        intPart = kept.substr(0, static_cast<size_t>(intDigits));
        fracPart = kept.substr(static_cast<size_t>(intDigits));
    }
    fracPart.resize(static_cast<size_t>(decimals), '0');
    size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    // Checked after rounding, so -0.001 at two decimals shows "0.00" without a minus.
    bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += groups ? GroupDigits(intPart) : intPart;
    if (decimals > 0) out += "." + fracPart;
    return out;
}

std::string NumberText::Grouped(int64_t value) {
    std::string digits = fmt::format("{}", value);
    // The sign is cut from the text instead of negating the value, which would overflow for the
    // smallest int64_t.
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    std::string out(negative ? "-" : "");
    out += GroupDigits(digits);
    return out;
}

std::string NumberText::Padded(int64_t value, int width) {
    std::string digits = fmt::format("{}", value);
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return (negative ? "-" : "") + digits;
}

}  // namespace qm
