/*
 * Steps a real World with hand-made events in its InputQueue and checks what comes out at the
 * other end. The first test reads the keys through Input from inside a component's Update, so it
 * covers the whole path from Enqueue through Step to game code. The second follows an event that
 * cannot be delivered to both places its error shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/InputQueue.hpp"

using namespace platform;

namespace {

// Samples the keys every frame from Update, as game code does.
struct KeyProbe : Component {
    KeyCode key = KeyCode::Escape;
    std::vector<std::string> frames;
    void Update() override {
        // Each frame adds three letters: D for the press edge, H for held and U for the release
        // edge. "DH-" is the frame of the press, and "--U" the frame of the release, in which the
        // key no longer counts as held.
        frames.push_back(std::string(Input::GetKeyDown(key) ? "D" : "-") + (Input::GetKey(key) ? "H" : "-") +
                         (Input::GetKeyUp(key) ? "U" : "-"));
    }
};

}  // namespace

TEST(InputQueue, KeysGoDownAndUpOncePerFrame) {
    struct Case {
        const char* what;
        void (*feed)(InputQueue&);
        std::vector<std::string> expected;  // five frames
    };
    const std::vector<Case> cases = {
        {"held for two frames",
         [](InputQueue& q) {
             // Frames count from 1, so frame 2 is the second Step and the second entry of the
             // expected list.
             q.Enqueue({.kind = InputEvent::Kind::KeyDown, .frame = 2, .key = KeyCode::Escape});
             q.Enqueue({.kind = InputEvent::Kind::KeyUp, .frame = 4, .key = KeyCode::Escape});
         },
         {"---", "DH-", "-H-", "--U", "---"}},
        {"down and up in one frame is still one held frame",
         [](InputQueue& q) {
             q.Enqueue({.kind = InputEvent::Kind::KeyDown, .frame = 2, .key = KeyCode::Escape});
             q.Enqueue({.kind = InputEvent::Kind::KeyUp, .frame = 2, .key = KeyCode::Escape});
         },
         {"---", "DH-", "--U", "---", "---"}},
        {"by time: due at the first frame at or after it",
         [](InputQueue& q) {
             // Steps are 0.1 s long, so 0.15 falls between the first two frames and waits for the
             // second. The release at 0.2 is due in that same frame and shows one frame later, as
             // in the case above.
             q.Enqueue({.kind = InputEvent::Kind::KeyDown, .time = 0.15, .key = KeyCode::Escape});
             q.Enqueue({.kind = InputEvent::Kind::KeyUp, .time = 0.2, .key = KeyCode::Escape});
         },
         {"---", "DH-", "--U", "---", "---"}},
        {"a second down while held is not a new press",
         [](InputQueue& q) {
             q.Enqueue({.kind = InputEvent::Kind::KeyDown, .frame = 1, .key = KeyCode::Escape});
             q.Enqueue({.kind = InputEvent::Kind::KeyDown, .frame = 2, .key = KeyCode::Escape});
             q.Enqueue({.kind = InputEvent::Kind::KeyUp, .frame = 3, .key = KeyCode::Escape});
         },
         {"DH-", "-H-", "--U", "---", "---"}},
        {"another key leaves it alone",
         [](InputQueue& q) { q.Enqueue({.kind = InputEvent::Kind::KeyDown, .frame = 1, .key = KeyCode::Space}); },
         {"---", "---", "---", "---", "---"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        auto* probe = w.CreateObject("probe")->AddComponent<KeyProbe>();
        c.feed(w.Get<InputQueue>());
        for (int i = 0; i < 5; ++i) w.Step(0.1f);
        EXPECT_EQ(probe->frames, c.expected);
        // Holds for the Space case too: an event nobody looks at is still taken off the queue.
        EXPECT_EQ(w.Get<InputQueue>().pending(), 0u);
    }
}

TEST(InputQueue, ATapOnAMissingObjectIsReportedWithItsLine) {
    World w;
    std::vector<std::string> errors;
    w.SetLogSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    // Neither a frame nor a time is given, so the tap is due at the first Step.
    w.Get<InputQueue>().Enqueue({.kind = InputEvent::Kind::Tap, .path = "Canvas/Nope", .line = 7});
    w.Step(0.1f);
    EXPECT_EQ(errors, std::vector<std::string>{"input line 7: no active object \"Canvas/Nope\""});
    // The queue keeps the same text that went to the log.
    EXPECT_EQ(w.Get<InputQueue>().errors(), errors);
}
