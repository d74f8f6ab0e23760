// Content checks over the lobby as content/ ships it: a tour opens every screen and popup in the
// states it shows, and at each state the checks look at what a player would meet.
//   taps:      every button in view is the first raycast hit of a tap at its centre;
//   texts:     no label shows a text key, and every key the code names has its row;
//   animators: every parameter, state and event the code uses is in the shipped controller;
//   scrolls:   every bar and carousel the code reads is wired to a scroll view, in step with it;
//   managers:  every manager the lobby's screens look up is in the lobby scene.
// A finding is "<check> <path>: <what>". One listed below (known, or meant) is skipped; a listed
// entry that no longer turns up fails too, so the lists stay true.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/EquipmentManager.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/Inventory_Slot.hpp"
#include "equipment_shop/MainScene_Forge.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "equipment_shop/MainScene_Popup_PopupShop.hpp"
#include "equipment_shop/MainScene_ShopBoxPopup.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/localization/LocalizingText.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/lookups/QuestDataManager.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "lobby/MainSceneManager.hpp"
#include "lobby/MainScene_PC_Select.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Achievement.hpp"
#include "lobby/MainScene_Popup_PC_LevelUp.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerManager.hpp"
#include "online/services/AdManager.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "online/services/AppleSignInManager.hpp"
#include "online/services/GeneralShareManager.hpp"
#include "online/services/GoogleSignInManager.hpp"
#include "online/services/ReviewManager.hpp"
#include "online/services/WebView.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiDriver.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/QuestManager.hpp"
#include "progress/RewardListData.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/ServerDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

using platform::GameObject;

struct Listed {
    const char* finding;  // the start of the finding it stands for
    const char* why;
};

// Findings that are so on purpose.
constexpr Listed kOnPurpose[] = {
    {"taps MainCanvas/Mid/Mid_Inven/Inventory/Armor: a tap at its centre reaches nothing",
     "an empty equipped slot shows no frame and has nothing to open (Inventory_Slot::Click)"},
    {"taps MainCanvas/Mid/Mid_Inven/Inventory/Hat: a tap at its centre reaches nothing", "as above"},
    {"taps MainCanvas/Mid/Mid_Inven/Inventory/RingL: a tap at its centre reaches nothing", "as above"},
    {"taps MainCanvas/Mid/Mid_Inven/Inventory/RingR: a tap at its centre reaches nothing", "as above"},
    {"taps MainCanvas/Mid/Mid_Inven/Inventory/Drone: a tap at its centre reaches nothing", "as above"},
};

std::string PathOf(const GameObject* go) {
    std::vector<std::string> names;
    for (const platform::Transform* t = go->transform(); t; t = t->parent())
        names.push_back(t->gameObject()->name());
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
    return out;
}

bool Under(const std::string& path, const std::vector<std::string>& roots) {
    for (const std::string& r : roots)
        if (path == r || path.rfind(r + "/", 0) == 0) return true;
    return false;
}

// ---- taps

// What a tap at the point reaches: the object that takes its press, when its click goes there too.
GameObject* TapTarget(platform::EventSystem& es, platform::Vector2 p) {
    using platform::EventSystem;
    GameObject* hit = es.Raycast(p);
    GameObject* press = EventSystem::GetEventHandler<platform::IPointerDownHandler>(hit);
    if (!press) press = EventSystem::GetEventHandler<platform::IPointerClickHandler>(hit);
    GameObject* click = EventSystem::GetEventHandler<platform::IPointerClickHandler>(hit);
    return click == press ? click : nullptr;
}

// Every button in view under the roots that a tap at its centre does not reach, with what it
// reaches. A popup drawn over another (`layers`, the popups up) covers it on purpose.
std::vector<std::string> TapFindings(platform::World& w, const std::vector<std::string>& roots,
                                     const std::vector<std::string>& layers) {
    auto& es = w.Get<platform::EventSystem>();
    platform::LayoutRebuilder::RebuildAll(w);
    std::vector<GameObject*> buttons;
    es.ForEachActiveUiObject(nullptr, [&](GameObject* go) {
        if (platform::EventSystem::HasHandler<platform::IPointerClickHandler>(go) && Under(PathOf(go), roots))
            buttons.push_back(go);
    });
    std::vector<std::string> out;
    for (GameObject* go : buttons) {
        auto* rt = go->GetComponent<platform::RectTransform>();
        if (!rt) continue;
        // A list's row scrolled out of its view is not in view.
        if (auto* g = go->GetComponent<platform::Graphic>(); g && !g->ShownAt(rt->screenRect().center()))
            continue;
        GameObject* reached = TapTarget(es, rt->screenRect().center());
        if (reached == go) continue;
        GameObject* hit = es.Raycast(rt->screenRect().center());
        const std::string path = PathOf(go);
        if (hit) {
            const std::string over = PathOf(hit);
            bool modal = false;
            for (const std::string& layer : layers)
                if (Under(over, {layer}) && !Under(path, {layer})) modal = true;
            if (modal) continue;
        }
        out.push_back(fmt::format("taps {}: a tap at its centre reaches {}", PathOf(go),
                                  hit ? PathOf(hit) : std::string("nothing")));
    }
    return out;
}

// ---- texts

bool LooksLikeKey(const std::string& text) {
    static const std::regex key(R"(local\d{4})");
    return std::regex_search(text, key);
}

