/*
 * Checks the text format that drives input: parsing from a string, loading from a file, and
 * playing the result into a World. A bad script gives no result and an error naming the line,
 * which the tests compare word for word, so a change of wording must be made here too. Good
 * scripts are checked through the event list and, in the last test, by stepping a world and noting
 * in which frame each tap lands.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/InputScript.hpp"
#include "platform/ui/UiFactory.hpp"

using namespace platform;

TEST(InputScript, AMalformedLineIsNamed) {
    struct Case {
        const char* script;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"at 1 tap A\nat x tap B", "line 2: time \"x\" is not a number"},
        {"# intro\n\nat 1 jump", "line 3: unknown command \"jump\" (tap, down, drag, up, key, keydown, keyup, type, choose)"},
        {"at 1 key Esc", "line 1: no key \"Esc\""},
        {"at 2 key Escape\nat 1 key Space", "line 2: time 1 is earlier than the line before (2)"},
        {"at 1 down 10", "line 1: expected \"down X Y [ID]\""},
        {"at 1 down 10 20 -1", "line 1: the pointer id is negative"},
        {"tap Canvas/Btn", "line 1: a line starts with \"at SECONDS\" or \"frame N\", not \"tap\""},
        {"frame 1.5 tap A", "line 1: frame \"1.5\" is not a whole number"},
        {"at 1 tap \"Canvas/Popup Normal", "line 1: a quoted token is not closed"},
        {"at 1 tap A B", "line 1: expected \"tap PATH\""},
        {"at 1 down nan 20", "line 1: x \"nan\" is not a number"},
        {"at 1 drag 10 -inf", "line 1: y \"-inf\" is not a number"},
        {"at 1 up 1e39 20", "line 1: x \"1e39\" is out of range"},
        {"at 1 down 10 -1e39", "line 1: y \"-1e39\" is out of range"},
        // Bytes that are not text are shown escaped, never echoed raw.
        {"at 1 tap A\nat 1 tap \x01\x02", "line 2: byte \\x01 at column 10 is not text"},
        {"at 1 tap Canvas/\xFF", "line 1: byte \\xFF at column 17 is not text"},
        {"at 1 \x7F", "line 1: byte \\x7F at column 6 is not text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.script, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, AFolderIsNoScript) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("qm_script_folder_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_FALSE(InputScript::Load(folder, &error));
    EXPECT_EQ(error, folder.string() + ": is a folder, not a script");
    std::filesystem::remove_all(folder);
}

// A file is read line by line up to its caps: a device without end, a line without end and a
// script past the size cap are refused with a message, not read into memory whole.
TEST(InputScript, AFileIsReadWithinItsCaps) {
    const auto dir = std::filesystem::temp_directory_path() / ("qm_script_caps_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path is returned.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    std::string error;
    // This device gives zero bytes for ever and never a newline, so the cap on a line is what ends
    // the read.
    EXPECT_FALSE(InputScript::Load("/dev/zero", &error));
    EXPECT_EQ(error, "/dev/zero: line 1: longer than 4096 bytes; a line is at most that");

    // The second line is 9 + 5000 bytes long. The short first line shows that the message counts
    // lines and does not just say 1.
    const auto longLine = write("long_line.txt", "at 1 key A\nat 2 tap " + std::string(5000, 'x') + "\n");
    EXPECT_FALSE(InputScript::Load(longLine, &error));
    EXPECT_EQ(error, longLine.string() + ": line 2: longer than 4096 bytes; a line is at most that");

    std::string big;
    // Every line here is short and valid, so nothing but the size of the whole can be refused. The
    // loop ends with the first line that passes the cap.
    for (int i = 0; big.size() <= InputScript::kMaxScriptBytes; ++i) big += "frame " + std::to_string(i) + " key A\n";
    const auto bigFile = write("big.txt", big);
    EXPECT_FALSE(InputScript::Load(bigFile, &error));
    EXPECT_EQ(error, bigFile.string() + ": is larger than 4194304 bytes; a script is at most that");

    // Under the caps, lines that cross the reader's blocks come out whole, the last without its newline.
    std::string many = "\xEF\xBB\xBF";
    for (int i = 0; i < 20000; ++i) many += "frame " + std::to_string(i) + " tap Canvas/Btn" + std::to_string(i) + "\n";
    many += "frame 20000 key A";
    auto script = InputScript::Load(write("many.txt", many), &error);
    ASSERT_TRUE(script) << error;
    // 20000 taps give one event each, and the closing "key" gives two, a down and an up.
    ASSERT_EQ(script->events().size(), 20002u);
    EXPECT_EQ(script->events()[12345].path, "Canvas/Btn12345");
    EXPECT_EQ(script->events()[12345].line, 12346);
    EXPECT_EQ(script->events().back().line, 20001);

    EXPECT_FALSE(InputScript::Load(dir / "missing.txt", &error));
    EXPECT_EQ(error, (dir / "missing.txt").string() + ": cannot be read (No such file or directory)");
    std::filesystem::remove_all(dir);
}

TEST(InputScript, ReadsEveryCommand) {
    std::string error;
    // One script mixes what the reader must put up with: a Windows line end, a quoted path with a
    // space, a key name in lower case, a trailing comment, and times followed by frame numbers.
    auto s = InputScript::Parse(
        "at 0.5 tap \"Canvas/Popup Normal/BtnOk\"\r\n"
        "at 1 key escape\n"
        "at 1.5 down 540 960 1\n"
        "frame 3 type Canvas/Coupon/Input ABC 12   # a coupon\n"
        "frame 4 choose Canvas/Picker 2\n",
        &error);
    ASSERT_TRUE(s) << error;
    using K = InputEvent::Kind;
    const auto& e = s->events();
    // Five lines make six events, since "key" becomes a down and an up. From e[3] on, the index is
    // therefore one ahead of the line.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].path, "Canvas/Popup Normal/BtnOk");
    EXPECT_EQ(e[1].kind, K::KeyDown);
    EXPECT_EQ(e[2].kind, K::KeyUp);
    EXPECT_EQ(e[2].key, KeyCode::Escape);
    EXPECT_EQ(e[3].position, (Vector2{540, 960}));
    EXPECT_EQ(e[3].pointerId, 1);
    EXPECT_EQ(e[4].frame, 3);
    // The text runs on to the comment: its inner space is kept, the blanks before the # are
    // dropped.
    EXPECT_EQ(e[4].text, "ABC 12");
    EXPECT_EQ(e[5].index, 2);
    EXPECT_EQ(e[5].line, 5);
}

TEST(InputScript, AScriptedRunClicksAButtonByPath) {
    World w;
    Canvas* canvas = UiFactory::CreateCanvas(w, "Canvas", 1080, 1920);
    GameObject* title = UiFactory::CreateObject(w, "Title", canvas->transform(), UiFactory::Stretch());
    std::vector<std::string> log;
    // The button is a grandchild of the canvas, so the script has to name it by its full path.
    Button* start = UiFactory::CreateButton(w, "BtnStart", title->transform(), {{0, -400}, {300, 120}}, "Start");
    start->AddListener([&] { log.push_back(fmt::format("start at frame {}", w.time().frameCount)); });
    // A covering popup shows from frame 20: the later tap reaches the popup, not the button.
    Button* cover = UiFactory::CreateButton(w, "Popup", canvas->transform(), UiFactory::Stretch());
    cover->AddListener([&] { log.push_back("popup"); });
    // Hidden at first, or it would cover the button for the first two taps as well.
    cover->gameObject()->SetActive(false);

    std::string error;
    // With steps of 0.05 s, 0.1 is reached in frame 2 and 0.25 in frame 5. The third tap goes by
    // frame number and comes after the popup is shown.
    auto script = InputScript::Parse(
        "at 0.1 tap Canvas/Title/BtnStart\n"
        "at 0.25 tap Canvas/Title/BtnStart\n"
        "frame 30 tap Canvas/Title/BtnStart\n",
        &error);
    ASSERT_TRUE(script) << error;
    script->Feed(w);
    for (int i = 0; i < 40; ++i) {
        if (i == 20) cover->gameObject()->SetActive(true);
        w.Step(0.05f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"start at frame 2", "start at frame 5", "popup"}));
    // A tap whose target is covered is no error: the path was found, and the press went to what
    // lies on top there.
    EXPECT_TRUE(w.Get<InputQueue>().errors().empty());
}
