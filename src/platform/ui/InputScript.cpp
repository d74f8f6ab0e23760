/*
 * Turns script text into input events and hands them to the World's InputQueue. Parse cuts a text
 * in memory into lines and Load does the same from a file in blocks; both pass the lines in order
 * to one LineParser, which remembers the line number and the last time and frame. A malformed line
 * throws LineError, which Parse and Load catch and turn into a message and an empty result, so a
 * caller gets a whole script or none of it. Feed then copies the events into the queue in script
 * order.
 */
#include "platform/ui/InputScript.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include <fmt/format.h>

namespace platform {

namespace {

// Carries no line number: the catch sites add the parser's lineNo(), which already counts the line
// that threw.
struct LineError {
    std::string message;
};

// Splits a line into tokens up to a comment; `starts` gets where each token begins and,
// last, where the tokens end.
std::vector<std::string> Tokenize(std::string_view line, std::vector<std::size_t>* starts) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A # starts a comment only where a token would begin, so a#b stays one token.
        if (i >= line.size() || line[i] == '#') break;
        // For a quoted token this is the position of the opening quote, not of its first
        // character.
        if (starts) starts->push_back(i);
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash makes the next character literal, so \" does not close the token and
                // \n is just n. A backslash that ends the line leaves the token unclosed.
                if (c == '\\' && i < line.size()) c = line[i++];
                token += c;
            }
            if (!closed) throw LineError{"a quoted token is not closed"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token += line[i++];
        }
        out.push_back(std::move(token));
    }
    // The end mark is the # of a comment or the end of the line, so blanks before it still lie
    // inside the span of the last token.
    if (starts) starts->push_back(i);
    return out;
}

// The whole token must be consumed, so "1.5s" is refused. from_chars also reads "inf" and "nan";
// the finite check stops them, as a NaN time would pass both the negative and the order
// comparisons in Line.
double Number(const std::string& s, std::string_view what) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v))
        throw LineError{fmt::format("{} \"{}\" is not a number", what, s)};
    return v;
}

// A screen coordinate: a number a float holds.
float Coordinate(const std::string& s, std::string_view what) {
    double v = Number(s, what);
    // Checked before the cast, because converting a double beyond float's range is undefined; 1e39
    // is refused here.
    if (std::abs(v) > std::numeric_limits<float>::max())
        throw LineError{fmt::format("{} \"{}\" is out of range", what, s)};
    return static_cast<float>(v);
}

// Overflow is reported as not a whole number too, and "2.0" fails because parsing stops at the
// point.
int Integer(const std::string& s, std::string_view what) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size())
        throw LineError{fmt::format("{} \"{}\" is not a whole number", what, s)};
    return v;
}

// The length of the UTF-8 sequence at `s` (0: not one).
std::size_t Utf8Length(std::string_view s) {
    // Reads b(0) at once, so `s` must not be empty; CheckText calls it only while bytes remain.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Tests the length first, which is what lets the checks below read b(1) after it.
    const auto follows = [&](std::size_t n) {
        if (s.size() < n) return false;
        for (std::size_t i = 1; i < n; ++i)
            if ((b(i) & 0xC0) != 0x80) return false;
        return true;
    };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    // C0 and C1 could only start overlong forms of ASCII, so they fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) return follows(2) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After E0 a second byte below A0 is an overlong form; after ED one above 9F is a
        // surrogate (U+D800 to U+DFFF).
        if (!follows(3) || (c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // After F0 a second byte below 90 is overlong; after F4 one above 8F lies past U+10FFFF.
        if (!follows(4) || (c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) > 0x8F)) return 0;
        return 4;
    }
    return 0;
}

// A script is text: a line of control bytes (tabs and a carriage return aside) or of bytes that
// are not UTF-8 is refused, its first such byte shown escaped, never echoed raw.
void CheckText(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const std::size_t n = Utf8Length(line.substr(i));
        // The column counts bytes from 1, not characters: a bad byte right after a two-byte letter
        // at the start of the line is at column 3.
        if (n == 0 || (n == 1 && ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F)))
            throw LineError{fmt::format("byte \\x{:02X} at column {} is not text", c, i + 1)};
        i += n;
    }
}

