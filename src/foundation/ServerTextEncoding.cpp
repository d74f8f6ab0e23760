/*
 * Turns text into base64 over a configurable 65-character table and back, wraps and unwraps server
 * replies, and reads the settings that supply the table. The shared codec sits in one
 * function-local static: a call through Base64Manager that finds it empty loads the settings file,
 * checks the table and stores the codec for later calls. Unframing and decoding are separate
 * steps, as ServerReplyFrame yields the data still encoded and does not call the codec. Bad input
 * is reported through an error text.
 */
#include "foundation/ServerTextEncoding.hpp"

#include <cstdlib>
#include <memory>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/io/HttpClient.hpp"
#include "platform/io/Json.hpp"
#include "platform/io/Resources.hpp"

namespace qm {

namespace {

// Checks UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF). Returns the
// offset of the first bad byte, or npos.
std::size_t FindInvalidUtf8(std::string_view s) {
    // The lead byte gives the number of continuation bytes and the top bits of the code point. For
    // C3 A9, extra is 1 and cp goes from 3 to (3 << 6) | 0x29 = 0xE9.
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        // C0 and C1 are left out because they could only begin overlong forms.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return i;
        }
        // i + extra is the index of the last byte needed, so a sequence cut off by the end of the
        // text is reported at its lead byte before s[i + k] could read past the end.
        if (i + extra >= s.size()) return i;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Catches what the lead byte cannot rule out: E0 80 80 gives 0, which is below 0x800, and
        // ED A0 80 gives the surrogate 0xD800.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return std::string_view::npos;
}

// The space and unprintable bytes come out as hex, so they stay visible in a message: a line feed
// gives 0x0A.
std::string Describe(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("\"") + c + "\"";
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", u);
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- Base64Codec

std::optional<Base64Codec> Base64Codec::Create(std::string_view table, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Base64Codec> {
        if (error) *error = "base64 code table: " + why;
        return std::nullopt;
    };
    if (table.size() != kTableLength)
        return fail("needs " + std::to_string(kTableLength) + " characters (64 symbols and the pad), has " +
                    std::to_string(table.size()));
    Base64Codec codec;
    codec.table_ = std::string(table);
    codec.decoding_.fill(-1);
    bool seen[256] = {};
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto u = static_cast<unsigned char>(table[i]);
        if (u <= 0x20 || u >= 0x7F) return fail("character " + Describe(table[i]) + " at " + std::to_string(i) + " is not printable ASCII");
        if (table[i] == ',') return fail("\",\" at " + std::to_string(i) + " would break the reply framing");
        if (seen[u]) return fail("character " + Describe(table[i]) + " appears twice");
        seen[u] = true;
        // The pad at index 64 is not entered and keeps -1, which is why Decode tests for the pad
        // before it looks a character up.
        if (i < 64) codec.decoding_[u] = static_cast<std::int16_t>(i);
    }
    return codec;
}

const Base64Codec& Base64Codec::Standard() {
    // Dereferenced without a test because this fixed table passes the checks in Create.
    static const Base64Codec codec =
        *Create("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");
    return codec;
}

std::string Base64Codec::Encode(std::string_view bytes) const {
    // Written in place: an upload is a few hundred kilobytes.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Filled with the pad first, so the tail below writes real symbols only. The size rounds up to
    // whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    std::string out((n + 2) / 3 * 4, pad());
    char* o = out.data();
    const char* table = table_.data();
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3, o += 4) {
        // Three bytes form a 24-bit number that is cut into four 6-bit values: "Man" is 0x4D616E,
        // which gives 19, 22, 5 and 46, or "TWFu" in the standard alphabet.
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        o[0] = table[v >> 18];
        o[1] = table[(v >> 12) & 63];
        o[2] = table[(v >> 6) & 63];
        o[3] = table[v & 63];
    }
    if (i < n) {  // one or two bytes left: the rest of the group stays padding
        // Missing bits count as zero. In the standard alphabet "M" gives 19 and 16, so "TQ==", and
        // "Ma" gives 19, 22 and 4, so "TWE=".
        const std::uint32_t b0 = in[i];
        const std::uint32_t b1 = i + 1 < n ? in[i + 1] : 0;
        o[0] = table[b0 >> 2];
        o[1] = table[((b0 << 4) & 63) | (b1 >> 4)];
        if (i + 1 < n) o[2] = table[(b1 << 2) & 63];
    }
    return out;
}

