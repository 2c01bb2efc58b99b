// The arena name and avatar windows: what a name button does with an empty
// input or too few jewels, the period restart of every opening, and which
// avatars can be put in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/ChooseAvatar.hpp"
#include "tables/gen/RankName.hpp"
#include "ui/hud/ArenaFixture.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"
#include "ui/hud/ChangeNamePanel.hpp"
#include "ui/hud/ChooseAvatarPanel.hpp"

namespace {

using Tovik::ChangeNamePanel;
using Tovik::ChooseAvatarPanel;

// Helpers for opening the two windows and driving their controls. The opening helpers run a tick
// after showing a panel, so the tests see it once it has been updated.
class Profile : public hudtest::ArenaGame {
 protected:
  Tovik::PlayerDataMgr& Player() { return *Tovik::PlayerDataMgr::Ins(); }
  // SetJewel takes a change and not a total: to get from 80 to 50 it is passed -30.
  void SetJewels(int64_t n) { Player().SetJewel(n - Player().GetJewel(), false); }
  int Price() { return Tovik::Const_DataGetter::Data().changeNameJewel; }
  void OpenName() {
    Mgr().ShowUI<ChangeNamePanel>();
    Watch("ChangeNamePanel");
    ui.Tick();
  }
  // Puts the text straight into the input component, without key events, and ticks once so that
  // the buttons can follow. It needs an opened name panel.
  void Type(const std::string& text) {
    Mgr().GetUIByAllUIDic<ChangeNamePanel>()->name_input.Resolve()->SetText(text);
    ui.Tick();
  }
  bool Grey(const std::string& button) { return ui.LookOf(button).grey; }
  ChooseAvatarPanel* OpenAvatars() {
    Mgr().ShowUI<ChooseAvatarPanel>();
    Watch("ChooseAvatarPanel");
    ui.Tick();  // the grid places the new items
    return Mgr().GetUIByAllUIDic<ChooseAvatarPanel>();
  }
  // The first item has no number: index 0 gives "AvatarItem" and index 4 gives "AvatarItem (4)".
  static std::string Item(int index) {
    return "Body/AvatarGrid/AvatarItem" + (index == 0 ? std::string() : " (" + std::to_string(index) + ")");
  }
  // Counts the items whose own selection object is switched on, so two frames at once show up as
  // 2.
  int SelectionFrames(ChooseAvatarPanel& panel) {
    return static_cast<int>(std::count_if(panel.arenaItems.begin(), panel.arenaItems.end(), [](const auto& ref) {
      return ref.Resolve()->select_obj.Resolve()->activeSelf();
    }));
  }
};

TEST_F(Profile, TheFirstNameIsFreeNeedsAnInputAndLeadsIntoTheTower) {
  // An empty stored name is what makes the panel offer the first-name button in place of the
  // rename button.
  Player().GetArenaTowerSave()->arenaName = std::string();
  OpenName();
  EXPECT_EQ(ui.TextOf("Body/Title_Text"), Tovik::LanguageMgr::GetTranstion(62, 20));
  EXPECT_EQ(ui.TextOf("Body/Name_input/Placeholder_Text"), Tovik::LanguageMgr::GetTranstion(62, 20));
  EXPECT_FALSE(ui.IsVisible("Body/Rename_btn"));
  EXPECT_TRUE(Grey("Body/FirstName_btn")) << "an empty input";
  const int64_t jewels = Player().GetJewel();
  // The grey button still takes the tap, so its handler has to turn down the empty input by
  // itself: the panel stays open and the name stays empty.
  ASSERT_TRUE(ui.Tap("Body/FirstName_btn"));
  EXPECT_TRUE(Mgr().CheckUIIsShow<ChangeNamePanel>());
  EXPECT_EQ(Player().GetPlayAreaName(), "");

  ASSERT_TRUE(ui.TypeText("Body/Name_input", "Alice"));
  ui.Tick();
  EXPECT_FALSE(Grey("Body/FirstName_btn"));
  ASSERT_TRUE(ui.Tap("Body/FirstName_btn"));
  EXPECT_EQ(Player().GetPlayAreaName(), "Alice");
  // The first name costs nothing, unlike a rename.
  EXPECT_EQ(Player().GetJewel(), jewels);
  EXPECT_FALSE(Mgr().CheckUIIsShow<ChangeNamePanel>());
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::ArenaTowerPanel>());
}

