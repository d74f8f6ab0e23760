// The badge rules of the lobby that no screen of their own sets: 0 new equipment, 3 a claimable
// achievement, 5 and 9 mail and invitations (answered by the new-mail reply), 7 unspent talent
// points. Each rule reads the account as it is when the main screen asks.
#include "content/lobby/LobbyScreens.hpp"
#include "foundation/lookups/QuestDataManager.hpp"
#include "lobby/MainScene_PC_CommonStat.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/AppPlayManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/QuestManager.hpp"
#include "progress/SaveLocalData.hpp"

namespace content::lobby {

namespace {

constexpr int kInven = 0, kAchieve = 3, kMail = 5, kTalent = 7, kRecommend = 9;

// Completion of the new-mail request: both badges follow the reply.
void NewCheck_Mail_Recommend(bool bNewMail, bool bNewRecommendee) {
    qm::MainScene_World* main = qm::MainScene_World::_this.get();
    if (!main) return;
    main->SetNewBadge(kMail, bNewMail);
    main->SetNewBadge(kRecommend, bNewRecommendee);
    main->world().trace().Add(main->world().time().frameCount,
                              std::string("lobby: new mail ") + (bNewMail ? "yes" : "no") + ", new invitees " +
                                  (bNewRecommendee ? "yes" : "no"));
}

// Sends its own request and answers false: the badge waits for the reply.
bool SendNewMailCheck() {
    if (qm::AppPlayManager* app = qm::AppPlayManager::_this.get()) app->Send_NewMailCheck(&NewCheck_Mail_Recommend);
    return false;
}

bool NewCheck_Inven() {
    const qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
    const auto etc = gdm ? gdm->GetSaveLocalData_Etc() : nullptr;
    return etc && !etc->_listNewEquip.empty();
}

bool NewCheck_Achieve() {
    const qm::QuestDataManager* rows = qm::QuestDataManager::_this.get();
    qm::QuestManager* quests = qm::QuestManager::_this.get();
    if (!rows || !quests) return false;
    for (const qm::AchievementData* row : rows->GetAchievementDataList())
        if (row && quests->IsQuestClearAndAcquireReward(*row) == 1) return true;
    return false;
}

// Points (account level and the owned characters' reached talent rewards) minus the talent
// levels spent; none before account level 2.
bool NewCheck_Talent() {
    const qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
    return gdm && gdm->GetUserLv() >= 2 && qm::MainScene_PC_CommonStat::StatPoints() > 0;
}

}  // namespace

void BuildBadges(LobbyScene& s) {
    platform::World& w = s.w;
    // The achievement rows and their states (the season pass may have made them already).
    if (!qm::QuestDataManager::_this) w.CreateObject("QuestDataManager")->AddComponent<qm::QuestDataManager>();
    if (!qm::QuestManager::_this) w.CreateObject("QuestManager")->AddComponent<qm::QuestManager>();
    qm::MainScene_World* main = s.main;
    main->_arrNewCheck[kInven] = &NewCheck_Inven;
    main->_arrNewCheck[kAchieve] = &NewCheck_Achieve;
    main->_arrNewCheck[kMail] = &SendNewMailCheck;
    main->_arrNewCheck[kRecommend] = &SendNewMailCheck;
    main->_arrNewCheck[kTalent] = &NewCheck_Talent;
}

}  // namespace content::lobby
