#pragma once
// JSON records: a record declares its fields once with QM_JSON_RECORD. Reading keeps the
// default of every missing key and ignores unknown keys; writing keeps declaration order
// (use platform::OrderedJson for output). Floats are written in their shortest form, so a
// float written and read back is the same float.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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

namespace json_detail {

// The writer behind ToJsonText: records append themselves to the text, field by field, with
// the same bytes a dump of their JSON tree gives (compact, UTF-8 kept, bad UTF-8 replaced).
void AppendString(std::string& out, std::string_view text);
void AppendDouble(std::string& out, double value);

template <typename T>
concept DirectRecord = requires(std::string& out, const T& value) { QmJsonWrite(out, value); };

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <typename T>
struct IsVectorOf : std::false_type {};
template <typename U, typename A>
struct IsVectorOf<std::vector<U, A>> : std::true_type {};

template <typename T>
void WriteValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        char buf[24];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
    } else if constexpr (std::is_same_v<T, float>) {
        // As the float serializer above: the shortest text of the float, read as a double.
        char buf[32];
        auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
        double wide = 0;
        std::from_chars(buf, end, wide);
        AppendDouble(out, wide);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        AppendString(out, std::string_view(value));
    } else if constexpr (IsVectorOf<T>::value) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ',';
            WriteValue(out, value[i]);
        }
        out += ']';
    } else if constexpr (IsSharedPtr<T>::value) {
        if (value)
            WriteValue(out, *value);
        else
            out += "null";
    } else if constexpr (DirectRecord<T>) {
        QmJsonWrite(out, value);
    } else {
        OrderedJson j = value;
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace json_detail

// Writes a record as compact JSON in declaration order.
template <typename T>
std::string ToJsonText(const T& value) {
    if constexpr (json_detail::DirectRecord<T>) {
        std::string out;
        QmJsonWrite(out, value);
        return out;
    } else {
        OrderedJson j;
        to_json(j, value);
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace platform

namespace platform::json_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename U, typename A>
struct IsVector<std::vector<U, A>> : std::true_type {};

template <typename BasicJsonType>
[[noreturn]] void DoesNotFit(const BasicJsonType& j, const char* field) {
    throw nlohmann::detail::out_of_range::create(
        406, "the number " + j.dump() + " does not fit the field " + std::string(field), &j);
}

// A field's value; a number its type cannot hold makes the text unreadable, as a wrong type
// does, rather than wrapping.
template <typename BasicJsonType, typename T>
void ReadField(const BasicJsonType& j, T& out, const char* field) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (j.is_number_unsigned()) {
            if (!std::in_range<T>(j.template get<std::uint64_t>())) DoesNotFit(j, field);
        } else if (j.is_number_integer()) {
            if (!std::in_range<T>(j.template get<std::int64_t>())) DoesNotFit(j, field);
        } else if (j.is_number_float()) {
            const double d = j.template get<double>();
            // Truncated toward zero, as before: the bounds are one past each end.
            if (!(d > static_cast<double>(std::numeric_limits<T>::min()) - 1.0 &&
                  d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
                DoesNotFit(j, field);
        }
        j.get_to(out);
    } else if constexpr (std::is_same_v<T, float>) {
        if (j.is_number_float() && std::abs(j.template get<double>()) > std::numeric_limits<float>::max())
            DoesNotFit(j, field);
        j.get_to(out);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array())
            throw nlohmann::detail::type_error::create(302, "type must be array, but is " + std::string(j.type_name()),
                                                       &j);
        T values;
        values.reserve(j.size());
        for (const auto& e : j) {
            typename T::value_type v{};
            ReadField(e, v, field);
            values.push_back(std::move(v));
        }
        out = std::move(values);
    } else {
        j.get_to(out);
    }
}

}  // namespace platform::json_detail

#define QM_JSON_TO_FIELD(field) nlohmann_json_j[#field] = nlohmann_json_t.field;
#define QM_JSON_WRITE_FIELD(field)                                          \
    qm_json_out.append(",\"" #field "\":", sizeof(",\"" #field "\":") - 1); \
    ::platform::json_detail::WriteValue(qm_json_out, qm_json_value.field);
#define QM_JSON_FROM_FIELD(field)                                                  \
    if (auto it = nlohmann_json_j.find(#field); it != nlohmann_json_j.end() && !it->is_null()) \
        ::platform::json_detail::ReadField(*it, nlohmann_json_t.field, #field);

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
    }                                                                                               \
    template <typename QmJsonOut>                                                                   \
        requires std::is_same_v<QmJsonOut, std::string>                                             \
    void QmJsonWrite(QmJsonOut& qm_json_out, const Type& qm_json_value) {                           \
        const std::size_t qm_json_start = qm_json_out.size();                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QM_JSON_WRITE_FIELD, __VA_ARGS__))                \
        if (qm_json_out.size() == qm_json_start)                                                    \
            qm_json_out += '{';                                                                     \
        else                                                                                        \
            qm_json_out[qm_json_start] = '{';                                                       \
        qm_json_out += '}';                                                                         \
    }