TEST_F(Profile, TheNameInputTakesFourteenCharactersAsPlainText) {
  Player().GetArenaTowerSave()->arenaName = std::string();
  OpenName();
  ASSERT_TRUE(ui.TypeText("Body/Name_input", "<b>ABCDEFGHIJKLMNOP"));
  // The tag counts like other text: 3 characters for "<b>" and 11 letters make 14, and the rest is
  // cut off.
  EXPECT_EQ(Mgr().GetUIByAllUIDic<ChangeNamePanel>()->name_input.Resolve()->text(), "<b>ABCDEFGHIJK");
  // With rich text off, the tag is shown as typed and does not make the name bold.
  EXPECT_FALSE(Mgr().GetUIByAllUIDic<ChangeNamePanel>()->name_input.Resolve()->textComponent.Resolve()->richText);
}

TEST_F(Profile, ARenameNeedsAnInputAndTheJewelsAndOtherwiseSpendsNothing) {
  struct Case {
    std::string input;
    int64_t jewels;  // relative to the price
    // The last two cases sit on either side of the limit: one jewel short is refused, and exactly
    // the price is enough.
    bool renamed;
  } const cases[] = {{"", 100, false}, {"Bob", -1, false}, {"Bob", 0, true}};
  for (const Case& c : cases) {
    // A stored name puts the panel in rename mode, and this also undoes a rename from an earlier
    // case.
    Player().SetPlayAreaName("Tester");
    SetJewels(Price() + c.jewels);
    OpenName();
    EXPECT_EQ(ui.TextOf("Body/Title_Text"), Tovik::LanguageMgr::GetTranstion(62, 2));
    EXPECT_FALSE(ui.IsVisible("Body/FirstName_btn"));
    Type(c.input);
    EXPECT_EQ(Grey("Body/Rename_btn"), !c.renamed) << c.input << " " << c.jewels;
    ASSERT_TRUE(ui.Tap("Body/Rename_btn"));
    EXPECT_EQ(Player().GetPlayAreaName(), c.renamed ? "Bob" : "Tester");
    // With exactly the price in hand, a rename leaves 0. A refused one leaves the full starting
    // sum.
    EXPECT_EQ(Player().GetJewel(), c.renamed ? c.jewels : Price() + c.jewels);
    EXPECT_EQ(Mgr().CheckUIIsShow<ChangeNamePanel>(), !c.renamed);
    // A refused rename leaves the panel open, so it is closed here to let the next case start with
    // a fresh opening.
    if (!c.renamed) Mgr().HideUI<ChangeNamePanel>();
  }
}

TEST_F(Profile, OpeningAndClosingTheNamePanelRestartsTheRewardPeriod) {
  // Puts the period's start six days back, so that a restart is clearly visible.
  Data().rankingAwardTime = Tovik::TimeHelp::Now().AddDays(-6);
  // Read before the panel opens. The exact comparison at the end needs the test's clock to stand
  // still in between.
  const engine::DateTime opened = Tovik::TimeHelp::Now();
  OpenName();
  ASSERT_TRUE(ui.Tap("Body/Close_btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<ChangeNamePanel>());
  EXPECT_EQ(Data().rankingAwardTime, opened);
}

TEST_F(Profile, TheRandomNameComesFromTheNameTableAndIsNotSaved) {
  OpenName();
  ASSERT_TRUE(ui.Tap("Body/Random_btn"));
  const std::string name = Mgr().GetUIByAllUIDic<ChangeNamePanel>()->name_input.Resolve()->text();
  const auto& rows = Tovik::RankName_DataGetter::GetArray();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.PlayerRandNameEN == name; })) << name;
  // The drawn name goes into the input alone; the player's name has not changed.
  EXPECT_EQ(Player().GetPlayAreaName(), "Tester");
}

