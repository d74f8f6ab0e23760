/*
 * Turns text into JSON trees, and appends strings and doubles to a caller's buffer with the bytes
 * a tree dump would give. Both parse functions share one template that turns the library's
 * exception into an empty optional. The string writer copies unescaped stretches whole and
 * measures every multi-byte sequence, handing the entire string to the library once one is
 * malformed.
 */
#include "platform/io/Json.hpp"

namespace platform {

namespace {
// One handler serves both tree types, because nlohmann's JSON types share a single exception
// class.
template <typename J>
std::optional<J> Parse(std::string_view text, std::string* error) {
    try {
        return J::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}
}  // namespace

namespace json_detail {

namespace {

// The length of the well-formed UTF-8 sequence at `p` (of `n` bytes left), 0 when it is not one.
std::size_t Utf8Length(const unsigned char* p, std::size_t n) {
    // False past the end, so a sequence cut short gives 0 and `&&` stops before a later byte is
    // read.
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < n && p[i] >= lo && p[i] <= hi;
    };
    unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    // A second byte below A0 would spell a code point under U+0800, which has a shorter form; F0
    // with 90 guards U+10000 the same way.
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    // Stopping at 9F keeps out the surrogates U+D800 to U+DFFF; F4 stops at 8F to end at U+10FFFF.
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Marks where this string begins, so the fallback can undo it without touching earlier output.
    const std::size_t start = out.size();
    out.reserve(out.size() + text.size() + text.size() / 8 + 2);
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t run = 0;  // start of the bytes copied as they are
    for (std::size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        out.append(text.data() + run, i - run);
        if (c >= 0x80) {
            std::size_t len = Utf8Length(p + i, n - i);
            if (len == 0) {
                // Not UTF-8: the tree's dump says how each bad byte is replaced.
                out.resize(start);
                // The dump brings its own quotes and covers the text from its first byte, hence
                // the cut back to `start`.
                out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
                return;
            }
            out.append(text.data() + i, len);
            i += len;
        } else {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\f': out += "\\f"; break;
                case '\r': out += "\\r"; break;
                default:
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
            }
            ++i;
        }
        run = i;
    }
    out.append(text.data() + run, n - run);
    out += '"';
}

// The library writes 2.0 as "2.0", keeping it a float when read back, and NaN or infinity as null.
void AppendDouble(std::string& out, double value) { out += Json(value).dump(); }

}  // namespace json_detail

std::optional<Json> ParseJson(std::string_view text, std::string* error) { return Parse<Json>(text, error); }

std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error) {
    return Parse<OrderedJson>(text, error);
}

}  // namespace platform
