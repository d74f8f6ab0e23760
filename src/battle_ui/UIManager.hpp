#pragma once
// UIManager: the battle HUD (room and wave texts, monster count, gold, relic gauge and icon
// strip, play timer, floating HP bar pool, boss bar, skill-aim effect, pause button). It never
// polls: the room loop, the enemies, the run accounting and the relic and skill managers push
// values in, and it formats and shows them. The last values pushed are kept for readers.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "battle_ui/BossHpBar.hpp"
#include "battle_ui/CharacterUI.hpp"
#include "foundation/ui/GageUI.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class Enemy;
class Player;
struct RelicData;
struct RelicNormalStat;

class RelicIconButton;

class UIManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(UIManager)

    platform::Ref<platform::GameObject> _goHpBar;  // template of one floating HP bar
    platform::Ref<platform::GameObject> _goUseSkillEffect;
    platform::Ref<platform::GameObject> _goWaveParent;
    platform::Ref<platform::GameObject> _goInstant;
    platform::Ref<platform::GameObject> _goWave;
    platform::Ref<platform::GameObject> _goTestObj;
    platform::Ref<platform::GameObject> _goPlayTime;
    platform::Ref<platform::GameObject> _transRelicIconParents;
    // Template of one strip icon (a RelicIconButton): its relic's picture and count.
    std::string _relicIcon = "RelicIcon_Hud";
    platform::Ref<BossHpBar> _scrBossHpBar;
    platform::Ref<GageUI> _scrRelicExpGage;
    platform::Ref<platform::Text> _textMapNum, _textStageNum, _textPlayTime, _textRemainTime, _textWaveNo,
        _textTimeScale, _textDropGold, _txtMonsterCount;  // _textTimeScale: written by TimeManager
    platform::Ref<platform::Image> _imgDropSoulBar;
    platform::Ref<platform::GameObject> _goBossHpBarEffect;
    float _fDropSoulBarImgX = 0, _fDropSoulBarImgY = 0;
    std::vector<platform::Ref<CharacterUI>> _listCharacterUI;
    std::vector<platform::Ref<RelicIconButton>> _listRelicIcon;  // an empty icon holds NO_RELIC
    int32_t iMinute = 0, iSeconds = 0, iMilliseconds = 0;
    std::vector<Enemy*> _listBoss;
    bool _bBossList = false;

    // Last values pushed (read by tests and tools).
    int32_t _iMonsterCount = 0;
    int32_t _iWaveNo = 0;
    int32_t _iMaxWave = 0;
    float _fWaveTime = 0;
    float _fTimer = 0;
    int32_t _iDropGold = 0;
    float _fRelicExpGage = 0;
    bool _bRelicIconsHidden = false;
    int32_t _iBossHpBarRefresh = 0;  // refreshes of the boss bar asked for
    bool _bBossHpBar = false;

    // "00:00" numeric pattern: rounded, four digits from the right, colon before the last two.
    static std::string FormatWaveTime(float time);
    // mm:ss.hh with whole hours dropped; also fills the three parts.
    static std::string FormatPlayTime(float time, int32_t* minute = nullptr, int32_t* seconds = nullptr,
                                      int32_t* hundredths = nullptr);

    void Init();
    void InitStageUI(int32_t iChapterNo, int32_t iStageNo);
    void SetUI(int32_t iStageNo, const std::string& strMapNo, int32_t iStageType);
    void SetStageNum(int32_t iNum);
    void SetMapName(const std::string& strStage);
    void SetMonsterCount(int32_t iMonsterCount);
    void SetWaveNo(int32_t iWaveNo, int32_t iMaxWave);
    void SetWaveTime(float time);
    void SetTimer(float time);
    void SetDropGold(int32_t iAmount);
    void SetRelicExpGage(float fRatio);
    void SetUseSkillEffect(bool bUse);
    CharacterUI* FindUnusedHpBar();
    void DeleteHpBar(CharacterUI* scr);
    void EnableBossHpBar(const std::vector<Enemy*>& bossList);
    void SetBossHpBar();
    void DisableBossHpBar();
    void AddRelicIcon(const RelicData& relicData);
    void ChangeRelicIcon(const RelicData& relicData, int32_t iCount);
    void RemoveRelicIcon(const RelicData& relicData);
    void HideRelicIconList(bool bHide);
    RelicIconButton* CreateRelicIcon();
    RelicIconButton* FindRelicIcon();
    void SetDropSoul(float fRatio);
    void DisableDropSoulBar();
    void ButtonPause();

    std::string PlayTimeText() const;

    // ---- the developer stat panel (shown by the enemy test scene's panel)
    platform::Ref<platform::GameObject> _goInfoTest;
    platform::Ref<platform::Text> _txtAt, _txtAtRate, _txtAts, _txtAtsRate, _txtDRRate, _txtCriChance,
        _txtDodgeChance, _txtHpMax, _txtHpRate, _txtHealRate, _txtMoveSpeedRate, _txtExpRate, _txtGoldRate,
        _txtDamageRate, _txtEnemyDamageRate, _txtHeadShotChance, _txtBloodsuckingRate, _txtSkillCoolTimeRate,
        _txtSkillAtRate;
    platform::Ref<platform::Text> _txtRelic;
    int32_t _iCurrentRelic = -1;  // the relic kind the browser selects; -1 before browsing

    // Shows or hides the panel, pausing or resuming the battle unless the enemy test panel is
    // open (which then owns the time scale).
    void OpenInfoTest(bool bOpen);
    void InformationTest(Player* player, const RelicNormalStat& stat);
    // The per-frame routine that fills the panel and reads its keys; nothing starts it.
    static platform::Routine IEInformationTest(platform::Ref<UIManager> self);
    // The name of a relic kind 0..89 ("ATK_BOOST"), empty outside.
    static const char* RelicKindName(int32_t iKind);

  private:
    void NextRelic();
    void BeforRelic();
    void RelicSelect();
    void RelicDelete();

    static void Show(const platform::Ref<platform::GameObject>& go, bool on);
    static void Write(const platform::Ref<platform::Text>& t, std::string s);
};

}  // namespace qm