// `t` holds the arguments after the command word, so min and max leave out the time and the
// command.
void Expect(const std::vector<std::string>& t, std::size_t min, std::size_t max, std::string_view usage) {
    if (t.size() < min || t.size() > max) throw LineError{fmt::format("expected \"{}\"", usage)};
}

}  // namespace

namespace {

// The events of a script, line by line; throws LineError at a malformed line.
class LineParser {
public:
    // Appends no event for a blank or comment line, two for "key" and one for the other commands.
    void Line(std::string_view line, std::vector<InputEvent>& events);
    int lineNo() const { return lineNo_; }

private:
    // Times and frames are checked apart, so "at" and "frame" lines may be mixed in any order as
    // long as each kind does not go back.
    double lastTime_ = 0;
    std::int64_t lastFrame_ = 0;
    int lineNo_ = 0;
};

void LineParser::Line(std::string_view line, std::vector<InputEvent>& events) {
    // Counted before anything can throw or return, so blank lines count and an error names the
    // line being read.
    ++lineNo_;
    // The mark is valid UTF-8, so CheckText would let it through and it would stick to the first
    // token, making "at" unknown. It is cut from `line` itself, which keeps `starts` in step with
    // it.
    if (lineNo_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a UTF-8 byte-order mark
    CheckText(line);
    std::vector<std::size_t> starts;
    auto t = Tokenize(line, &starts);
    if (t.empty()) return;
    InputEvent e;
    e.line = lineNo_;
    if (t[0] == "at") {
        // Three tokens at least, since t[2] is read below without another check.
        if (t.size() < 3) throw LineError{"expected \"at SECONDS COMMAND ...\""};
        e.time = Number(t[1], "time");
        if (e.time < 0) throw LineError{fmt::format("time {} is negative", t[1])};
        // An equal time is accepted, so several events can share one moment: 2.0 after 2.0 passes,
        // 1.5 after 2.0 does not.
        if (e.time < lastTime_)
            throw LineError{fmt::format("time {} is earlier than the line before ({})", t[1], lastTime_)};
        lastTime_ = e.time;
    } else if (t[0] == "frame") {
        if (t.size() < 3) throw LineError{"expected \"frame N COMMAND ...\""};
        int f = Integer(t[1], "frame");
        if (f < 0) throw LineError{fmt::format("frame {} is negative", t[1])};
        if (f < lastFrame_)
            throw LineError{fmt::format("frame {} is earlier than the line before ({})", f, lastFrame_)};
        e.frame = lastFrame_ = f;
    } else {
        throw LineError{fmt::format("a line starts with \"at SECONDS\" or \"frame N\", not \"{}\"", t[0])};
    }
    const std::string& cmd = t[2];
    std::vector<std::string> args(t.begin() + 3, t.end());
    using K = InputEvent::Kind;
    auto pointer = [&](K kind) {
        Expect(args, 2, 3, cmd + " X Y [ID]");
        e.kind = kind;
        e.position = {Coordinate(args[0], "x"), Coordinate(args[1], "y")};
        if (args.size() == 3) e.pointerId = Integer(args[2], "pointer id");
        if (e.pointerId < 0) throw LineError{"the pointer id is negative"};
    };
    auto key = [&](const std::string& name) {
        auto k = KeyCodeFromName(name);
        if (!k || *k == KeyCode::None) throw LineError{fmt::format("no key \"{}\"", name)};
        return *k;
    };
    if (cmd == "tap") {
        Expect(args, 1, 1, "tap PATH");
        e.kind = K::Tap;
        e.path = args[0];
    } else if (cmd == "down") {
        pointer(K::PointerDown);
    } else if (cmd == "drag") {
        pointer(K::PointerDrag);
    } else if (cmd == "up") {
        pointer(K::PointerUp);
    } else if (cmd == "key") {
        Expect(args, 1, 1, "key NAME");
        e.kind = K::KeyDown;
        e.key = key(args[0]);
        // Pushes a copy as the press; the same event, turned into the release, is pushed at the
        // end with the same due point and line.
        events.push_back(e);
        e.kind = K::KeyUp;  // the queue keeps it held for the frame
    } else if (cmd == "keydown" || cmd == "keyup") {
        Expect(args, 1, 1, cmd + " NAME");
        e.kind = cmd == "keydown" ? K::KeyDown : K::KeyUp;
        e.key = key(args[0]);
    } else if (cmd == "type") {
        if (args.size() < 2) throw LineError{"expected \"type PATH TEXT\""};
        e.kind = K::Type;
        e.path = args[0];
        // The text is the rest of the line as written, unless it is one quoted token.
        if (args.size() == 2) e.text = args[1];
        else e.text = std::string(line.substr(starts[4], starts.back() - starts[4]));
        while (!e.text.empty() && (e.text.back() == '\r' || e.text.back() == ' ' || e.text.back() == '\t'))
            e.text.pop_back();
    } else if (cmd == "choose") {
        Expect(args, 2, 2, "choose PATH INDEX");
        e.kind = K::Choose;
        e.path = args[0];
        e.index = Integer(args[1], "option");
    } else {
        throw LineError{fmt::format(
            "unknown command \"{}\" (tap, down, drag, up, key, keydown, keyup, type, choose)", cmd)};
    }
    events.push_back(std::move(e));
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    LineParser parser;
    std::size_t pos = 0;
    try {
        // Text that ends in a newline, or is empty, gives one last empty line, which the parser
        // skips.
        while (pos <= text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            parser.Line(text.substr(pos, end - pos), script.events_);
            if (end == text.size()) break;
            pos = end + 1;
        }
    } catch (const LineError& le) {
        if (error) *error = fmt::format("line {}: {}", parser.lineNo(), le.message);
        return std::nullopt;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = fmt::format("{}: {}", file.string(), message);
        return std::nullopt;
    };
    // With the error code a missing file does not throw; it counts as no folder and fails at the
    // open below.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return fail("is a folder, not a script");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(fmt::format("cannot be read ({})", std::strerror(errno)));
    // Read in blocks and parse line by line: a device or a pipe that never ends, or a line that
    // never ends, is refused once it passes its cap, and no more than one line is held at a time.
    InputScript script;
    LineParser parser;
    std::string line;
    std::vector<char> block(64 * 1024);
    std::uint64_t total = 0;
    try {
        // The last, short read sets the fail state but still delivers gcount() bytes, which are
        // handled before this test ends the loop.
        while (in) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            const std::size_t got = static_cast<std::size_t>(in.gcount());
            total += got;
            if (total > kMaxScriptBytes)
                return fail(fmt::format("is larger than {} bytes; a script is at most that", kMaxScriptBytes));
            std::string_view rest(block.data(), got);
            while (!rest.empty()) {
                const std::size_t nl = rest.find('\n');
                const std::size_t take = nl == std::string_view::npos ? rest.size() : nl;
                // Tested before appending, so `line` never grows past the cap. The parser has not
                // seen this line yet, hence the + 1.
                if (line.size() + take > kMaxLineBytes)
                    return fail(fmt::format("line {}: longer than {} bytes; a line is at most that",
                                            parser.lineNo() + 1, kMaxLineBytes));
                line.append(rest.substr(0, take));
                // No newline left in the block: the part stays in `line` and the next block
                // continues it.
                if (nl == std::string_view::npos) break;
                parser.Line(line, script.events_);
                line.clear();
                rest.remove_prefix(nl + 1);
            }
        }
        // The end of the file is normal, but a read error must not pass a cut-off script as
        // complete.
        if (in.bad()) return fail("cannot be read to its end");
        // The last line may have no newline; after a final newline this is an empty line and adds
        // nothing.
        parser.Line(line, script.events_);
    } catch (const LineError& le) {
        return fail(fmt::format("line {}: {}", parser.lineNo(), le.message));
    }
    return script;
}

// Leaves the script unchanged, so it can be fed again.
void InputScript::Feed(World& world) const {
    auto& queue = world.Get<InputQueue>();
    for (const auto& e : events_) queue.Enqueue(e);
}

}  // namespace platform
