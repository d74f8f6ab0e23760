/*
 * Answers text lookups from three lists copied out of the table set and keeps the registered scene
 * labels in step with the language. Value lookups all go through Lookup, which finds the row and
 * then picks the column for the language code. While this manager is current, TableText also
 * reaches its list of table texts through an installed function. Labels enter through AddText,
 * which texts them straight away, and ChangeTextAll later runs over those registered.
 */
#include "foundation/localization/LocalizingManager.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "foundation/localization/LocalizingText.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/TableText.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

std::string_view LanguageCode(Language_Type lang) {
    switch (lang) {
        case Language_Type::en: return "en";
        case Language_Type::ko: return "ko";
        case Language_Type::jp: return "jp";
        case Language_Type::ch_simp: return "ch_simp";
        case Language_Type::ch_trad: return "ch_trad";
        // Also reached by numbers cast to the enum from outside its list, as ChangeTextAll(int)
        // can produce.
        default: return "END";
    }
}

void LocalizingManager::Awake() {
    SetThis();
    // The headless layer's default font is the engine's built-in one.
    _fontNormal = std::string(platform::Text::kDefaultFont);
    auto tables = JsonDataManager::CurrentTables();
    // The lists are copies, so later changes to the table set do not show here.
    _listLocalizingData = tables->listLocalizingData;
    _listLocalizingData_JsonFile = tables->listLocalizingData_JsonFile;
    _listLocalizingData_Scene = tables->listLocalizingData_Scene;
    platform::Ref<LocalizingManager> self(this);
    // The captured reference is weak: should the function outlive the manager, it returns the
    // empty text and does not touch a dead object.
    TableText::_lookup = [self](const std::string& key) {
        return self ? self->GetLocalizingValue_JsonData(key) : std::string();
    };
}

void LocalizingManager::OnDestroy() {
    // Only the current instance removes the lookup; another one being destroyed must not cut off
    // the manager that is in use.
    if (_this.get() == this) {
        _this.reset();
        TableText::_lookup = nullptr;
    }
}

std::string LocalizingManager::CurrentLanguage() {
    return _getLanguage ? _getLanguage() : std::string();
}

const LocalizingData* LocalizingManager::Find(const std::vector<LocalizingData>& list, const std::string& key) {
    // A linear scan in table order, so the first of duplicate keys wins. The pointer goes into the
    // list and holds only while that list is unchanged.
    for (const auto& row : list)
        if (row.Key == key) return &row;
    return nullptr;
}

std::string LocalizingManager::Lookup(const std::vector<LocalizingData>& list, std::string_view lang,
                                      const std::string& key) {
    const LocalizingData* row = Find(list, key);
    // The row is checked before the language, so with the code "ch_simp" a key that has a row
    // comes back as itself, while a key without one gives the empty text.
    if (!row) return {};
    if (lang == "ko") return row->ko;
    if (lang == "jp") return row->jp;
    if (lang == "en") return row->en;
    return key;
}

std::string LocalizingManager::GetLocalizingValue(const std::string& key) const {
    return Lookup(_listLocalizingData, CurrentLanguage(), key);
}

std::string LocalizingManager::GetLocalizingValue(const std::string& lang, const std::string& key) const {
    return Lookup(_listLocalizingData, lang, key);
}

std::vector<std::string> LocalizingManager::GetLocalizingValues(const std::vector<std::string>& keys) const {
    std::vector<std::string> out;
    out.reserve(keys.size());
    // Results match the keys by position; a missing key leaves an empty entry and does not shorten
    // the list.
    for (const auto& k : keys) out.push_back(GetLocalizingValue(k));
    return out;
}

std::string LocalizingManager::GetLocalizingValue_JsonData(const std::string& key) const {
    return Lookup(_listLocalizingData_JsonFile, CurrentLanguage(), key);
}

std::vector<std::string> LocalizingManager::GetLocalizingValues_JsonData(const std::vector<std::string>& keys) const {
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.push_back(GetLocalizingValue_JsonData(k));
    return out;
}

