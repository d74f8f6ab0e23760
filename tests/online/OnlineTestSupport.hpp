#pragma once
// The server layer in a fresh World: the account fixture's save store and account model, a
// server object with ServerManager and AppPlayManager, the shared code table, error-code rows
// for every number with an action, and a scripted transport whose replies are delivered before
// the next frame (never inside the post).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ServerTextEncoding.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "online/ServerReply.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/io/Json.hpp"
#include <atomic>
#include <filesystem>
#include <unistd.h>

#include "foundation/GameDataDefine.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm::test {

namespace fs = std::filesystem;

// Enough of the tables for the account model to build an account: a few chapters, talents,
// levels and two characters (the second the default).
inline std::shared_ptr<JsonData_Total> OnlineTables() {
    auto t = std::make_shared<JsonData_Total>();
    for (int mode = 1; mode <= 2; ++mode)
        for (int no = 1; no <= 3; ++no) {
            ChapterData c;
            c.No = no;
            c.Mode = mode;
            c.IsOpen = 1;
            t->listChapterData.push_back(c);
        }
    t->listCharacterTalentData.resize(2);
    t->listUserLvData = {{1, 100, 100, 0}, {2, 0, 0, 0}};
    CharacterData a, b;
    a.No = "10001";
    a.Is_Open = 1;
    b.No = "10002";
    b.Is_Open = 1;
    b.Default = 1;
    t->listCharacterData = {a, b};
    return t;
}

inline ServerSettings SharedSettings() {
    std::string error;
    auto settings = ServerSettings::Load(ServerSettings::DefaultPath(fs::path(QM_SOURCE_DIR) / "content"), &error);
    EXPECT_TRUE(settings) << error;
    return settings.value_or(ServerSettings{});
}

// "ret=1,size=..,data=.." around the encoded JSON.
inline std::string Framed(const std::string& json) {
    return ServerReplyFrame::Frame("1", Base64Manager::Base64Encoding(json));
}

inline platform::HttpResponse Ok(std::string body) {
    platform::HttpResponse r;
    r.result = platform::HttpResult::Success;
    r.status = 200;
    r.body = std::move(body);
    return r;
}
inline platform::HttpResponse NetworkError() { return platform::HttpResponse{}; }
inline platform::HttpResponse HttpStatus(int status) {
    platform::HttpResponse r;
    r.result = platform::HttpResult::ProtocolError;
    r.status = status;
    r.body = "error";
    return r;
}

// Error rows: "x" and every number with an action, plus "0" and "99" (rows without an action).
inline std::vector<ErrorCodeData> ErrorRows() {
    std::vector<ErrorCodeData> rows;
    for (const char* code : {"x", "0", "1", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "22", "23",
                             "24", "25", "41", "42", "43", "44", "95", "96", "97", "98", "99", "101", "201", "202",
                             "203", "204", "401", "402", "403", "404", "405", "406", "407", "501", "502", "503",
                             "504", "601"}) {
        ErrorCodeData row;
        row.Name = std::string("E") + code;
        row.Code = code;
        row.Comment = std::string("title ") + code;
        row.Error_Desc = std::string("desc ") + code;
        row.Button_1 = "b1";
        row.Button_2 = std::string(code) == "x" ? "quit" : "";
        rows.push_back(row);
    }
    return rows;
}

class FakeTransport : public ServerTransport {
public:
    struct Sent {
        std::string url;
        std::string page;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string json;  // the decoded "data"
        int timeoutSeconds = 0;
        Id id = 0;
    };
    // The reply to a post (nothing: it never answers).
    std::function<std::optional<platform::HttpResponse>(const Sent&)> responder;
    std::vector<Sent> sent;

    Id Post(platform::HttpRequest request, Completion completion) override {
        Sent s;
        s.url = request.url;
        s.page = request.url.substr(request.url.rfind('/') + 1);
        s.fields = request.form.fields();
        for (const auto& [name, value] : s.fields)
            if (name == "data") s.json = Base64Manager::Base64Decoding(value);
        s.timeoutSeconds = request.timeoutSeconds;
        s.id = ++next_;
        sent.push_back(s);
        waiting_.push_back({s, std::move(completion)});
        return s.id;
    }
    void Cancel(Id id) override {
        for (auto& w : waiting_)
            if (w.sent.id == id) w.completion = nullptr;
    }
    // Answers what was posted so far (the frame loop's poll).
    void Deliver() {
        auto batch = std::move(waiting_);
        waiting_.clear();
        for (auto& w : batch) {
            if (!w.completion) continue;
            std::optional<platform::HttpResponse> reply = responder ? responder(w.sent) : std::nullopt;
            if (reply)
                w.completion(*reply);
            else
                waiting_.push_back(std::move(w));
        }
    }
    std::size_t Count(const std::string& page) const {
        std::size_t n = 0;
        for (const auto& s : sent) n += s.page == page;
        return n;
    }
    std::vector<std::string> Pages() const {
        std::vector<std::string> out;
        for (const auto& s : sent) out.push_back(s.page);
        return out;
    }

private:
    struct Waiting {
        Sent sent;
        Completion completion;
    };
    std::vector<Waiting> waiting_;
    Id next_ = 0;
};

