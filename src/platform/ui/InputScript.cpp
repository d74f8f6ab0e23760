#include "platform/ui/InputScript.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/io/Resources.hpp"

namespace platform {

namespace {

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
        if (i >= line.size() || line[i] == '#') break;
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
                if (c == '\\' && i < line.size()) c = line[i++];
                token += c;
            }
            if (!closed) throw LineError{"a quoted token is not closed"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token += line[i++];
        }
        out.push_back(std::move(token));
    }
    if (starts) starts->push_back(i);
    return out;
}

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
    if (std::abs(v) > std::numeric_limits<float>::max())
        throw LineError{fmt::format("{} \"{}\" is out of range", what, s)};
    return static_cast<float>(v);
}

int Integer(const std::string& s, std::string_view what) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size())
        throw LineError{fmt::format("{} \"{}\" is not a whole number", what, s)};
    return v;
}

void Expect(const std::vector<std::string>& t, std::size_t min, std::size_t max, std::string_view usage) {
    if (t.size() < min || t.size() > max) throw LineError{fmt::format("expected \"{}\"", usage)};
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark
    double lastTime = 0;
    std::int64_t lastFrame = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        try {
            std::vector<std::size_t> starts;
            auto t = Tokenize(line, &starts);
            if (t.empty()) continue;
            InputEvent e;
            e.line = lineNo;
            if (t[0] == "at") {
                if (t.size() < 3) throw LineError{"expected \"at SECONDS COMMAND ...\""};
                e.time = Number(t[1], "time");
                if (e.time < 0) throw LineError{fmt::format("time {} is negative", t[1])};
                if (e.time < lastTime)
                    throw LineError{fmt::format("time {} is earlier than the line before ({})", t[1], lastTime)};
                lastTime = e.time;
            } else if (t[0] == "frame") {
                if (t.size() < 3) throw LineError{"expected \"frame N COMMAND ...\""};
                int f = Integer(t[1], "frame");
                if (f < 0) throw LineError{fmt::format("frame {} is negative", t[1])};
                if (f < lastFrame)
                    throw LineError{fmt::format("frame {} is earlier than the line before ({})", f, lastFrame)};
                e.frame = lastFrame = f;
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
                script.events_.push_back(e);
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
            script.events_.push_back(std::move(e));
        } catch (const LineError& le) {
            if (error) *error = fmt::format("line {}: {}", lineNo, le.message);
            return std::nullopt;
        }
        if (end == text.size()) break;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        if (error) *error = fmt::format("{}: is a folder, not a script", file.string());
        return std::nullopt;
    }
    auto text = ReadFileText(file);
    if (!text) {
        if (error) *error = fmt::format("{}: cannot be read", file.string());
        return std::nullopt;
    }
    std::string inner;
    auto script = Parse(*text, &inner);
    if (!script && error) *error = fmt::format("{}: {}", file.string(), inner);
    return script;
}

void InputScript::Feed(World& world) const {
    auto& queue = world.Get<InputQueue>();
    for (const auto& e : events_) queue.Enqueue(e);
}

}  // namespace platform