std::vector<std::string> TextFindings(platform::World& w) {
    std::vector<std::string> out;
    const LocalizingManager* loc = LocalizingManager::_this.get();
    w.Get<platform::EventSystem>().ForEachActiveUiObject(nullptr, [&](GameObject* go) {
        for (auto* t : go->GetComponents<platform::Text>()) {
            if (!t->isActiveAndEnabled()) continue;
            const std::string& s = t->text();
            const bool key = LooksLikeKey(s) ||
                             (loc && !s.empty() &&
                              (loc->FindData(s) || loc->FindData_JsonData(s) || loc->FindData_Scene(s)));
            if (key) out.push_back(fmt::format("texts {}: shows the key \"{}\"", PathOf(go), s));
        }
        for (auto* lt : go->GetComponents<LocalizingText>())
            if (loc && !loc->FindData_Scene(lt->GetKey()))
                out.push_back(
                    fmt::format("texts {}: its scene key \"{}\" has no row", PathOf(go), lt->GetKey()));
    });
    return out;
}

// ---- the source, for what the code names

std::string SourceDir() {
    return QM_SOURCE_DIR;
}

// Every .cpp and .hpp under the folders of the repository, with its text.
std::vector<std::pair<std::string, std::string>> Sources(const std::vector<std::string>& dirs) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& dir : dirs)
        for (const auto& e :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(SourceDir()) / dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            out.emplace_back(std::filesystem::relative(e.path(), SourceDir()).string(), text.str());
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The first capture of every match of the pattern in the sources, with the file of its first use.
std::map<std::string, std::string> Named(const std::vector<std::pair<std::string, std::string>>& sources,
                                         const std::regex& pattern) {
    std::map<std::string, std::string> out;
    for (const auto& [file, text] : sources)
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            out.emplace((*it)[1].str(), file);
    return out;
}

// Keys of the logic's text list the code names, with the lookup each goes through: a key of that
// list read through the table-column lookup (TableText) finds no row and shows as it is.
std::vector<std::string> TextKeyFindings(const LocalizingManager& loc,
                                         const std::vector<std::pair<std::string, std::string>>& sources) {
    std::vector<std::string> out;
    for (const auto& [key, file] : Named(sources, std::regex(R"re("(local\d{4})")re")))
        if (!loc.FindData(key)) out.push_back(fmt::format("texts {}: the key \"{}\" has no row", file, key));
    for (const auto& [key, file] : Named(sources, std::regex(R"re("(scene_\w+)")re")))
        if (!loc.FindData_Scene(key))
            out.push_back(fmt::format("texts {}: the scene key \"{}\" has no row", file, key));
    static const std::regex columns(R"re(TableText::\w+\(\s*"(local\d{4})")re");
    for (const auto& [file, text] : sources)
        for (std::sregex_iterator it(text.begin(), text.end(), columns), end; it != end; ++it)
            out.push_back(
                fmt::format("texts {}: \"{}\" is read from the table columns' texts, where it has no row",
                            file, (*it)[1].str()));
    return out;
}

// ---- animators

using ParamType = platform::AnimatorParameterType;

// What the code asks of an animator of the shipped lobby.
struct AnimatorUse {
    const char* code;  // who drives it
    std::function<std::vector<platform::Animator*>()> animators;
    std::vector<std::pair<std::string, ParamType>> parameters;
    std::vector<std::string> events;  // methods the code waits for a clip to call
};

template <typename T>
std::vector<platform::Animator*> Field(platform::World& w, platform::Ref<platform::Animator> T::*field) {
    std::vector<platform::Animator*> out;
    for (T* c : w.FindObjectsOfType<T>(true))
        if (platform::Animator* a = (c->*field).get()) out.push_back(a);
    return out;
}

std::vector<AnimatorUse> AnimatorUses(platform::World& w) {
    using P = ParamType;
    return {
        {"MainScene_World::SetTabBar (src/lobby/MainScene_World.cpp)",
         [&w] { return Field(w, &MainScene_World::_animBtn); },
         {{"iconNo", P::Int}},
         {}},
        {"MainScene_Popup_Achievement (src/lobby/MainScene_Popup_Achievement.cpp)",
         [&w] { return Field(w, &MainScene_Popup_Achievement::_animTab); },
         {{"iCategory", P::Int}},
         {}},
        {"MainScene_Popup_PopupShop::BtnCategory (src/equipment_shop/MainScene_Popup_PopupShop.cpp)",
         [&w] { return Field(w, &MainScene_Popup_PopupShop::_animBtn); },
         {{"iCategory", P::Int}},
         {}},
        {"MainScene_Popup_PC_LevelUp (src/lobby/MainScene_Popup_PC_LevelUp.cpp)",
         [&w] {
             std::vector<platform::Animator*> out;
             for (auto* p : w.FindObjectsOfType<MainScene_Popup_PC_LevelUp>(true))
                 for (auto& a : p->_animStatUnlock)
                     if (a) out.push_back(a.get());
             return out;
         },
         {{"UnlockEffect", P::Trigger}, {"UnlockEffectEnd", P::Trigger}},
         {}},
        {"MainScene_ShopBoxPopup (src/equipment_shop/MainScene_ShopBoxPopup.cpp): the reveal",
         [&w] { return Field(w, &MainScene_ShopBoxPopup::_anim); },
         {{"iState", P::Int}},
         {"ActionFinish"}},
        {"MainScene_ShopBoxPopup (src/equipment_shop/MainScene_ShopBoxPopup.cpp): the box",
         [&w] { return Field(w, &MainScene_ShopBoxPopup::_animBox); },
         {{"open", P::Trigger}},
         {"PlayActionArr"}},
        {"MainScene_Forge (src/equipment_shop/MainScene_Forge.cpp)",
         [&w] { return Field(w, &MainScene_Forge::_anim); },
         {{"Idle", P::Trigger}, {"Active", P::Trigger}, {"Start", P::Trigger}},
         {"AnimationFinish"}},
        {"MainScene_Forging (src/equipment_shop/MainScene_Forge.cpp)",
         [&w] { return Field(w, &MainScene_Forging::_anim); },
         {{"Finish", P::Trigger}},
         {}},
        {"Player_Inven::SetAnim (src/equipment_shop/Inventory_Slot.cpp)",
         [&w] { return Field(w, &Player_Inven::_anim); },
         {{"iType", P::Int}},
         {}},
    };
}

// Every animator of the scene plays a controller whose clip events find their receivers; every use
// of the code finds its animators, its parameters (of its type) and a state's clip calling each
// event it waits for; and every parameter the lobby's code sets is named by some use.
std::vector<std::string> AnimatorFindings(platform::World& w, const std::vector<AnimatorUse>& uses,
                                          const std::vector<std::pair<std::string, std::string>>& sources) {
    std::vector<std::string> out;
    for (platform::Animator* a : w.FindObjectsOfType<platform::Animator>(true)) {
        const platform::AnimatorController* c = a->controller();
        if (!c) {
            out.push_back(fmt::format("animators {}: no controller", PathOf(a->gameObject())));
            continue;
        }
        for (const platform::AnimationClip& clip : c->clips)
            for (const platform::AnimationEvent& e : clip.events) {
                bool received = false;
                for (const auto& comp : a->gameObject()->components())
                    received |= comp->methods().Has(e.function);
                if (!received)
                    out.push_back(fmt::format(
                        "animators {}: the clip \"{}\" of \"{}\" calls \"{}\", which nothing there takes",
                        PathOf(a->gameObject()), clip.name, c->name, e.function));
            }
    }
    std::set<std::string> named;
    for (const AnimatorUse& use : uses) {
        for (const auto& p : use.parameters) named.insert(p.first);
        const auto animators = use.animators();
        if (animators.empty())
            out.push_back(fmt::format("animators {}: its animator is not in the scene", use.code));
        for (platform::Animator* a : animators) {
            const platform::AnimatorController* c = a->controller();
            if (!c) continue;  // said above
            const std::string where = PathOf(a->gameObject());
            for (const auto& [name, type] : use.parameters) {
                const int i = c->FindParameter(name);
                if (i < 0 || c->parameters[static_cast<size_t>(i)].type != type)
                    out.push_back(
                        fmt::format("animators {}: \"{}\" has no parameter \"{}\" of the type {} sets", where,
                                    c->name, name, use.code));
            }
            for (const std::string& event : use.events) {
                bool played = false;
                for (const platform::AnimatorLayer& layer : c->layers)
                    for (const platform::AnimatorState& st : layer.states)
                        if (st.clip >= 0)
                            for (const platform::AnimationEvent& e :
                                 c->clips[static_cast<size_t>(st.clip)].events)
                                played |= e.function == event;
                if (!played)
                    out.push_back(
                        fmt::format("animators {}: no state of \"{}\" calls \"{}\", which {} waits for",
                                    where, c->name, event, use.code));
            }
        }
    }
    static const std::regex set(R"re((?:SetTrigger|ResetTrigger|SetInteger|SetBool|SetFloat)\(\s*"(\w+)")re");
    static const std::regex forge(R"re(\bTrigger\(\s*"(\w+)")re");
    auto names = Named(sources, set);
    for (const auto& [name, file] : Named(sources, forge)) names.emplace(name, file);
    for (const auto& [name, file] : names)
        if (!named.count(name))
            out.push_back(fmt::format("animators {}: sets \"{}\", which no animator use of this check names",
                                      file, name));
    return out;
}

// ---- scroll views

// Every bar of the scene is moved by a scroll view, and every scroll view has its content; the
// carousels the code reads scroll their own content.
std::vector<std::string> ScrollWiringFindings(platform::World& w) {
    std::vector<std::string> out;
    std::set<const platform::Scrollbar*> linked;
    for (platform::ScrollRect* s : w.FindObjectsOfType<platform::ScrollRect>(true)) {
        if (!s->content)
            out.push_back(fmt::format("scrolls {}: a scroll view without content", PathOf(s->gameObject())));
        linked.insert(s->horizontalScrollbar());
        linked.insert(s->verticalScrollbar());
    }
    for (platform::Scrollbar* b : w.FindObjectsOfType<platform::Scrollbar>(true))
        if (!linked.count(b))
            out.push_back(fmt::format("scrolls {}: no scroll view moves this bar", PathOf(b->gameObject())));
    struct Carousel {
        const char* code;
        platform::Scrollbar* bar;
        const GameObject* content;
    };
    std::vector<Carousel> carousels;
    for (auto* m : w.FindObjectsOfType<MainScene_World>(true))
        carousels.push_back({"MainScene_World::UpdateGesture", m->_scrollbar.get(), m->_transContent.get()});
    for (auto* p : w.FindObjectsOfType<MainScene_PC_Select>(true))
        carousels.push_back({"MainScene_PC_Select", p->_scrollbar.get(), p->_rectContent.get()});
    for (const Carousel& c : carousels) {
        if (!c.bar || !c.content) {
            out.push_back(fmt::format("scrolls {}: its bar or content is not set", c.code));
            continue;
        }
        bool moves = false;
        for (platform::ScrollRect* s : w.FindObjectsOfType<platform::ScrollRect>(true))
            if ((s->horizontalScrollbar() == c.bar || s->verticalScrollbar() == c.bar) && s->content &&
                s->content->gameObject() == c.content)
                moves = true;
        if (!moves)
            out.push_back(fmt::format("scrolls {}: no scroll view of {} moves its content with its bar",
                                      PathOf(c.bar->gameObject()), c.code));
    }
    return out;
}

// A scroll view in view stands where its bar says.
std::vector<std::string> ScrollStepFindings(platform::World& w) {
    std::vector<std::string> out;
    for (platform::ScrollRect* s : w.FindObjectsOfType<platform::ScrollRect>()) {
        if (!s->isActiveAndEnabled() || !s->content) continue;
        const std::pair<platform::Scrollbar*, float> bars[] = {
            {s->horizontalScrollbar(), s->horizontalNormalizedPosition()},
            {s->verticalScrollbar(), s->verticalNormalizedPosition()}};
        for (const auto& [bar, at] : bars)
            if (bar && std::abs(bar->value() - at) > 0.01f)
                out.push_back(fmt::format("scrolls {}: the view stands at {:.3f} while its bar reads {:.3f}",
                                          PathOf(s->gameObject()), at, bar->value()));
    }
    return out;
}

// ---- managers

struct Lookup {
    const char* manager;
    std::function<bool(platform::World&)> present;
};

template <typename T>
Lookup This(const char* name) {
    return {name, [](platform::World&) { return T::_this.get() != nullptr; }};
}
template <typename T>
Lookup Found(const char* name) {
    return {name, [](platform::World& w) { return w.FindObjectOfType<T>(true) != nullptr; }};
}

// Every manager the lobby's screens look up; the scan below keeps this list whole.
std::vector<Lookup> Lookups() {
    return {
        This<GameDataManager>("GameDataManager"),
        This<BackBtnManager>("BackBtnManager"),
        This<MainScene_PopupManager>("MainScene_PopupManager"),
        This<MainScene_World>("MainScene_World"),
        This<MyAtlasManager>("MyAtlasManager"),
        This<AppPlayManager>("AppPlayManager"),
        This<ServerDataManager>("ServerDataManager"),
        This<QuestManager>("QuestManager"),
        This<PlayerDataManager>("PlayerDataManager"),
        This<EquipmentManager>("EquipmentManager"),
        This<CoroutineManager>("CoroutineManager"),
        This<AudioManager>("AudioManager"),
        This<TutorialManager>("TutorialManager"),
        This<LocalizingManager>("LocalizingManager"),
        This<ShopDataManager>("ShopDataManager"),
        This<QuestDataManager>("QuestDataManager"),
        This<MainScene_Inventory>("MainScene_Inventory"),
        This<AdManager>("AdManager"),
        This<ServerManager>("ServerManager"),
        This<ModeDataManager>("ModeDataManager"),
        This<MainSceneManager>("MainSceneManager"),
        This<WebView>("WebView"),
        This<GoogleSignInManager>("GoogleSignInManager"),
        This<GeneralShareManager>("GeneralShareManager"),
        This<AppleSignInManager>("AppleSignInManager"),
        This<AnalyticsManager>("AnalyticsManager"),
        Found<ReviewManager>("ReviewManager"),
    };
}

std::vector<std::string> ManagerFindings(platform::World& w, const std::vector<Lookup>& lookups,
                                         const std::vector<std::pair<std::string, std::string>>& sources) {
    std::vector<std::string> out;
    std::set<std::string> known;
    for (const Lookup& l : lookups) {
        known.insert(l.manager);
        if (!l.present(w)) out.push_back(fmt::format("managers {}: not in the lobby scene", l.manager));
    }
    auto names = Named(sources, std::regex(R"re(\b([A-Z]\w*)::_this\b)re"));
    for (const auto& [name, file] : Named(sources, std::regex(R"re(FindObjectOfType<(?:qm::)?(\w+)>)re")))
        names.emplace(name, file);
    for (const auto& [name, file] : names)
        if (!known.count(name))
            out.push_back(
                fmt::format("managers {}: {} looks it up; this check does not know it", name, file));
    return out;
}

// ---- the tour

struct ContentChecks : LobbyFixture {
    std::set<std::string> findings;
    std::vector<std::string> tourErrors;

    void Check(const std::string& state, const std::vector<std::string>& roots) {
        Frames(2);
        for (const std::string& f : TapFindings(*w, roots, PopupRoots()))
            findings.insert(f + " (" + state + ")");
        for (const std::string& f : TextFindings(*w)) findings.insert(f + " (" + state + ")");
        for (const std::string& f : ScrollStepFindings(*w)) findings.insert(f + " (" + state + ")");
    }
    // The checks of the whole scene and of the code, once.
    void CheckScene() {
        const auto all = Sources({"src", "content"});
        const auto lobby = Sources({"src/lobby", "src/equipment_shop", "content/lobby"});
        for (const std::string& f : TextKeyFindings(*LocalizingManager::_this, all)) findings.insert(f);
        for (const std::string& f : AnimatorFindings(*w, AnimatorUses(*w), lobby)) findings.insert(f);
        for (const std::string& f : ScrollWiringFindings(*w)) findings.insert(f);
        for (const std::string& f : ManagerFindings(*w, Lookups(), lobby)) findings.insert(f);
    }
    std::vector<std::string> PopupRoots() {
        std::vector<std::string> roots;
        if (auto* pm = MainScene_PopupManager::_this.get())
            for (GameObject* go : pm->ShownPopups()) roots.push_back(PathOf(go));
        return roots;
    }
    bool Step(const std::string& path) {
        if (Tap(path)) {
            // A screen's tutorial shows a moment after it opens, its second step a moment later.
            Seconds(0.5f);
            Settle();
            FinishTutorials();
            Seconds(1.5f);
            FinishTutorials();
            return true;
        }
        tourErrors.push_back("could not tap " + path);
        return false;
    }
    // Each popup's own way out (its exit, its no, its OK; else the back key) until none is up.
    void CloseAll(int maxSteps = 8) {
        for (int i = 0; i < maxSteps && !PopupRoots().empty(); ++i) {
            const std::string top = PopupRoots().front();
            bool tapped = false;
            for (const char* way :
                 {"/BtnExit", "/BtnYesNo/BtnNo", "/BtnOkGroup/BtnOk", "/BtnNo", "/BtnOk", "/BtnBg"})
                if (!tapped && Shown(top + way)) tapped = Tap(top + way);
            if (!tapped) w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
            Frames(3);
            Settle();
        }
        if (!PopupRoots().empty()) tourErrors.push_back("a popup stays up: " + PopupRoots().front());
    }
    // Opens a popup by its button, checks what it shows, and closes it.
    void Popup(const std::string& button, const std::string& state) {
        if (!Step(button)) return;
        auto roots = PopupRoots();
        if (roots.empty()) tourErrors.push_back(button + " opened no popup");
        Check(state, roots);
        CloseAll();
    }

    // Findings not listed on purpose, and entries of that list that no finding matches (so an
    // exception cannot outstay what it explains).
    static std::vector<std::string> Unexpected(const std::set<std::string>& found) {
        std::vector<std::string> out;
        auto matches = [](const std::string& f, const Listed& l) { return f.rfind(l.finding, 0) == 0; };
        for (const std::string& f : found)
            if (std::none_of(std::begin(kOnPurpose), std::end(kOnPurpose), [&](const Listed& l) { return matches(f, l); }))
                out.push_back(f);
        for (const Listed& l : kOnPurpose)
            if (std::none_of(found.begin(), found.end(), [&](const std::string& f) { return matches(f, l); }))
                out.push_back(fmt::format("listed exception no longer found (take it off the list): {}", l.finding));
        return out;
    }
};

TEST_F(ContentChecks, TheShippedLobbyPassesEveryCheckOnEveryScreen) {
    seedAccount = [](GameDataManager& g) {
        g._saveGameDataProgress->_iFinalClearChapter = 5;
        g._inGameData_Normal._iCash = 5000;
        // The unlock notices of chapter 5 have been seen: the tour starts on the world screen.
        for (TUTORIAL_TYPE t : {TUTORIAL_TYPE::Hell_Unlock, TUTORIAL_TYPE::TimeAttack_Unlock,
                                TUTORIAL_TYPE::DailyDungeon_Unlock, TUTORIAL_TYPE::Telant_Unlock})
            g.ClearTutorial(t);
    };
    ASSERT_TRUE(ReachQuietLobby());
    const std::vector<std::string> main = {"MainCanvas"};
    Check("world tab", main);
    Popup("MainCanvas/Mid/Mid_World/SideButtons/BtnMail", "mail");
    Popup("MainCanvas/Mid/Mid_World/SideButtons/BtnAchievement", "achievements");
    if (Step("MainCanvas/Mid/Mid_World/SideButtons/BtnInvite")) {
        Check("invitations", PopupRoots());
        Popup("PopupCanvas/Popup_Invite/BtnCodeInput", "invitation code");
        CloseAll();
    }
    Popup("MainCanvas/Mid/Mid_World/SideButtons/BtnPopupShop", "package shop");
    if (Step("MainCanvas/Mid/Mid_World/SideButtons/BtnSlimeLogBook")) {
        Check("log book", PopupRoots());
        // An entry's panel lies over the book's grid on purpose: only the panel is checked.
        if (Step("PopupCanvas3D/Popup_SlimeLogBook/Scroll/Content/MainScene_SlimeLogBookSlot/BtnBg"))
            Check("log book entry", {"PopupCanvas3D/Popup_SlimeLogBook/Info"});
        CloseAll();
    }
    Popup("MainCanvas/Mid/Mid_World/SideButtons/BtnSeason", "season pass");
    Popup("MainCanvas/Tops/BtnEnergy", "energy shop");
    // The hell screen and back.
    if (Step("MainCanvas/Mid/Mid_World/BtnModeChange")) {
        Check("hell world tab", main);
        Step("MainCanvas/Mid/Mid_World/BtnModeChange_Hell");
    }
    // Popups no button of the world screen opens.
    if (auto* pm = MainScene_PopupManager::_this.get()) {
        pm->PopupOpen_RewardList(RewardListData::Create(11, "0", 100));
        Check("reward list", PopupRoots());
        CloseAll();
        pm->PopupReview([] {}, [] {}, [] {});
        Check("review question", PopupRoots());
        CloseAll();
    }
    if (Step("MainCanvas/Bottom_1/BtnMode")) {
        Check("mode menu", main);
        Popup("MainCanvas/Mid/Mid_World/ModeMenu/BtnTimeAttack", "time attack");
        Popup("MainCanvas/Mid/Mid_World/ModeMenu/BtnDailyDungeon", "daily dungeon");
        Step("MainCanvas/Mid/Mid_World/ModeMenu/BtnExit");
    }
    if (Step("MainCanvas/Bottom_2/BtnShop")) Check("shop tab", main);
    if (Step("MainCanvas/Bottom_2/BtnCommonStat")) Check("talent tab", main);
    if (Step("MainCanvas/Bottom_2/BtnOption")) {
        Check("option tab", main);
        Popup("MainCanvas/Mid/Mid_Option/Option/Language/Btn", "language");
        Popup("MainCanvas/Mid/Mid_Option/Option/BtnCoupon", "coupon");
        Popup("MainCanvas/Mid/Mid_Option/Option/BtnTerms", "terms");
        Popup("MainCanvas/Mid/Mid_Option/Option/BtnPrivacy", "privacy");
    }
    if (Step("MainCanvas/Bottom_2/BtnEquip")) {
        Check("equipment tab", main);
        Popup("MainCanvas/Mid/Mid_Inven/Inventory/BtnMat", "materials");
        Popup("MainCanvas/Mid/Mid_Inven/Inventory/Weapon", "weapon info");
        if (Step("MainCanvas/Mid/Mid_Inven/Inventory/BtnCharacter")) {
            Check("character select", main);
            Popup("MainCanvas/Mid/PCSelect/BtnLvUp", "character level-up");
            // The back key: the exit is covered today (listed above).
            w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
            Frames(3);
        }
        if (Step("MainCanvas/Mid/Mid_Inven/Inventory/BtnForge")) {
            Check("forge", main);
            if (Step("MainCanvas/Mid/Mid_Inven/InventoryScreen/Forge/BtnDismantleTab"))
                Check("dismantle", main);
            Step("MainCanvas/Mid/Mid_Inven/InventoryScreen/Forge/BtnExit");
        }
    }
    CheckScene();
    for (const std::string& e : tourErrors) ADD_FAILURE() << "tour: " << e;
    for (const std::string& f : Unexpected(findings)) ADD_FAILURE() << f;
}

// ---- each check caught at its fault, on a broken copy of a shipped screen (so they stay proven
// once the faults above are mended)

bool Has(const std::vector<std::string>& findings, const std::string& start) {
    return std::any_of(findings.begin(), findings.end(),
                       [&](const std::string& f) { return f.rfind(start, 0) == 0; });
}

struct ContentCheckProofs : ContentChecks {
    void SetUp() override {
        ContentChecks::SetUp();
        ASSERT_TRUE(ReachQuietLobby());
    }
    GameObject* Object(const std::string& path) {
        GameObject* go = w->Find(path);
        EXPECT_TRUE(go) << path;
        for (const std::string& e : tourErrors) ADD_FAILURE() << e;
        tourErrors.clear();
        return go;
    }
    // Puts the object's centre on the other's, so it is drawn over it.
    void MoveOnto(GameObject* go, GameObject* target) {
        platform::LayoutRebuilder::RebuildAll(*w);
        const platform::Vector2 c = target->GetComponent<platform::RectTransform>()->screenRect().center();
        go->transform()->SetPosition({c.x, c.y, 0});
    }
};

TEST_F(ContentCheckProofs, TapsCatchAPointerTargetDrawnOverAButton) {
    // The arrow with a side button over it, as the world screen was laid out.
    const std::string arrow = "MainCanvas/Mid/Mid_World/BtnRight";
    MoveOnto(Object("MainCanvas/Mid/Mid_World/SideButtons/BtnAchievement"), Object(arrow));
    EXPECT_TRUE(Has(TapFindings(*w, {"MainCanvas"}, {}),
                    "taps " + arrow +
                        ": a tap at its centre reaches MainCanvas/Mid/Mid_World/SideButtons/BtnAchievement"));

    // The character screen's exit under the top bar's level label, a text that takes pointers.
    ASSERT_TRUE(Step("MainCanvas/Bottom_2/BtnEquip"));
    ASSERT_TRUE(Step("MainCanvas/Mid/Mid_Inven/Inventory/BtnCharacter"));
    const std::string exit = "MainCanvas/Mid/PCSelect/BtnExit";
    GameObject* level = Object("MainCanvas/Tops/TxtUserLv");
    level->GetComponent<platform::Text>()->raycastTarget = true;
    MoveOnto(level, Object(exit));
    EXPECT_TRUE(Has(TapFindings(*w, {"MainCanvas"}, {}),
                    "taps " + exit + ": a tap at its centre reaches MainCanvas/Tops/TxtUserLv"));
    // A popup over the screen covers it on purpose.
    EXPECT_FALSE(Has(TapFindings(*w, {"MainCanvas"}, {"MainCanvas/Tops"}), "taps " + exit));
}

TEST_F(ContentCheckProofs, TextsCatchAKeyOnScreenAndAKeyWithoutItsRow) {
    ASSERT_TRUE(Step("MainCanvas/Bottom_2/BtnEquip"));
    ASSERT_TRUE(Step("MainCanvas/Mid/Mid_Inven/Inventory/BtnCharacter"));
    EXPECT_FALSE(Has(TextFindings(*w), "texts MainCanvas/Mid/PCSelect/"));
    // The select button as it shipped, and a label showing a key that has a row (the forge's did).
    auto* select =
        w->Find("MainCanvas/Mid/PCSelect/BtnSelect/SelectGroup/Text")->GetComponent<platform::Text>();
    select->SetText("local0040");
    EXPECT_TRUE(Has(TextFindings(*w),
                    "texts MainCanvas/Mid/PCSelect/BtnSelect/SelectGroup/Text: shows the key \"local0040\""));
    select->SetText("local0046");
    EXPECT_TRUE(Has(TextFindings(*w),
                    "texts MainCanvas/Mid/PCSelect/BtnSelect/SelectGroup/Text: shows the key \"local0046\""));
    select->SetText("scene_pc_select");
    EXPECT_TRUE(
        Has(TextFindings(*w), "texts MainCanvas/Mid/PCSelect/BtnSelect/SelectGroup/Text: shows the key"));

    // The code: a key the logic's list lacks, and one of its keys read from the columns' list.
    const std::vector<std::pair<std::string, std::string>> code = {
        {"content/lobby/CharacterSelectScreen.cpp", R"(Label(w, "Text", group, "local0040", Full());)"},
        {"src/battle_ui/PopupPause.cpp", R"(TableText::LocalOr("local0003"))"},
        {"src/lobby/MainScene_World.cpp", R"(Toast("local0089");)"},
        {"content/lobby/Options.cpp", R"(Localised(w, "Title", root, 0, 390, "scene_option_titel");)"}};
    const auto found = TextKeyFindings(*LocalizingManager::_this, code);
    EXPECT_TRUE(
        Has(found, "texts content/lobby/CharacterSelectScreen.cpp: the key \"local0040\" has no row"));
    EXPECT_TRUE(Has(
        found, "texts src/battle_ui/PopupPause.cpp: \"local0003\" is read from the table columns' texts"));
    EXPECT_TRUE(
        Has(found, "texts content/lobby/Options.cpp: the scene key \"scene_option_titel\" has no row"));
    EXPECT_EQ(found.size(), 3u);
}

TEST_F(ContentCheckProofs, AnimatorsCatchAMissingControllerAndAnEventNoClipCalls) {
    const auto lobby = Sources({"src/lobby", "src/equipment_shop", "content/lobby"});
    auto* forge = w->FindObjectOfType<MainScene_Forge>(true);
    ASSERT_TRUE(forge && forge->_anim);
    const std::string at = "animators MainCanvas/Mid/Mid_Inven/InventoryScreen/Forge: ";
    // No controller, as the forge shipped.
    forge->_anim->SetController(std::shared_ptr<const platform::AnimatorController>());
    EXPECT_TRUE(Has(AnimatorFindings(*w, AnimatorUses(*w), lobby), at + "no controller"));
    // The triggers, but no clip calling the event the fusion waits for.
    auto c = platform::AnimatorController::Parse(R"({"name": "ForgeWithoutEvents",
        "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Active", "type": "trigger"},
                       {"name": "Start", "type": "trigger"}],
        "clips": [{"name": "Fuse", "length": 1.5}],
        "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "Fuse"}]}]})");
    ASSERT_TRUE(c);
    forge->_anim->SetController(std::make_shared<const platform::AnimatorController>(*c));
    const auto found = AnimatorFindings(*w, AnimatorUses(*w), lobby);
    EXPECT_TRUE(Has(found, at + "no state of \"ForgeWithoutEvents\" calls \"AnimationFinish\""));
    EXPECT_FALSE(Has(found, at + "\"ForgeWithoutEvents\" has no parameter"));
    // A parameter the code sets that the check has no use for.
    EXPECT_TRUE(Has(AnimatorFindings(*w, {}, {{"src/lobby/X.cpp", R"(a->SetTrigger("Spin");)"}}),
                    "animators src/lobby/X.cpp: sets \"Spin\""));
}