Base64Result Base64Codec::Decode(std::string_view text, bool requireUtf8) const {
    Base64Result r;
    if (text.size() % 4 != 0) {
        r.error = "base64 text of " + std::to_string(text.size()) + " characters is not a whole number of groups of 4";
        return r;
    }
    std::size_t pads = 0;
    if (!text.empty() && text.back() == pad()) {
        pads = 1;
        if (text.size() >= 2 && text[text.size() - 2] == pad()) pads = 2;
    }
    // Each pad means one byte fewer in the last group: 8 characters with two pads give 8 / 4 * 3 -
    // 2 = 4 bytes.
    std::size_t m = text.size() / 4 * 3 - pads;
    std::string out;
    out.reserve(m);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t w = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            std::uint32_t v = 0;
            if (c == pad()) {
                // Only the pads counted above may appear. In "A===" pads is 2, so the pad at index
                // 1 lies before 4 - 2 and fails.
                if (i + k < text.size() - pads) {
                    r.error = "pad symbol at " + std::to_string(i + k) + " before the end of the text";
                    return r;
                }
            } else {
                std::int16_t d = decoding_[static_cast<unsigned char>(c)];
                if (d < 0) {
                    r.error = "character " + Describe(c) + " at " + std::to_string(i + k) + " is not in the code table";
                    return r;
                }
                v = static_cast<std::uint32_t>(d);
            }
            w = (w << 6) | v;
        }
        // Takes the bytes from the top down, and the size test drops those that only padding
        // stands for: "TQ==" has m = 1, so just 0x4D is kept.
        for (int shift : {16, 8, 0})
            if (out.size() < m) out += static_cast<char>((w >> shift) & 255);
    }
    if (requireUtf8) {
        auto bad = FindInvalidUtf8(out);
        if (bad != std::string_view::npos) {
            r.error = "decoded bytes are not UTF-8 text (byte " + std::to_string(bad) + ")";
            return r;
        }
    }
    // Set on success alone; the failures above return an empty text, which Base64Decoding hands on
    // as its result.
    r.text = std::move(out);
    return r;
}

// ---------------------------------------------------------------- Base64Manager

namespace {
std::unique_ptr<Base64Codec>& SharedCodec() {
    static std::unique_ptr<Base64Codec> codec;
    return codec;
}
}  // namespace

bool Base64Manager::SetCodeTable(std::string_view table, std::string* error) {
    auto codec = Base64Codec::Create(table, error);
    if (!codec) return false;
    // Reached only after the checks, so a bad table leaves the current codec in use. The old codec
    // is destroyed here, and pointers that Codec returned earlier no longer hold.
    SharedCodec() = std::make_unique<Base64Codec>(std::move(*codec));
    return true;
}

bool Base64Manager::HasCodeTable() { return SharedCodec() != nullptr; }

void Base64Manager::ClearCodeTable() { SharedCodec().reset(); }

const Base64Codec* Base64Manager::Codec() {
    // A reference to the shared slot, not a copy of its pointer: SetCodeTable below fills the same
    // slot, so codec.get() at the end returns the new codec.
    auto& codec = SharedCodec();
    if (codec) return codec.get();
    std::filesystem::path folder;
    if (auto* world = platform::World::current()) folder = world->app().dataPath;
    if (folder.empty()) {
        // Used when there is no current World or its dataPath is empty. With the variable unset as
        // well, the settings path is relative to the working directory.
        if (const char* env = std::getenv("QM_CONTENT_DIR")) folder = env;
    }
    std::string error;
    // A failed load is not remembered, so the next call tries again and logs again.
    auto settings = ServerSettings::Load(ServerSettings::DefaultPath(folder), &error);
    if (!settings) {
        platform::LogError("server text encoding: {}", error);
        return nullptr;
    }
    if (!SetCodeTable(settings->base64CodeTable, &error)) {
        platform::LogError("server text encoding: {}", error);
        return nullptr;
    }
    return codec.get();
}

// An empty result does not prove a failure, since an empty text also encodes to nothing.
std::string Base64Manager::Base64Encoding(std::string_view text) {
    const Base64Codec* codec = Codec();
    return codec ? codec->Encode(text) : std::string();
}

Base64Result Base64Manager::TryBase64Decoding(std::string_view text) {
    const Base64Codec* codec = Codec();
    if (!codec) return Base64Result{{}, "no base64 code table"};
    return codec->Decode(text);
}

std::string Base64Manager::Base64Decoding(std::string_view text) { return TryBase64Decoding(text).text; }

std::string Base64Manager::Base64Encoding_Ori(std::string_view text) { return Base64Codec::Standard().Encode(text); }

std::string Base64Manager::Base64Decoding_Ori(std::string_view text) {
    return Base64Codec::Standard().Decode(text).text;
}

// ---------------------------------------------------------------- ServerReplyFrame

