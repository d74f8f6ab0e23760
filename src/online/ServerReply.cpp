/*
 * Parses reply text into a JSON object and reads its values as text, arrays or numbers. Parse
 * gives either an object or an error text, and lookups of a missing key give empty or null. ToInt
 * and ToNumber take such texts and write to out only on success.
 */
#include "online/ServerReply.hpp"

#include <charconv>
#include <cmath>

namespace qm {

ServerReply ServerReply::Parse(std::string_view text) {
    ServerReply reply;
    std::string error;
    auto parsed = platform::ParseJson(text, &error);
    if (!parsed) {
        // json_ stays an empty object on failure, so lookups on a failed reply find nothing.
        reply.error_ = "reply is not JSON: " + error;
        return reply;
    }
    if (!parsed->is_object()) {
        reply.error_ = "reply is not a JSON object";
        return reply;
    }
    reply.json_ = std::move(*parsed);
    return reply;
}

std::string ServerReply::TextOf(const platform::Json& value) {
    switch (value.type()) {
        case platform::Json::value_t::string:
            return value.get<std::string>();
        case platform::Json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case platform::Json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case platform::Json::value_t::number_float: {
            double d = value.get<double>();
            // A whole number loses its fraction: 3.0 reads "3", while 2.5 is dumped as it is.
            // Below 1e15 a double holds whole numbers exactly and the cast cannot overflow.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
                return std::to_string(static_cast<std::int64_t>(d));
            return value.dump();
        }
        case platform::Json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case platform::Json::value_t::null:
        case platform::Json::value_t::discarded:
            return {};
        default:
            // With replace, invalid UTF-8 inside an object or array is substituted; the default
            // handler would throw.
            return value.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
    }
}

std::string ServerReply::TextOf(const platform::Json& object, std::string_view key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it == object.end() ? std::string() : TextOf(*it);
}

const platform::Json* ServerReply::ArrayOf(const platform::Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

bool ServerReply::ToInt(std::string_view text, int32_t& out) {
    // from_chars accepts a minus but no plus, so "+5" is read as "5".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "12a", where parsing stops at the "a"; 3000000000 fails as out of
    // range.
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool ServerReply::ToNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", so finiteness is tested separately.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace qm
