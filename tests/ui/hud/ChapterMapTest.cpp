// The star panel and the chapter map: the star progress against the next
// chapter, the looks of owned and locked cards, and the chapter switch on
// the packed scenes, through the jump scene into the other chapter and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "ui/hud/HeadPanel.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/LoadingPanel.hpp"
#include "ui/hud/MallStarPanel.hpp"
#include "ui/hud/MapExplorationPanel.hpp"
#include "ui/hud/UnlockNewCardPanel.hpp"

namespace {

using Tovik::MallStarPanel;
using Tovik::MapExplorationPanel;
using Tovik::MapUIPanelItem;

// Checks the star window, the map's cards and the change of scene by setting the chapter's stars,
// showing a panel and reading its widgets. A tap on an open card changes the saved chapter at
// once, while the scene follows over many frames, so tests wait with RunUntil for the new scene's
// name or for a new ChapterSceneColl instance. Panels and cards found before a switch are not used
// after it; they are looked up again.
class ChapterMap : public hudtest::HudGame {
 protected:
  Tovik::PlayerDataMgr& Player() { return *Tovik::PlayerDataMgr::Ins(); }
  void SetStars(int stars) { Player().GetChapterData(-1)->mallStar = stars; }
  MapExplorationPanel& OpenMap() {
    Mgr().ShowUI<MapExplorationPanel>();
    Watch("MapExplorationPanel");
    return *Mgr().GetUIByAllUIDic<MapExplorationPanel>();
  }
  // A missing text reads as "?", so the comparison fails with a visible value instead of a null
  // access.
  static std::string Text(const engine::Ref<engine::Text>& t) { return t.Resolve() ? t.Resolve()->text : "?"; }
  static bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve() && o.Resolve()->activeSelf(); }
  static Tovik::ImgState Look(MapUIPanelItem& card) { return card.green_Btn.Resolve()->imgState; }
  // Filters the recorded bridge calls down to other_map and joins the two arguments after the
  // event name, as in "map_num map_2". The calls add up over a test, so an unchanged list later on
  // means that nothing more was sent.
  std::vector<std::string> MapEvents() {
    std::vector<std::string> out;
    for (const Tovik::Local::BridgeCall& c :
         Tovik::Local::AndroidBridge::Calls(Tovik::FirebaseAnalytics_Android::kClassName, "FirebaseSendEvent"))
      if (c.args.at(0) == "other_map") out.push_back(c.args[1] + " " + c.args[2]);
    return out;
  }
  static std::string Scene() { return engine::SceneManager::GetActiveScene()->name(); }
};

TEST(StarPercent, CutTowardZeroAndAMissingNeedCountsAsReached) {
  // 37 of 120 is 30.8 and is cut to 30, and 800 of 740 gives 108, so there is no cap at 100. A
  // need of 0 has to be handled before the division and counts as 100.
  const struct {
    int stars, need, percent;
  } cases[] = {{37, 120, 30}, {0, 740, 0}, {740, 740, 100}, {800, 740, 108}, {5, 0, 100}, {0, 0, 100}};
  for (const auto& c : cases) EXPECT_EQ(MallStarPanel::Percent(c.stars, c.need), c.percent) << c.stars << "/" << c.need;
}