std::string LocalizingManager::GetLocalizingValue_Scene(const std::string& key) const {
    return Lookup(_listLocalizingData_Scene, CurrentLanguage(), key);
}

const LocalizingData* LocalizingManager::FindData(const std::string& key) const {
    return Find(_listLocalizingData, key);
}
const LocalizingData* LocalizingManager::FindData_JsonData(const std::string& key) const {
    return Find(_listLocalizingData_JsonFile, key);
}
const LocalizingData* LocalizingManager::FindData_Scene(const std::string& key) const {
    return Find(_listLocalizingData_Scene, key);
}

void LocalizingManager::AddText(LocalizingText* text) {
    if (!text) return;
    // Registering a label again returns here, without refreshing its text.
    for (const auto& r : _listLocalizingText)
        if (r.get() == text) return;
    _listLocalizingText.emplace_back(text);
    ChangeText(text, text->GetKey());
}

void LocalizingManager::ChangeText(LocalizingText* text, const std::string& key) {
    if (!text) return;
    const LocalizingData* row = FindData_Scene(key);
    // Leaves before any font change, so a label without a row keeps both its font and its text. A
    // language code other than the three below has the same effect.
    if (!row) return;
    const std::string lang = CurrentLanguage();
    if (lang == "ko") {
        text->ReturnOriFont();
        text->SetText(row->ko);
    } else if (lang == "jp") {
        text->SetFont(_fontNormal);
        text->SetText(row->jp);
    } else if (lang == "en") {
        text->ReturnOriFont();
        text->SetText(row->en);
    }
}

void LocalizingManager::DelText(LocalizingText* text) {
    auto it = std::find_if(_listLocalizingText.begin(), _listLocalizingText.end(),
                           [text](const platform::Ref<LocalizingText>& r) { return r.get() == text; });
    // A label that was never registered is not found, and nothing happens.
    if (it != _listLocalizingText.end()) _listLocalizingText.erase(it);
}

void LocalizingManager::ChangeTextAll(Language_Type lang) {
    // The language comes from the argument and is not stored: CurrentLanguage() and the lookups
    // built on it keep following the installed _getLanguage.
    if (lang != Language_Type::en && lang != Language_Type::ko && lang != Language_Type::jp) return;
    world().trace().Add(world().time().frameCount,
                        fmt::format("language {}: {} labels", LanguageCode(lang), _listLocalizingText.size()));
    // A label destroyed without unregistering (its manager changed) is skipped.
    const auto labels = _listLocalizingText;
    // Walks a copy of the list, so a label that registers or unregisters meanwhile cannot
    // invalidate the iteration.
    for (const auto& ref : labels) {
        LocalizingText* text = ref.get();
        if (!text) continue;
        // The font changes before the row is looked up, so a label whose key has no scene row
        // still switches font, unlike in ChangeText.
        if (lang == Language_Type::jp)
            text->SetFont(_fontNormal);
        else
            text->ReturnOriFont();
        const LocalizingData* row = FindData_Scene(text->GetKey());
        if (!row) continue;
        switch (lang) {
            // The label skips the new text if it already recorded this language, so repeating a
            // change rewrites nothing.
            case Language_Type::en: text->SetText(lang, row->en); break;
            case Language_Type::ko: text->SetText(lang, row->ko); break;
            default: text->SetText(lang, row->jp); break;
        }
    }
}

std::string LocalizedText(const std::string& key) {
    // A key without a row gives the empty text here; only a missing manager makes the key itself
    // the result.
    if (LocalizingManager* loc = LocalizingManager::_this.get()) return loc->GetLocalizingValue(key);
    return key;
}

std::string LocalizedSceneText(const std::string& key) {
    if (LocalizingManager* loc = LocalizingManager::_this.get()) return loc->GetLocalizingValue_Scene(key);
    return key;
}

}  // namespace qm