TEST_F(ContentCheckProofs, ScrollsCatchABarNoViewMovesAndAViewOutOfStepWithItsBar) {
    // The chapter bar with no scroll view moving it, as the world screen shipped.
    auto* world = MainScene_World::_this.get();
    for (platform::ScrollRect* s : w->FindObjectsOfType<platform::ScrollRect>(true))
        if (s->horizontalScrollbar() == world->_scrollbar.get()) s->SetHorizontalScrollbar(nullptr);
    const auto wiring = ScrollWiringFindings(*w);
    EXPECT_TRUE(Has(
        wiring, "scrolls MainCanvas/Mid/Mid_World/ChapterView/ChapterScroll: no scroll view moves this bar"));
    EXPECT_TRUE(Has(wiring,
                    "scrolls MainCanvas/Mid/Mid_World/ChapterView/ChapterScroll: no scroll view of "
                    "MainScene_World::UpdateGesture moves its content"));

    // A carousel whose bar reads one place while its view stands at another.
    ASSERT_TRUE(Step("MainCanvas/Bottom_2/BtnEquip"));
    ASSERT_TRUE(Step("MainCanvas/Mid/Mid_Inven/Inventory/BtnCharacter"));
    Seconds(2.0f);
    auto* pc = w->FindObjectOfType<MainScene_PC_Select>();
    ASSERT_TRUE(pc && pc->_scrollbar);
    auto* carousel = w->Find("MainCanvas/Mid/PCSelect/Carousel")->GetComponent<platform::ScrollRect>();
    ASSERT_TRUE(carousel);
    pc->_scrollbar->SetValueWithoutNotify(carousel->horizontalNormalizedPosition() > 0.5f ? 0.0f : 1.0f);
    EXPECT_TRUE(Has(ScrollStepFindings(*w), "scrolls MainCanvas/Mid/PCSelect/Carousel: the view stands at"));
}

