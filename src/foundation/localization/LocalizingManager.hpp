#pragma once
// LocalizingManager: looks texts up by key in the current language, and re-texts the registered
// scene labels (LocalizingText) when the language changes.
//
// Three text lists of the table set: keys the game's logic names ("local0001"...), keys standing
// in table columns, and keys standing on scene labels. A lookup returns the row's "ko", "jp" or
// "en" column for those codes, the key itself for any other code, and the empty text for a key
// without a row. Missing keys are never an error.
//
// The current language code belongs to the device settings, a later subsystem: its owner installs
// `_getLanguage` when it is created and removes it when destroyed. Not installed, the code is
// empty (an unknown code: lookups return the key, labels keep their texts).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "foundation/localization/Language_Type.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class LocalizingText;

class LocalizingManager : public Manager<LocalizingManager> {
public:
    // ServerDataManager::Language: the settings' language code.
    static inline std::function<std::string()> _getLanguage;
    static inline const bool _resetWithWorld = GameState::AddReset(+[] { _getLanguage = nullptr; });

    // The engine's built-in font, used for Japanese.
    std::string _fontNormal;
    std::vector<platform::Ref<LocalizingText>> _listLocalizingText;
    std::vector<LocalizingData> _listLocalizingData;
    std::vector<LocalizingData> _listLocalizingData_JsonFile;
    std::vector<LocalizingData> _listLocalizingData_Scene;

    // Created after the table manager, whose lists it takes.
    int ExecutionOrder() const override { return kTableLookupExecutionOrder; }
    // Stores _this, loads the built-in font, takes the three lists from the table set and
    // becomes the text lookup of the table rows.
    void Awake() override;
    void OnDestroy() override;

    // The current language code ("" when no settings owner is installed).
    static std::string CurrentLanguage();

    std::string GetLocalizingValue(const std::string& key) const;
    std::string GetLocalizingValue(const std::string& lang, const std::string& key) const;
    std::vector<std::string> GetLocalizingValues(const std::vector<std::string>& keys) const;
    std::string GetLocalizingValue_JsonData(const std::string& key) const;
    std::vector<std::string> GetLocalizingValues_JsonData(const std::vector<std::string>& keys) const;
    std::string GetLocalizingValue_Scene(const std::string& key) const;

    // The first row whose Key equals the key exactly, or none.
    const LocalizingData* FindData(const std::string& key) const;
    const LocalizingData* FindData_JsonData(const std::string& key) const;
    const LocalizingData* FindData_Scene(const std::string& key) const;

    // Registers a label once and shows its key's text at once.
    void AddText(LocalizingText* text);
    // Shows the key's scene text on the label in the current language; the label's language
    // is left as it was. A key without a scene row leaves the label unchanged.
    void ChangeText(LocalizingText* text, const std::string& key);
    void DelText(LocalizingText* text);
    // Re-texts every registered label in the language (en, ko, jp; other values: nothing).
    void ChangeTextAll(Language_Type lang);
    void ChangeTextAll(int lang) { ChangeTextAll(static_cast<Language_Type>(lang)); }

    // The lookup rule on one list.
    static std::string Lookup(const std::vector<LocalizingData>& list, std::string_view lang, const std::string& key);
    static const LocalizingData* Find(const std::vector<LocalizingData>& list, const std::string& key);
};

// The current language's logic text of the key; the key itself when no localisation is loaded
// (tools and bare test scenes).
std::string LocalizedText(const std::string& key);
// The same for a scene label's key.
std::string LocalizedSceneText(const std::string& key);

}  // namespace qm
