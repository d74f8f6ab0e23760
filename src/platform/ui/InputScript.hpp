#pragma once
// Input scripts: timed pointer and key events for the headless player, one per line.
//
//   # a comment (also after a command); blank lines are skipped
//   at 1.5 tap Canvas/Title/BtnStart      tap the centre of an active UI object
//   at 2.0 key Escape                      press and release a key
//   at 2.0 keydown A / at 2.5 keyup A      hold a key
//   at 3.0 down 540 960 [id]               pointer press, drag and release in screen pixels
//   at 3.1 drag 600 960 [id]               (origin at the lower left; id 0 is the first finger)
//   at 3.2 up 600 960 [id]
//   at 4.0 type Canvas/Coupon/Input ABC12  tap a field, type the rest of the line, leave it
//   at 5.0 choose Canvas/Menu/Picker 2     open a dropdown and pick option 2
//   frame 90 tap Canvas/Title/BtnStart     at a frame number instead of a time
//
// Times are unscaled seconds since the start, and must not go back (nor frame numbers).
// A token with spaces or a leading # is written in double quotes ("Canvas/Popup Normal/BtnOk").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/InputQueue.hpp"

namespace platform {

class InputScript {
public:
    // A script file is read up to these sizes; past them it is refused (a device or a pipe that
    // never ends, a line without end). About 200,000 events, and a line far past any command.
    static constexpr std::uint64_t kMaxScriptBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxLineBytes = 4096;

    // Nothing, with `error` as "line N: what is wrong", at the first malformed line.
    static std::optional<InputScript> Parse(std::string_view text, std::string* error);
    // As Parse, with the file's name before the line ("input.txt: line 3: ..."); read line by line.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error);

    // Queues every event on the World's input queue.
    void Feed(World& world) const;
    const std::vector<InputEvent>& events() const { return events_; }

private:
    std::vector<InputEvent> events_;
};

}  // namespace platform
