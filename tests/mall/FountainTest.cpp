/*
 * Runs the fountain component on the engine's simulated clock and reads its stock back through the
 * player data. The fixture's tables and level are in place before a fountain exists, and Start
 * dates the saved production time back before it adds the component, because the first cycle is
 * worked out from that time. The tests then advance the clock or tap, and check stock, marker and
 * fruit.
 */
#include <gtest/gtest.h>

#include "MallFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Records/TechType.hpp"
#include "mall/Scene/PenQuanJewelUI.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using Tovik::PenQuanJewelUI;

// A fountain with a ten-minute cycle of 7 and room for 20, opened by the
// technology skill1; the tutorial is over.
class Fountain : public MallFixture {
 protected:
  Fountain() {
    PutTable("AppConst", R"({"bubbleCD": 30, "queueAngerEmo": 100, "FountainCD": 600})");
    PutTable("Fountain_1", R"([{"levID": 1, "ProducingWather": 7, "MaxCapaity": 20}])");
    PutTable("TechTreeFruit_1", R"([{"ID": 1, "Effect": 1}])");
    Pd().SetFountainLevel(1);
  }
  Tovik::PlayerDataMgr& Pd() { return *Tovik::PlayerDataMgr::Ins(); }
  // The fountain object with its marker, its last production `ago` seconds back.
  PenQuanJewelUI& Start(double ago) {
    Data().PenQuanDataTime = Tovik::TimeHelp::Now().AddSeconds(-ago);
    engine::Object* obj = engine::Object::Create("penquan");
    obj->tag = "fountain";
    engine::Object::Create("timeUI", obj->transform());
    ui = obj->AddComponent<PenQuanJewelUI>();
    Run(1);  // Start
    return *ui.Resolve();
  }
  // Flags the tutorial step directly, which is enough for the marker; the tap test opens the
  // fountain through skill1 instead.
  void Open() { (*Pd().GetGuideRateDic())[static_cast<int32_t>(Tovik::GuideStep::unlockTechnical)] = true; }
  bool Marker() { return ui.Resolve()->timeUI.Resolve()->activeSelf(); }
  engine::Ref<PenQuanJewelUI> ui;
};

TEST_F(Fountain, TheCycleResumesFromTheLastProductionHalfASecondAfterTheStart) {
  Open();
  Start(100.0);
  // 0.5 s after the start 100 s have passed of the 600: 500 s to go.
  engine.RunFor(500.4);
  EXPECT_EQ(Pd().GetCurCapaityJewel(), 0);
  EXPECT_FALSE(Marker());
  // The batch is due 0.5 + 500 = 500.5 s after the start: 500.4 s falls just short and 500.6 s is
  // just past it.
  engine.RunFor(0.2);
  EXPECT_EQ(Pd().GetCurCapaityJewel(), 7);
  EXPECT_TRUE(Marker());
  EXPECT_EQ(Tovik::TimeHelp::TimeDuration(Data().PenQuanDataTime, Tovik::TimeHelp::Now(), 1000), 0)
      << "stamped at the production";
  // A full fountain keeps its cycle and its cap.
  engine.RunFor(1800.0);
  // The next cycle brings 14, and the one after would bring 21, which is cut to 20.
  EXPECT_EQ(Pd().GetCurCapaityJewel(), 20);
}

TEST_F(Fountain, LongAwayGivesOneBatchAndTheTutorialHoldsTheTimer) {
  Start(7200.0);
  engine.RunFor(0.6);
  EXPECT_EQ(Pd().GetCurCapaityJewel(), 7) << "one batch for two hours";
  // Now 599.6 s after the start; the next batch is due at about 600.5 s.
  engine.RunFor(599.0);
  EXPECT_EQ(Pd().GetCurCapaityJewel(), 7);
  EXPECT_FALSE(Marker()) << "closed: no marker";

  // The first fountain and its stock go, so that whatever shows up below could come from the
  // second alone.
  engine::DestroyImmediate(ui.Resolve()->object());
  Pd().SetCurCapaityJewel(0);
  Data().CurGameGuide = 4;
  PenQuanJewelUI& early = Start(7200.0);
  engine.RunFor(700.0);
  EXPECT_FALSE(early.isBeginDownTime);
  EXPECT_EQ(Pd().GetCurCapaityJewel(), 0) << "step 4: no timer";
}

TEST_F(Fountain, ATapCollectsWhatWaitsOnceTheFountainIsOpen) {
  PenQuanJewelUI& f = Start(0.0);
  log.Clear();
  // The attempt to open the panel is seen through the error that names it, hence the cleared log.
  f.OnClickFountain();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "FountainPanel")) << "nothing waits: the panel";
  Pd().SetCurCapaityJewel(5);
  const int fruit = Pd().GetfashionFruit();
  f.OnClickFountain();
  EXPECT_EQ(Pd().GetCurCapaityJewel(), 5) << "closed";
  SetSkill(Tovik::TechType::skill1, 1.0f);
  f.OnClickFountain();
  EXPECT_EQ(Pd().GetCurCapaityJewel(), 0);
  EXPECT_EQ(Pd().GetfashionFruit(), fruit + 5);
  EXPECT_FALSE(Marker());
}

}  // namespace
}  // namespace malltest
