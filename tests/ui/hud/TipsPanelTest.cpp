// The tips overlay on the real game: TipsMgr opens it on the first tip, each
// common tip is a pooled line that leaves on its own, and the two banners
// restart and keep or drop the room icon by the room's kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/media/Audio.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "mall/Scene/TagMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/TipsPanel.hpp"

namespace {

using Tovik::TagType;
using Tovik::TipsMgr;
using Tovik::TipsPanel;
using Tovik::TipsType;

// Drives the tips overlay through TipsMgr and reads the outcome back from the panel's own objects,
// texts and sprites. The overlay appears with the first tip, so a test opens one before it
// dereferences Overlay(); the banner tests use a throwaway tip for this. Time moves when a test
// calls ui.Advance, which lets the checks fall just before and just after a two-second limit. The
// log member captures from the start of the fixture, and each test ends by asking it for errors.
class Tips : public hudtest::HudGame {
 protected:
  TipsPanel* Overlay() { return Mgr().GetUIByAllUIDic<TipsPanel>(); }
  // The shown tip lines, in order.
  std::vector<std::string> Lines() {
    // Inactive children and children without ComTipsTrans are skipped, so a line that has left
    // does not count even if its object still hangs under the parent. An unresolved parent gives
    // an empty list, but Overlay() itself is not checked here.
    std::vector<std::string> out;
    engine::Transform* parent = Overlay()->tipsParent_trans.Resolve();
    for (size_t i = 0; parent && i < parent->childCount(); ++i) {
      engine::Object* line = parent->GetChild(i)->object();
      auto* tip = line->GetComponent<Tovik::ComTipsTrans>();
      if (line->activeSelf() && tip) out.push_back(tip->comTips_Text.Resolve()->text);
    }
    return out;
  }
  bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve() && o.Resolve()->activeSelf(); }
  engine::LogCapture log;
};