ServerReplyFrame ServerReplyFrame::Unframe(std::string_view reply) {
    // Splits at every comma and keeps empty elements. The views point into reply, so the parts
    // that are kept are copied into strings below.
    std::vector<std::string_view> elements;
    std::size_t start = 0;
    for (;;) {
        auto comma = reply.find(',', start);
        elements.push_back(reply.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }

    auto contains = [](std::string_view e, std::string_view what) { return e.find(what) != std::string_view::npos; };
    ServerReplyFrame f;
    bool anchored = false;
    bool complete = false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Each anchor replaces the one before it, so the last "ret=" element decides, even when an
        // earlier one was complete and the last is not.
        if (!contains(elements[i], "ret=")) continue;
        anchored = true;
        f.value1 = std::string(elements[i]);
        complete = i + 2 < elements.size() && contains(elements[i + 1], "size=") && contains(elements[i + 2], "data=");
        if (complete) {
            f.value2 = std::string(elements[i + 1]);
            f.value3 = std::string(elements[i + 2]);
            // The data element is never an anchor itself, even when its symbols and padding
            // happen to spell "ret=".
            i += 2;
        } else {
            f.value2.clear();
            f.value3.clear();
        }
    }
    if (!anchored) {
        f.error = "no \"ret=\" element";
        return f;
    }
    if (!complete) {
        f.error = "\"ret=\" is not followed by \"size=\" and \"data=\" elements";
        return f;
    }
    // Cuts at the first "=" only, so padding survives: "data=TQ==" gives "TQ==". The contains
    // tests above ensure that there is an "=" to find.
    auto after = [](std::string_view e) {
        auto eq = e.find('=');
        return e.substr(eq + 1);
    };
    // Filled before the checks, so a frame that fails on its "ret=" or its size still carries the
    // data.
    f.data = std::string(after(f.value3));
    if (f.value1 != "ret=1") {
        f.error = "reply says \"" + f.value1 + "\"";
        return f;
    }
    std::string_view size = after(f.value2);
    // Nine digits at most keep std::stoul in range, as 999999999 fits in 32 bits, so the
    // comparison below cannot throw.
    bool digits = !size.empty() && size.size() <= 9 &&
                  size.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits) {
        f.error = "size \"" + std::string(size) + "\" is not a number";
        return f;
    }
    if (std::stoul(std::string(size)) != f.data.size()) {
        f.error = "size " + std::string(size) + " does not match the " + std::to_string(f.data.size()) +
                  " characters of data";
        return f;
    }
    f.good = true;
    return f;
}

// The size counts the characters as passed in: "1" and "TQ==" give "ret=1,size=4,data=TQ==". Data
// must be free of commas, because Unframe would split it there; Create keeps them out of the code
// tables.
std::string ServerReplyFrame::Frame(std::string_view ret, std::string_view data) {
    return "ret=" + std::string(ret) + ",size=" + std::to_string(data.size()) + ",data=" + std::string(data);
}

// ---------------------------------------------------------------- ServerSettings

namespace {
std::string BaseAddress(std::string_view address) {
    std::string a = platform::WithDefaultScheme(address);
    if (!a.empty() && a.back() != '/') a += '/';
    return a;
}
}  // namespace

std::optional<ServerSettings> ServerSettings::FromText(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ServerSettings> {
        if (error) *error = "server settings: " + why;
        return std::nullopt;
    };
    std::string parseError;
    auto j = platform::ParseJson(text, &parseError);
    if (!j) return fail(parseError);
    if (!j->is_object()) return fail("not a JSON object");
    // A missing optional key succeeds and leaves out untouched, while a key of the wrong type
    // fails even when it is optional. The || chain below stops at the first failure, so parseError
    // names that one.
    auto text_of = [&](const char* key, bool required, std::string& out) -> bool {
        auto it = j->find(key);
        if (it == j->end()) {
            if (required) parseError = std::string("\"") + key + "\" is missing";
            return !required;
        }
        if (!it->is_string()) {
            parseError = std::string("\"") + key + "\" is not a text";
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    ServerSettings s;
    if (!text_of("base64_code_table", true, s.base64CodeTable) || !text_of("api_server", true, s.apiServer) ||
        !text_of("cdn_server", false, s.cdnServer) || !text_of("review_page", false, s.reviewPage) ||
        !text_of("share_page", false, s.sharePage))
        return fail(parseError);
    // The codec is built only to test the table, so unusable settings are refused here and not at
    // the first encode.
    std::string tableError;
    if (!Base64Codec::Create(s.base64CodeTable, &tableError)) return fail(tableError);
    s.apiServer = BaseAddress(s.apiServer);
    s.cdnServer = platform::WithDefaultScheme(s.cdnServer);
    auto dev = j->find("devserver");
    // A "devserver" value that is not an object is treated like an absent one.
    s.devserverJson = dev != j->end() && dev->is_object() ? dev->dump() : "{}";
    return s;
}

std::optional<ServerSettings> ServerSettings::Load(const std::filesystem::path& file, std::string* error) {
    auto text = platform::ReadFileText(file);
    if (!text) {
        if (error) *error = "server settings: cannot read " + file.string();
        return std::nullopt;
    }
    std::string inner;
    auto s = FromText(*text, &inner);
    if (!s && error) *error = inner + " (" + file.string() + ")";
    return s;
}

std::filesystem::path ServerSettings::DefaultPath(const std::filesystem::path& contentFolder) {
    return contentFolder / "Settings" / "server.json";
}

bool ServerSettings::Override(std::string_view key, std::string_view value, std::string* error) {
    // The address is checked before the key, and nothing is assigned until both pass, so a failed
    // override leaves the settings as they were.
    std::string full = platform::WithDefaultScheme(value);
    std::string parseError;
    if (!platform::ParseUrl(full, &parseError)) {
        if (error) *error = parseError;
        return false;
    }
    if (key == "api_server") {
        apiServer = BaseAddress(full);
    } else if (key == "cdn_server") {
        cdnServer = full;
    } else {
        if (error) *error = "server settings: no address setting \"" + std::string(key) + "\"";
        return false;
    }
    return true;
}

}  // namespace qm