TEST_F(Profile, TheAvatarInUseIsReselectedOnReopeningWithOneFrame) {
  // Unlocks ID 5, which belongs to the item at index 4: items are counted from 0, while the save
  // holds table IDs.
  Player().GetArenaTowerSave()->unlockAvatarID->push_back(5);
  ChooseAvatarPanel* panel = OpenAvatars();
  ASSERT_EQ(panel->arenaItems.size(), Tovik::ChooseAvatar_DataGetter::GetArray().size());
  EXPECT_EQ(ui.TextOf("Body/Use_btn/Use_Text"), Tovik::LanguageMgr::GetTranstion(65, 2)) << "the avatar in use";
  ASSERT_TRUE(ui.Tap(Item(4)));
  EXPECT_EQ(panel->choseIndex, 4);
  EXPECT_EQ(ui.TextOf("Body/Use_btn/Use_Text"), Tovik::LanguageMgr::GetTranstion(1, 11));
  EXPECT_EQ(ui.TextOf("Body/AvatarName_Text"),
            Tovik::LanguageMgr::GetTranstion(*Tovik::ChooseAvatar_DataGetter::GetArray()[4].Nae));
  ASSERT_TRUE(ui.Tap("Body/Use_btn"));
  EXPECT_EQ(Player().GetCurAreaAvatarID(), 5);
  EXPECT_EQ(ui.TextOf("Body/Use_btn/Use_Text"), Tovik::LanguageMgr::GetTranstion(65, 2));
  EXPECT_TRUE(ui.IsVisible(Item(4) + "/Use_obj"));
  EXPECT_FALSE(ui.IsVisible(Item(0) + "/Use_obj"));
  // Selects another item without using it, so the last selection and the avatar in use differ when
  // the panel closes.
  ASSERT_TRUE(ui.Tap(Item(0)));
  ASSERT_TRUE(ui.Tap("Body/Close_btn"));

  panel = OpenAvatars();
  // Reopening goes back to the avatar in use, index 4, and not to item 0 that was tapped last.
  EXPECT_EQ(panel->choseIndex, 4);
  // The frame on item 0 from the previous opening must be gone.
  EXPECT_EQ(SelectionFrames(*panel), 1);
  ASSERT_TRUE(ui.Tap("Body/Use_btn"));
  EXPECT_EQ(Player().GetCurAreaAvatarID(), 5) << "using the avatar in use changes nothing";
}

TEST_F(Profile, ALockedAvatarCannotBeUsed) {
  const auto& rows = Tovik::ChooseAvatar_DataGetter::GetArray();
  auto unlocked = Player().GetUnlockAvatarID();
  // Finds the first table row whose ID the player has not unlocked. It stays -1 if there is none,
  // and the assertion then ends the test before an item path is built from it.
  int locked = -1;
  for (size_t i = 0; i < rows.size() && locked < 0; ++i)
    if (std::find(unlocked->begin(), unlocked->end(), rows[i].ID) == unlocked->end()) locked = static_cast<int>(i);
  ASSERT_GE(locked, 0);
  OpenAvatars();
  ASSERT_TRUE(ui.Tap(Item(locked)));
  EXPECT_TRUE(ui.IsVisible(Item(locked) + "/AvatarLock_obj"));
  EXPECT_FALSE(ui.IsInteractable("Body/Use_btn"));
  EXPECT_EQ(ui.TextOf("Body/Use_btn/Use_Text"),
            "<color=#FFFFFF>" + Tovik::LanguageMgr::GetTranstion(65, 3) + "</color>");
  const int before = Player().GetCurAreaAvatarID();
  // Invoke is used here because the button is not interactable. The handler itself has to refuse a
  // locked avatar, whatever state the button is in.
  ASSERT_TRUE(ui.Invoke("Body/Use_btn"));
  EXPECT_EQ(Player().GetCurAreaAvatarID(), before);
}

}  // namespace
