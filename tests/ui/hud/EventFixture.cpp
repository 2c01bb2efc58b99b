/*
 * Sets up the chapter game so that event and reward windows can be tested without real adverts or
 * a real store page. The constructor puts recording functions into the shared service table, and
 * the setters then write the player's power, skills, gold and jewels straight into the live data.
 * The service table, the skill list and the table caches are global, so the destructor restores or
 * drops them before the next test starts.
 */
#include "ui/hud/EventFixture.hpp"

#include <memory>

#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/EventType2.hpp"
#include "tables/gen/Lottery.hpp"
#include "tables/gen/Monster1.hpp"
#include "tables/gen/Monster2.hpp"
#include "tables/gen/Monster3.hpp"
#include "tables/gen/Monster4.hpp"
#include "tables/gen/Monster5.hpp"
#include "tables/gen/Monster6.hpp"
#include "tables/gen/TouchAd.hpp"
#include "tables/gen/WishHouse.hpp"

namespace hudtest {

EventGame::EventGame() : savedSlots_(Tovik::SystemsServices::Get()) {
  Tovik::SystemsServices& slots = Tovik::SystemsServices::Get();
  slots.TipsPanel_OpenTips = [this](UIBase&, Tovik::TipsType, const std::string& dec) { tips.push_back(dec); };
  // Answers within the request itself with whatever advertAnswer holds at that moment, so a test
  // must set the outcome before pressing the button.
  slots.GoogleRewardMgr_ShowAd = [this](std::function<void(Tovik::EADShowResult)> action) {
    ++adverts;
    if (action) action(advertAnswer);
  };
  // The store offers itself after some adverts; its window would cover these.
  slots.StorePanel_Show = [this](Tovik::StoreType type) { storeShows.push_back(type); };
  log.Clear();
}

EventGame::~EventGame() {
  Tovik::SystemsServices::Get() = savedSlots_;
  Tovik::TechSkillEff::skillEffList.reset();
  Tovik::Const_DataGetter::ClearCache();
  Tovik::EventType2_DataGetter::ClearCache();
  Tovik::Lottery_DataGetter::ClearCache();
  Tovik::Monster1_DataGetter::ClearCache();
  Tovik::Monster2_DataGetter::ClearCache();
  Tovik::Monster3_DataGetter::ClearCache();
  Tovik::Monster4_DataGetter::ClearCache();
  Tovik::Monster5_DataGetter::ClearCache();
  Tovik::Monster6_DataGetter::ClearCache();
  Tovik::TouchAd_DataGetter::ClearCache();
  Tovik::WishHouse_DataGetter::ClearCache();
}

// Builds a new card map instead of editing the old one, so no earlier card adds to the power. The
// decltype takes the map's type from the field.
void EventGame::SetPower(int power) {
  auto& book = Data().CardDataDic;
  book = std::make_shared<std::remove_reference_t<decltype(*book)>>();
  auto card = std::make_shared<Tovik::CardData>();
  card->ID = 9999;
  card->value1 = power;
  book->InsertOrAssign(9999, card);
}

// The list is static and may not exist yet, so the first call creates it. Setting the same type
// again replaces its value.
void EventGame::SetSkill(Tovik::TechType type, float value) {
  auto& list = Tovik::TechSkillEff::skillEffList;
  if (!list) list = std::make_shared<engine::OrderedMap<Tovik::TechType, float>>();
  list->InsertOrAssign(type, value);
}

// The manager adds the amount it is given, so the difference is passed: holding 500 and wanting
// 200 sends -300.
void EventGame::SetGold(const engine::BigInteger& gold) { Tovik::PlayerDataMgr::Ins()->SetGold(gold - Gold(), false); }
engine::BigInteger EventGame::Gold() { return Tovik::PlayerDataMgr::Ins()->GetGold(-1); }
void EventGame::SetJewels(int64_t jewels) { Tovik::PlayerDataMgr::Ins()->SetJewel(jewels - Jewels(), false); }
int64_t EventGame::Jewels() { return Tovik::PlayerDataMgr::Ins()->GetJewel(); }

void EventGame::SetAdsFree(bool on) {
  if (auto store = Tovik::PlayerDataMgr::Ins()->GetStoreData()) store->buyAdsFree = on;
}

void EventGame::Pass(float seconds) { ui.Advance(seconds); }

}  // namespace hudtest
