/*
 * Prepares the arena state for a test and takes it down again. The constructor copies the service
 * slots before it puts in its own tips handler; the destructor restores them and empties the table
 * caches.
 */
#include "ui/hud/ArenaFixture.hpp"

#include "framework/Music/MusicMgr.hpp"
#include "systems/Arena/RobotMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/Arena.hpp"
#include "tables/gen/ArenaTower.hpp"
#include "tables/gen/ChooseAvatar.hpp"
#include "tables/gen/LanguageConfig.hpp"

namespace hudtest {

// The copy is made in the initialiser list, before the body changes a slot.
ArenaGame::ArenaGame() : savedSlots_(Tovik::SystemsServices::Get()) {
  Tovik::RobotMgr::OnInit();
  Tovik::PlayerDataMgr::Ins()->SetPlayAreaName("Tester");
  // No tips overlay is built yet: a bare panel stands in, and the tips are kept.
  engine::Object* overlay = engine::Object::Create("TipsPanel");
  overlay->AddComponent<UIBase>();
  tipsOverlay_ = overlay;
  Tovik::TipsMgr::Ins()->tipsPanel = overlay->GetComponent<UIBase>();
  Tovik::SystemsServices::Get().TipsPanel_OpenTips = [this](UIBase&, Tovik::TipsType, const std::string& dec) {
    tips.push_back(dec);
  };
}

ArenaGame::~ArenaGame() {
  // Needed because the handler captured this fixture and would otherwise outlive it.
  Tovik::SystemsServices::Get() = savedSlots_;
  Tovik::ArenaTower_DataGetter::ClearCache();
  Tovik::Arena_DataGetter::ClearCache();
  Tovik::ChooseAvatar_DataGetter::ClearCache();
  Tovik::LanguageConfig_DataGetter::ClearCache();
  Tovik::Const_DataGetter::ClearCache();
}

}  // namespace hudtest
