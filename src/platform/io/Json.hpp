#pragma once
// JSON records: a record declares its fields once with QM_JSON_RECORD. Reading keeps the
// default of every missing key and ignores unknown keys; writing keeps declaration order
// (use platform::OrderedJson for output). Floats are written in their shortest form, so a
// float written and read back is the same float.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nlohmann {
template <>
struct adl_serializer<float> {
    template <typename BasicJsonType>
    static void to_json(BasicJsonType& j, float value) {
        char buf[32];
        auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
        double wide = 0;
        std::from_chars(buf, end, wide);
        j = typename BasicJsonType::number_float_t(wide);
    }
    template <typename BasicJsonType>
    static void from_json(const BasicJsonType& j, float& value) {
        value = static_cast<float>(j.template get<double>());
    }
};
}  // namespace nlohmann

namespace platform {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Parses text; on failure returns nothing and sets `error` to the parser's message
// (which names the byte position).
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error = nullptr);

// Reads a record from text; on failure returns false, leaves `out` as it was and sets `error`.
template <typename T>
bool FromJsonText(std::string_view text, T& out, std::string* error = nullptr) {
    auto j = ParseJson(text, error);
    if (!j) return false;
    try {
        T value{};
        from_json(*j, value);
        out = std::move(value);
        return true;
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

// Writes a record as compact JSON in declaration order.
template <typename T>
std::string ToJsonText(const T& value) {
    OrderedJson j;
    to_json(j, value);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform

#define QM_JSON_TO_FIELD(field) nlohmann_json_j[#field] = nlohmann_json_t.field;
#define QM_JSON_FROM_FIELD(field)                                                  \
    if (auto it = nlohmann_json_j.find(#field); it != nlohmann_json_j.end() && !it->is_null()) \
        it->get_to(nlohmann_json_t.field);

// Declares to_json / from_json for a plain record, in the record's namespace. Missing or null
// keys keep the value the record's default constructor gives.
#define QM_JSON_RECORD(Type, ...)                                                                   \
    template <typename BasicJsonType,                                                               \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, \
                                            int> = 0>                                               \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QM_JSON_TO_FIELD, __VA_ARGS__))                   \
    }                                                                                               \
    template <typename BasicJsonType,                                                               \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, \
                                            int> = 0>                                               \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                  \
        if (!nlohmann_json_j.is_object())                                                           \
            throw nlohmann::detail::type_error::create(302, "expected an object for " #Type,       \
                                                       &nlohmann_json_j);                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QM_JSON_FROM_FIELD, __VA_ARGS__))                 \
    }
