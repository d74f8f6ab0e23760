#pragma once
// PlayerUI: the bars floating above the player: HP with a delayed bar that drains behind it,
// the shield over the HP, the skill gauge with its full-gauge effect, an optional HP number
// and the ammunition pips of weapons that reload.
#include <string>
#include <vector>

#include "foundation/ui/GageUI.hpp"
#include "platform/core/Component.hpp"

namespace platform {
class Camera;
class Text;
}  // namespace platform

namespace qm {

class PlayerUI_Ammo;

class PlayerUI : public platform::Component {
  public:
    static constexpr float kHeight = 5.5f;  // the player's bars above its feet

    // ---- set in the scene
    platform::Ref<platform::Text> _textHpAmount;
    platform::Ref<GageUI> _scrHPGage;
    platform::Ref<GageUI> _scrTempGage;
    platform::Ref<GageUI> _scrSdGage;
    platform::Ref<GageUI> _scrSPGage;
    platform::Ref<platform::GameObject> _goAmmosParents;
    platform::Ref<platform::GameObject> _goAmmo;
    platform::Ref<platform::GameObject> _goSkillGageEffect;

    // ---- runtime
    std::string _strAmmoTemplate = "PlayerUI_Ammo";  // the pip template the row is made from
    std::vector<platform::Ref<PlayerUI_Ammo>> _listAmmos;
    platform::Ref<platform::GameObject> _transParentPos;
    platform::Ref<platform::GameObject> _myTransform;
    platform::Ref<platform::Camera> _mainCamera;
    platform::Vector3 _vec3Pos{0, 0, 0};
    float _fHeight = 0;
    float _fOriWidth = 0;  // not used
    bool _bHpDelayBarControl = false;

    void LateUpdate() override;
    void OnDisable() override { _bHpDelayBarControl = false; }

    void Init(const std::string& strSkillNo, platform::Transform* transPos, float fHeight, bool bReset);
    void ReInit();
    void SetHpGage_NoDelay(float fHp, float fHpMax, float fShield);
    void SetHPGage(float fHp, float fHpMax, float fShield);
    void SetSpGage(float fRatio);
    void SetAmmos(int32_t iMaxCount, bool bUse);
    void UseAmmos(int32_t iUseIndex, bool bReset);
    void PreSetPosition(platform::Transform* trans);

  private:
    void SetBars(float fHp, float fHpMax, float fShield);
    void Place();
    static platform::Routine IEHpDelayBar(platform::Ref<PlayerUI> self);
};

}  // namespace qm
