#pragma once
// The game server's text encoding: base64 over a code table of our own (a setting shared
// with the server), the reply framing "ret=..,size=..,data=..", and the server settings file
// that carries the code table and the server addresses.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The outcome of a decode: the text, or a message saying what was wrong with the input.
struct Base64Result {
    std::string text;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// One base64 code table: 64 symbols for the values 0 to 63, then the pad symbol.
class Base64Codec {
public:
    static constexpr std::size_t kTableLength = 65;

    // Checks the table: 65 distinct printable ASCII characters, none of them "," (the reply
    // framing splits at commas) or a space. Nothing, with `error` set, when it is not usable.
    static std::optional<Base64Codec> Create(std::string_view table, std::string* error = nullptr);
    // The standard alphabet with "=" padding.
    static const Base64Codec& Standard();

    const std::string& table() const { return table_; }
    char pad() const { return table_[64]; }

    // The bytes as symbols; 4 * ceil(n / 3) characters, the last 0, 1 or 2 of them padding.
    std::string Encode(std::string_view bytes) const;
    // Length not a multiple of 4, a character outside the table, padding anywhere but the
    // last two places, or (when `requireUtf8`) bytes that are not UTF-8 text: a failure
    // with a message, never a guess.
    Base64Result Decode(std::string_view text, bool requireUtf8 = true) const;

private:
    Base64Codec() = default;
    std::string table_;
    std::array<std::int16_t, 256> decoding_{};  // value of a symbol's byte, -1 for none
};

// The encoding the transport uses, with the shared code table. The table comes from the
// server settings file; until one is set, the first use loads it from the current World's
// packaged content ("Settings/server").
class Base64Manager {
public:
    static constexpr int iModTable[3] = {0, 2, 1};

    static bool SetCodeTable(std::string_view table, std::string* error = nullptr);
    static bool HasCodeTable();
    // Forgets the table (the next use loads the settings again).
    static void ClearCodeTable();

    // The text's UTF-8 bytes in the shared code table. Empty when no table can be had
    // (logged as an error).
    static std::string Base64Encoding(std::string_view text);
    // The UTF-8 text that was encoded; empty for input that does not decode (see
    // TryBase64Decoding for the reason).
    static std::string Base64Decoding(std::string_view text);
    static Base64Result TryBase64Decoding(std::string_view text);

    // The same with the standard alphabet.
    static std::string Base64Encoding_Ori(std::string_view text);
    static std::string Base64Decoding_Ori(std::string_view text);

private:
    static const Base64Codec* Codec();
};

// A reply's framing: comma-separated elements, an anchor element containing "ret=", then
// one containing "size=" and one containing "data=".
struct ServerReplyFrame {
    bool good = false;   // anchor exactly "ret=1" and the size matches the data
    std::string error;   // why it is not good
    std::string value1;  // the "ret=" element
    std::string value2;  // the "size=" element
    std::string value3;  // the "data=" element
    std::string data;    // the text after the first "=" of the data element

    static ServerReplyFrame Unframe(std::string_view reply);
    // "ret=<ret>,size=<length of data>,data=<data>".
    static std::string Frame(std::string_view ret, std::string_view data);
};

// The server settings file (content "Settings/server.json").
struct ServerSettings {
    std::string base64CodeTable;
    std::string apiServer;  // base address of the API server (ends with "/")
    std::string cdnServer;  // address of the service-shutdown page
    std::string reviewPage;  // the review page on the game server: {0} game server, {1} user id, {2} device id, {3} store
    std::string sharePage;   // the share page on the game server
    std::string devserverJson;  // the "devserver" object as JSON text ("{}" when absent)

    static std::optional<ServerSettings> FromText(std::string_view text, std::string* error = nullptr);
    static std::optional<ServerSettings> Load(const std::filesystem::path& file, std::string* error = nullptr);
    // "<contentFolder>/Settings/server.json".
    static std::filesystem::path DefaultPath(const std::filesystem::path& contentFolder);

    // A command-line override of an address: "api_server" or "cdn_server". The address gets
    // the default scheme (https, plain http only for loopback); a base address gets its "/".
    bool Override(std::string_view key, std::string_view value, std::string* error = nullptr);
};

}  // namespace qm