TEST_F(ChapterMap, TheTopBarsStarCounterOpensTheStarsAgainstTheNextChapter) {
  SetStars(37);
  Mgr().ShowUI<Tovik::HeadPanel>();
  Watch("HeadPanel");
  ASSERT_TRUE(ui.Tap("StarBg_btn"));
  ASSERT_TRUE(Mgr().CheckUIIsShow<MallStarPanel>());
  Watch("MallStarPanel");
  const int need = Tovik::ChapterMap_DataGetter::GetDataByID(2).CoudStar;
  EXPECT_EQ(ui.TextOf("Frame/Score_Text"), "37<color=#FFFFFF>/" + std::to_string(need) + "</color>");
  // Multiplying before dividing matters in whole numbers: 37 / need alone would be 0 for a need
  // above 37.
  EXPECT_EQ(ui.TextOf("Frame/RewardDec_Text"),
            Tovik::LanguageMgr::GetTranstion(68, 3) + "  " + std::to_string(37 * 100 / need) + "%");
  ASSERT_TRUE(ui.Tap("Frame/CloseBtn_Btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<MallStarPanel>());
  Mgr().ShowUI<MallStarPanel>();
  ASSERT_TRUE(ui.Invoke("Bg_btn"));  // the frame covers its centre
  EXPECT_FALSE(Mgr().CheckUIIsShow<MallStarPanel>());
}

TEST_F(ChapterMap, CardsShowTheOwnedChapterTheNextOneByItsNeedsAndLaterOnesAsNotYetOpen) {
  // Index 1 is chapter 2, as indexes count from 0 and chapter IDs from 1.
  const Tovik::ChapterMap_PropertyBase& second = Tovik::ChapterMap_DataGetter::GetDataByIndex(1);
  SetStars(second.CoudStar - 1);
  MapExplorationPanel& map = OpenMap();
  ASSERT_EQ(map.mapItemList.size(), 5u);
  MapUIPanelItem& current = *map.mapItemList[0].Resolve();
  MapUIPanelItem& next = *map.mapItemList[1].Resolve();
  MapUIPanelItem& third = *map.mapItemList[2].Resolve();
  EXPECT_EQ(Look(current), Tovik::ImgState::maxLv) << "the current chapter";
  EXPECT_FALSE(Shown(current.ShadeObj));
  EXPECT_EQ(Text(current.starNum_Text), std::to_string(second.CoudStar - 1));
  EXPECT_EQ(Look(next), Tovik::ImgState::gray) << "one star short";
  EXPECT_TRUE(Shown(next.ShadeObj));
  EXPECT_EQ(Text(next.starNum_Text), "<color=#FF9C00>" + std::to_string(second.CoudStar) + "</color>");
  EXPECT_EQ(Text(next.star_Text), "<color=#7B92A8>" + Tovik::LanguageMgr::GetTranstion(68, 18) + "</color>");
  EXPECT_EQ(Text(next.greenBtn_text), Tovik::LanguageMgr::GetTranstion(20, 4));
  // Invoke runs the listener although the card is grey, so the refusal has to come from the code
  // behind the button and not from its look.
  ASSERT_TRUE(ui.Invoke("Frame/MapUIPanelItem1/Green_Btn"));
  EXPECT_EQ(Player().data->curChapter, 1) << "a grey button presses and switches nothing";
  EXPECT_EQ(Text(map.mapItemList[4].Resolve()->desc_text), Tovik::LanguageMgr::GetTranstion(42, 5));

  // Gives enough stars for chapter 3 as well, so its card can stay grey only because the chapter
  // is not playable.
  SetStars(Tovik::ChapterMap_DataGetter::GetDataByIndex(2).CoudStar);
  // Refills the card in place without reopening the map. This second OnStart is also what the
  // listener count below depends on: a listener added at each fill would make it 2.
  map.mapItemList[1].Resolve()->OnStart(1);
  third.OnStart(2);
  EXPECT_EQ(Look(next), Tovik::ImgState::green);
  EXPECT_FALSE(Shown(next.ShadeObj));
  EXPECT_EQ(Look(third), Tovik::ImgState::gray) << "chapter 3 is not playable";
  EXPECT_EQ(Text(third.greenBtn_text), Tovik::LanguageMgr::GetTranstion(42, 5));
  // Called directly, past the button, to show that ChangeScene itself turns the chapter down and
  // creates no save for it.
  third.ChangeScene();
  EXPECT_EQ(Player().data->curChapter, 1);
  EXPECT_EQ(Player().GetChapterData(3), nullptr);
  EXPECT_EQ(next.green_Btn.Resolve()->button()->onClick.listenerCount(), 1u) << "one listener after refills";
}

TEST_F(ChapterMap, TheSwitchCreatesTheNewChapterOnceAndTheJumpSceneLeadsIntoItWithANewHud) {
  const Tovik::ChapterMap_PropertyBase& second = Tovik::ChapterMap_DataGetter::GetDataByIndex(1);
  SetStars(second.CoudStar);
  for (int i = 0; i < second.VIPcount; ++i) Player().SetVIPNum(-1);
  engine::Object* oldHome = PanelObject("HomePagePanel");
  ASSERT_NE(oldHome, nullptr);
  Mgr().ShowUI<Tovik::HomePagePanel>();
  Watch("HomePagePanel");
  ASSERT_TRUE(ui.Tap("Map_btn"));
  ASSERT_TRUE(Mgr().CheckUIIsShow<MapExplorationPanel>());
  Watch("MapExplorationPanel");
  // Capturing starts before the tap, so that it holds the unlock message and would also hold an
  // error logged at any point of the switch.
  engine::LogCapture log;
  ASSERT_TRUE(ui.Tap("Frame/MapUIPanelItem1/Green_Btn"));
  EXPECT_EQ(Player().data->curChapter, 2);
  EXPECT_EQ(Player().data->moduleRequest->curChapterID, 2);
  ASSERT_NE(Player().GetChapterData(2), nullptr);
  EXPECT_EQ(MapEvents(), std::vector<std::string>{"map_num map_2"});
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "解锁章节打点-2")) << log.Describe();
  // The jump scene comes in between, so a mere change of scene is not enough; the wait is for the
  // destination's name. If it never arrives, the failure prints the scene reached.
  ASSERT_TRUE(engine().RunUntil([] { return Scene() == "Chapter_2"; }, 1200)) << Scene();
  engine().RunFor(1.0);
  engine::Object* home = PanelObject("HomePagePanel");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::HomePagePanel>());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();

  // Back to chapter 1: an owned chapter switches without its needs and sends nothing.
  Mgr().ShowUI<MapExplorationPanel>();
  Watch("MapExplorationPanel");
  MapUIPanelItem& first = *Mgr().GetUIByAllUIDic<MapExplorationPanel>()->mapItemList[0].Resolve();
  EXPECT_EQ(Text(first.greenBtn_text), Tovik::LanguageMgr::GetTranstion(20, 2));
  ASSERT_TRUE(ui.Tap("Frame/MapUIPanelItem0/Green_Btn"));
  ASSERT_TRUE(engine().RunUntil([] { return Scene() == "Chapter_1"; }, 1200)) << Scene();
  // Still the single event from the first unlock, as chapter 1 was already owned.
  EXPECT_EQ(MapEvents(), std::vector<std::string>{"map_num map_2"});
  EXPECT_EQ(Player().data->curChapter, 1);
}

}  // namespace