// Records what the server layer asks of the scene.
class RecordingHost : public ServerHost {
public:
    std::vector<std::string> calls;
    bool signedIn = false;
    std::function<void(bool, std::string)> pendingSignIn;
    void StopBack() override { calls.push_back("stop back"); }
    void StartBack() override { calls.push_back("start back"); }
    void QuitApp(platform::World& world) override {
        calls.push_back("quit");
        ServerHost::QuitApp(world);
    }
    void OpenURL(const std::string& url) override { calls.push_back("url " + url); }
    void PopupOpen_Issue(bool ok, const std::string& url) override {
        calls.push_back(std::string("issue ") + (ok ? "ok " : "game ") + url);
    }
    void PopupOpen_Login() override { calls.push_back("login popup"); }
    void PopupOpen_Update(const std::string& url) override { calls.push_back("update " + url); }
    void PopupOpen_LoadingScene() override { calls.push_back("loading scene"); }
    bool IsSignIn(const std::string&) override { return signedIn; }
    void SignIn(const std::string& type, std::function<void(bool, std::string)> done) override {
        calls.push_back("sign in " + type);
        pendingSignIn = std::move(done);
    }
    std::size_t Count(const std::string& call) const {
        std::size_t n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("qm_online_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        settings = SharedSettings();
        ASSERT_TRUE(Base64Manager::SetCodeTable(settings.base64CodeTable));
        NewWorld();
        MakeServer();
    }
    void TearDown() override {
        transport.reset();
        app = nullptr;
        server = nullptr;
        account = nullptr;
        store = nullptr;
        world.reset();
        Base64Manager::ClearCodeTable();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // A new run of the app on the same folder: a new World, so the app's statics start fresh.
    void NewWorld() {
        app = nullptr;
        server = nullptr;
        account = nullptr;
        store = nullptr;
        world.reset();
        platform::WorldOptions o;
        o.app.persistentDataPath = folder.string();
        world = std::make_unique<platform::World>(std::move(o));
        // Kept, not printed: these worlds run without a table manager on purpose.
        world->SetLogSink([this](platform::LogLevel, std::string_view text) { logs.emplace_back(text); });
        // What the settings give a run of the app.
        AppPlayManager::_strServer = serverUrl;
        ServerDefine::_gCdnSvr = "http://cdn.test/closed.html";
        FunctionManager::SetLoginTime("2024-03-10 09:00:00");
        FunctionManager::TimerStart("2024-03-10 09:00:00");
        auto* go = world->CreateObject("Account");
        store = go->AddComponent<ServerDataManager>();
        account = go->AddComponent<GameDataManager>();
        account->Init(OnlineTables());
    }

    // The persistent server object of the title.
    void MakeServer() {
        auto* go = world->CreateObject("ServerObject");
        server = go->AddComponent<ServerManager>();
        app = go->AddComponent<AppPlayManager>();
        transport = std::make_shared<FakeTransport>();
        server->SetTransport(transport);
        server->SetHost(&host);
        server->Init(ErrorRows());
        store->Init();
    }

    // One frame: replies delivered, then the frame runs.
    void Step(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) {
            transport->Deliver();
            world->Step(dt);
        }
    }
    // Frames until the transport is idle (at most `limit`).
    bool StepUntilIdle(int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (server->IsIdle() && !server->_popupNormal.shown) return true;
            Step();
        }
        return false;
    }
    // A game-server reply {"result": .., "err_no": .., extra...}.
    static std::string Reply(const std::string& result, const std::string& err = "0",
                             platform::OrderedJson extra = platform::OrderedJson::object()) {
        platform::OrderedJson j;
        j["result"] = result;
        for (auto& [k, v] : extra.items()) j[k] = v;
        j["err_no"] = err;
        return j.dump();
    }
    // Every post of this page is answered with that JSON (framed); others never answer.
    void AnswerPage(const std::string& page, const std::string& json) { pageReplies[page] = json; InstallResponder(); }
    void InstallResponder() {
        transport->responder = [this](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
            auto it = pageReplies.find(s.page);
            if (it == pageReplies.end()) return std::nullopt;
            return Ok(Framed(it->second));
        };
    }

    fs::path folder;
    std::string serverUrl = "http://api.test/";  // the settings' server of every run
    std::unique_ptr<platform::World> world;
    ServerDataManager* store = nullptr;
    GameDataManager* account = nullptr;
    ServerSettings settings;
    RecordingHost host;
    std::shared_ptr<FakeTransport> transport;
    ServerManager* server = nullptr;
    AppPlayManager* app = nullptr;
    std::map<std::string, std::string> pageReplies;
    std::vector<std::string> logs;
};

}  // namespace qm::test