TEST_F(Tips, EachCommonTipIsALineThatLeavesTwoSecondsLaterAndOtherKindsShowNothing) {
  TipsMgr::Ins()->OpenTips("one");
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_TRUE(Overlay()->AlwaysDisplayed);
  EXPECT_EQ(Overlay()->uiLevel, Tovik::UILevel::Tips);
  EXPECT_TRUE(Mgr().CheckUIIsShow<TipsPanel>());
  TipsMgr::Ins()->OpenTips(TipsType::CommonTips, "two");
  TipsMgr::Ins()->OpenTips("three");
  // These two kinds go through the same OpenTips call but must add no line, so the list below
  // still holds three entries.
  TipsMgr::Ins()->OpenTips(TipsType::WishHouseCDing, "42");
  TipsMgr::Ins()->OpenTips(TipsType::buildComplete, "built");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two", "three"}));
  // The two steps bracket the lifetime: at 1.9 s the three lines are still up, at 2.1 s they are
  // gone.
  ui.Advance(1.9);
  EXPECT_EQ(Lines().size(), 3u);
  ui.Advance(0.2);
  EXPECT_TRUE(Lines().empty());
  // The pool gives the lines back for the next tips.
  TipsMgr::Ins()->OpenTips("four");
  EXPECT_EQ(Lines(), std::vector<std::string>{"four"});
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(Tips, TheTaskBannerRestartsWithItsSoundAndLeavesOnItsOwn) {
  TipsMgr::Ins()->OpenTips("warm-up");
  TipsPanel& panel = *Overlay();
  EXPECT_FALSE(Shown(panel.TaskTipsBg_obj));
  EXPECT_FALSE(Shown(panel.roomUnlockTips_obj));
  EXPECT_FALSE(Shown(panel.unlockAvatar_obj));
  EXPECT_EQ(panel.TaskTipsDec_Text.Resolve()->text, Tovik::LanguageMgr::GetTranstion(33, 5));
  EXPECT_EQ(panel.avatarTips_Text.Resolve()->text, Tovik::LanguageMgr::GetTranstion(65, 4));
  EXPECT_FALSE(panel.TaskTipsDec_Text.Resolve()->text.empty());

  // Clearing the global log first makes the count below cover this one call.
  engine::AudioSource::ClearGlobalLog();
  TipsMgr::Ins()->Taskfinish();
  EXPECT_TRUE(Shown(panel.TaskTipsBg_obj));
  int played = 0;
  for (const engine::AudioEvent& e : engine::AudioSource::GlobalLog())
    played += e.call == "PlayOneShot" && e.clip == "task";
  EXPECT_EQ(played, 1);
  // The second call comes at 1.5 s. At 3.0 s the banner has outlived the first call's two seconds
  // but is 1.5 s into the second's; another 0.6 s makes 2.1 s and it must be gone.
  ui.Advance(1.5);
  TipsMgr::Ins()->Taskfinish();  // a second one starts the two seconds again
  ui.Advance(1.5);
  EXPECT_TRUE(Shown(panel.TaskTipsBg_obj));
  ui.Advance(0.6);
  EXPECT_FALSE(Shown(panel.TaskTipsBg_obj));
  TipsMgr::Ins()->UnlockAvatar(3);
  EXPECT_FALSE(Shown(panel.unlockAvatar_obj));
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(Tips, TheRoomBannerShowsTheShopIconHidesItForFacilitiesAndKeepsItOtherwise) {
  TipsMgr& tips = *TipsMgr::Ins();
  // Two stand-ins tell a replaced icon from a kept one.
  engine::Sprite* before = engine::Sprite::Create("before", 8, 8);
  engine::Sprite* kept = engine::Sprite::Create("kept", 8, 8);
  tips.OpenTips("warm-up");
  TipsPanel& panel = *Overlay();
  engine::Image* icon = panel.roomIcon_img.Resolve();
  // Visibility is read from the icon's parent object, since that is what the banner switches; the
  // sprite on the image is checked separately.
  engine::Object* holder = icon->transform()->parent()->object();
  icon->sprite = before;
  tips.ShowUnlockRoomTips(TagType::ShopRoom, "icon_bakery", "Bakery", "Open now");
  EXPECT_TRUE(Shown(panel.roomUnlockTips_obj));
  EXPECT_EQ(panel.roomName_Text.Resolve()->text, "Bakery");
  EXPECT_EQ(panel.roomUnlockTips_Text.Resolve()->text, "Open now");
  EXPECT_NE(icon->sprite.Resolve(), before) << "a shop room loads its own icon";
  EXPECT_TRUE(holder->activeSelf());
  icon->sprite = kept;

  struct Case {
    TagType tag;
    bool iconShown;
  } const cases[] = {{TagType::CashCheck, true}, {TagType::ToiletsRoom, false}, {TagType::vipRoom, false},
                     {TagType::ShopRoom, true},  {TagType::liveRoom, false},    {TagType::promote, false},
                     {TagType::T_Stage, false},  {TagType::PhotoStudio, false}, {TagType::WishHouse, false}};
  // The order of the cases matters. The shop room in fourth place must show the holder again after
  // two facilities hid it, and it replaces the sprite, so "kept" is put back for the cases that
  // follow.
  for (const Case& c : cases) {
    tips.ShowUnlockRoomTips(c.tag, "icon_bakery", "Name", "Tip");
    EXPECT_EQ(holder->activeSelf(), c.iconShown) << static_cast<int>(c.tag);
    if (c.tag == TagType::ShopRoom)
      icon->sprite = kept;
    else
      EXPECT_EQ(icon->sprite.Resolve(), kept) << "the icon stays: " << static_cast<int>(c.tag);
  }
  // The 2.1 s count from the last banner of the loop, as no time passes between the cases.
  ui.Advance(2.1);
  EXPECT_FALSE(Shown(panel.roomUnlockTips_obj));
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

}  // namespace