namespace {

TEST_F(ChapterMap, TheLoadingBarReachesAHundredAndActivatesTheLoadedChapterScene) {
  // The scene entered at the end is Chapter_1 again, so its name cannot show that the switch took
  // place; a different instance can.
  const Tovik::ChapterSceneColl* before = Tovik::ChapterSceneColl::Ins();
  ASSERT_NE(before, nullptr);
  Mgr().ShowUI<Tovik::LoadingPanel>();
  Tovik::LoadingPanel* bar = Mgr().GetUIByAllUIDic<Tovik::LoadingPanel>();
  ASSERT_NE(bar, nullptr);
  engine().RunFor(1.0);
  EXPECT_TRUE(bar->beginLoding);
  EXPECT_EQ(bar->op, nullptr) << "the load starts 1.5 s after the bar";
  // About 10 after 1 s at 20 a second means that the bar has been moving for only half of that
  // time.
  EXPECT_GT(bar->persent, 9.0f);
  EXPECT_LT(bar->persent, 11.0f) << "20 a second ahead of the load";
  // Brings the total to 1.55 s, just past the start of the load at 1.5 s.
  engine().RunFor(0.55);
  ASSERT_NE(bar->op, nullptr);
  // With activation off, the scene can load in the background but is not entered before the bar
  // allows it.
  EXPECT_FALSE(bar->op->allowSceneActivation);
  std::vector<std::string> texts;
  // Held as a Ref because the bar may go away with its scene while the loop below is still
  // reading; Resolve() then gives null and the frame adds no text.
  engine::Ref<engine::Text> text = bar->load_text;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (engine::Text* t = text.Resolve()) texts.push_back(t->text);
        return Tovik::ChapterSceneColl::Ins() != before;
      },
      300));
  EXPECT_EQ(Scene(), "Chapter_1");
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.back(), "100%") << "in the frame whose end switches the scene";
  EXPECT_EQ(texts[texts.size() - 2], "90%") << "from 90 on it is held at 99 for one step, then done";
}

}  // namespace

namespace {

TEST_F(ChapterMap, ACardWaitingForTheMapToCloseIsRevealedInTheChapterSwitchedTo) {
  SetStars(Tovik::ChapterMap_DataGetter::GetDataByIndex(1).CoudStar);
  OpenMap();
  // Adding the card while the map is open brings up its window in a waiting state, with
  // checkShowUI set, instead of revealing it.
  Player().AddPictorialBookCar_exp(1001, 1);
  ASSERT_TRUE(Mgr().CheckUIIsShow<Tovik::UnlockNewCardPanel>());
  EXPECT_TRUE(Mgr().GetUIByAllUIDic<Tovik::UnlockNewCardPanel>()->checkShowUI) << "waiting for the map";
  Watch("MapExplorationPanel");
  ASSERT_TRUE(ui.Tap("Frame/MapUIPanelItem1/Green_Btn"));
  ASSERT_TRUE(engine().RunUntil([] { return Scene() == "Chapter_2"; }, 1200)) << Scene();
  engine().RunFor(1.0);
  ASSERT_TRUE(Mgr().CheckUIIsShow<Tovik::UnlockNewCardPanel>());
  Watch("UnlockNewCardPanel");
  EXPECT_TRUE(ui.IsVisible("Show_obj/Middle_obj"));
  // The card's ID is kept in static state, outside the scene, which is how it outlives the change
  // of chapter.
  EXPECT_EQ(Tovik::ChapterSceneState::unlockCardId, std::vector<int>{1001});
  // Static state would also outlive this test, so it is emptied for the next one.
  Tovik::ChapterSceneState::unlockCardId.clear();
}

}  // namespace
