#pragma once
// Reading a decoded reply of the game server: a JSON object whose values are read as text (a
// JSON number 1 and the string "1" both read "1"). Numbers inside texts are read strictly; a
// value that should be a number and is not makes the reply unreadable, never a guess.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/io/Json.hpp"

namespace qm {

class ServerReply {
public:
    // A reply that is not a JSON object: ok() false with the reason.
    static ServerReply Parse(std::string_view text);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const platform::Json& json() const { return json_; }

    // The value of a key as text; empty when missing or null.
    std::string Text(std::string_view key) const { return TextOf(json_, key); }
    // The array of a key, or null.
    const platform::Json* Array(std::string_view key) const { return ArrayOf(json_, key); }

    static std::string TextOf(const platform::Json& value);
    static std::string TextOf(const platform::Json& object, std::string_view key);
    static const platform::Json* ArrayOf(const platform::Json& object, std::string_view key);
    // A decimal integer text (optional sign), in range; false otherwise.
    static bool ToInt(std::string_view text, int32_t& out);
    // A finite decimal number text; false otherwise.
    static bool ToNumber(std::string_view text, double& out);

private:
    platform::Json json_ = platform::Json::object();
    std::string error_;
};

}  // namespace qm