TEST_F(ContentCheckProofs, ManagersCatchALookupTheSceneDoesNotAnswer) {
    const auto lobby = Sources({"src/lobby", "src/equipment_shop", "content/lobby"});
    // The review prompt's manager gone from the scene, as no scene made one.
    for (ReviewManager* r : w->FindObjectsOfType<ReviewManager>(true)) w->DestroyImmediate(r->gameObject());
    EXPECT_TRUE(Has(ManagerFindings(*w, Lookups(), lobby), "managers ReviewManager: not in the lobby scene"));
    // A lookup the check does not know yet.
    EXPECT_TRUE(Has(
        ManagerFindings(*w, Lookups(), {{"src/lobby/X.cpp", "world().FindObjectOfType<NewManager>(true)"}}),
        "managers NewManager: src/lobby/X.cpp looks it up"));
}

// The labels that showed keys ("local0040" on the select button; "Just now", "{0} min ago" and
// "{0} h ago" on the forge's and the materials popup's empty lists) show their texts, and follow a
// language change.
TEST_F(ContentCheckProofs, TheLabelsThatShowedKeysShowTheirTextsInTheLanguageChosen) {
    platform::UiDriver ui(*w);
    ASSERT_TRUE(Step("MainCanvas/Bottom_2/BtnEquip"));
    ASSERT_TRUE(Step("MainCanvas/Mid/Mid_Inven/Inventory/BtnCharacter"));
    EXPECT_EQ(ui.ReadText("MainCanvas/Mid/PCSelect/BtnSelect/SelectGroup"), "Select");
    platform::Ref<platform::Text> select(
        ui.Get<platform::Text>("MainCanvas/Mid/PCSelect/BtnSelect/SelectGroup/Text"));
    w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
    Frames(3);

    const std::string forge = "MainCanvas/Mid/Mid_Inven/InventoryScreen/Forge/";
    ASSERT_TRUE(Step("MainCanvas/Mid/Mid_Inven/Inventory/BtnForge"));
    ASSERT_TRUE(Shown(forge + "NoForge"));  // a new account has no three copies
    EXPECT_EQ(ui.ReadText(forge + "NoForge"), "No three matching items to fuse yet.");
    platform::Ref<platform::Text> noForge(ui.Get<platform::Text>(forge + "NoForge"));
    ASSERT_TRUE(Step(forge + "BtnDismantleTab"));
    ASSERT_TRUE(Shown(forge + "NoDismantle"));  // its one item is equipped
    EXPECT_EQ(ui.ReadText(forge + "NoDismantle"), "No items to dismantle.");
    ASSERT_TRUE(Step(forge + "BtnExit"));

    ASSERT_TRUE(Step("MainCanvas/Mid/Mid_Inven/Inventory/BtnMat"));
    ASSERT_TRUE(Shown("PopupCanvas/PopupInvenMat/NoMaterials"));
    EXPECT_EQ(ui.ReadText("PopupCanvas/PopupInvenMat/NoMaterials"), "No materials yet.");
    ASSERT_TRUE(Step("PopupCanvas/PopupInvenMat/BtnExit"));

    // In Korean.
    ServerDataManager::_this->Language("ko");
    LocalizingManager::_this->ChangeTextAll(Language_Type::ko);
    Frames(1);
    ASSERT_TRUE(noForge && select);
    EXPECT_EQ(noForge->text(), "합성할 수 있는 같은 아이템 3개가 아직 없습니다.");
    EXPECT_EQ(select->text(), "선택");
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Keys of the logic's text list shown through the table columns' lookup came out raw: the battle's
// pause question and the server popup's buttons, played through the shipped screens.
struct LogicTexts : LobbyFixture {};

TEST_F(LogicTexts, TheBattlesHomeQuestionAndTheServerPopupsButtonsShowTheirTexts) {
    ASSERT_TRUE(ReachQuietLobby());
    platform::UiDriver ui(*w);
    // A refused save: the server popup with its default button texts.
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    Account().SaveDataAll();
    ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 600), 0);
    const auto& popup = ServerManager::_this->_popupNormal;
    for (const std::string& label : {popup.labelOk, popup.labelYes, popup.labelNo}) {
        EXPECT_FALSE(LooksLikeKey(label)) << label;
    }
    EXPECT_TRUE(popup.labelOk == "OK" || popup.labelYes == "Yes") << popup.labelOk << " / " << popup.labelYes;
    ServerManager::_this->PopupBtnOk();
    ASSERT_TRUE(Settle());

    // The battle's pause, then home: the question whether to leave the run.
    ASSERT_TRUE(Tap("MainCanvas/Bottom_1/BtnGameStart"));
    ASSERT_GE(FramesUntil([&] { return Shown("HudCanvas/BtnPause"); }, 3000), 0);
    Seconds(2.0f);
    ASSERT_TRUE(Tap("HudCanvas/BtnPause"));
    ASSERT_TRUE(Tap("PopupCanvas/PopupPause/BtnHome"));
    Frames(2);
    EXPECT_EQ(ui.ReadText("WarningCanvas/PopupNormal/Text"),
              "Return to the lobby? The rewards of this run will be lost.");
}

}  // namespace
}  // namespace qm::test
