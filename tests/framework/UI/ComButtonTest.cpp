// The common button: looks that never change clickability, the grey material,
// the max-level object, the price checks and the hold repeat on scaled time.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Shader.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/FrameworkFixture.hpp"
#include "framework/Startup/GameServices.hpp"
#include "framework/UI/ComButton.hpp"
#include "support/ui/UiHarness.hpp"

namespace {

using Tovik::ComButton;
using Tovik::ImgState;

class ComButtonTest : public testsupport::UiHarnessTest {
 protected:
  // Buy and Max are siblings under the panel, so hiding the button does not hide the object shown
  // in its place. Max starts inactive so that tests can see it being switched on.
  ComButtonTest() {
    normal = engine::Sprite::Create("green", 200, 80);
    grey = engine::Sprite::Create("grey", 200, 80);
    orange = engine::Sprite::Create("orange", 200, 80);
    engine::Object* panel = engine::Object::Create<engine::RectTransform>("Panel");
    engine::Object* buy = engine::Object::Create<engine::RectTransform>("Buy", panel->transform());
    engine::RectOf(buy)->SetSizeDelta({200, 80});
    buy->AddComponent<engine::Image>();
    // Counts on the button's own click event, so hold repeats and ordinary clicks add up in the
    // same number.
    buy->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
    btn = buy->AddComponent<ComButton>();
    btn->m_NormalSprite = normal;
    engine::Object* max = engine::Object::Create<engine::RectTransform>("Max", panel->transform());
    max->SetActive(false);
    btn->m_MaxLevSprite = max;
    ui.Adopt(panel);
  }
  // The time scale is static state, and one test ends with it at 0.01, so it is restored for later
  // tests.
  ~ComButtonTest() override { engine::Time::SetTimeScale(1.0f); }
  // Presses the button and keeps it down.
  void Press() {
    ui.input().TouchBegin(testsupport::UiHarness::kFinger, ui.CentreOf("Buy"));
    ui.Tick();
  }
  void Release() {
    ui.input().TouchEnd(testsupport::UiHarness::kFinger, ui.CentreOf("Buy"));
    ui.Tick();
  }

  engine::Sprite* normal = nullptr;
  engine::Sprite* grey = nullptr;
  engine::Sprite* orange = nullptr;
  ComButton* btn = nullptr;
  int clicks = 0;
  fwtest::ScopedServices services;
};

TEST_F(ComButtonTest, HoldingALinkedButtonRepeatsAfterOneSecondThenEveryTenthOnce) {
  btn->m_IsLinking = true;
  std::vector<int> frames;  // frames held at each repeat, counting the press frame as 1
  // The press is handled in the frame after this one, hence the added 1. The listener adds 1 again
  // so that the press frame itself counts as 1.
  const int64_t pressed = engine::Time::frameCount() + 1;
  btn->onClick().AddListener([&] { frames.push_back(static_cast<int>(engine::Time::frameCount() - pressed + 1)); });
  Press();
  // With the press frame this makes 75 held frames. Repeats fall on 60, 66 and 72, and the next
  // one would need frame 78.
  ui.Tick(74);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames, (std::vector<int>{60, 66, 72})) << "1.0 s, 1.1 s and 1.2 s of 1/60 s frames";
  Release();
  // Three repeats from holding plus the one click made by letting go.
  EXPECT_EQ(clicks, 4) << "the release still clicks once";
  ui.Tick(120);
  EXPECT_EQ(clicks, 4) << "no repeat after release";
}

TEST_F(ComButtonTest, ALongFrameFiresOneRepeatNotSeveral) {
  btn->m_IsLinking = true;
  engine::Time::SetTimeScale(30.0f);  // 0.5 s frames
  Press();
  // The press frame counts 0.5 s and this one brings the held time to 1.0 s, which is just enough
  // for the first repeat.
  ui.Tick();
  EXPECT_EQ(clicks, 1);
  ui.Tick();
  // The second long frame covers five intervals of 0.1 s, but a frame fires at most one repeat and
  // does not make up for the others.
  EXPECT_EQ(clicks, 2) << "0.5 s of held time past the threshold is one click";
  engine::Time::SetTimeScale(0.01f);  // the idle screen: a hundred times slower
  // Thirty frames at this scale add only 0.005 s of game time, far less than one interval, so the
  // repeat has to be measured in scaled time.
  ui.Tick(30);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ComButtonTest, RepeatsNeedALinkedInteractableButton) {
  Press();
  ui.Tick(120);
  EXPECT_EQ(clicks, 0) << "not linked";
  Release();
  // Letting go of a normal button clicks once, so the counter is cleared before the next part.
  clicks = 0;

  btn->m_IsLinking = true;
  btn->button()->interactable = false;
  Press();
  EXPECT_FALSE(btn->m_isPressed) << "a press on a button that cannot be pressed starts nothing";
  Release();

  btn->button()->interactable = true;
  Press();
  ui.Tick(30);
  // About half a second into the hold, before the first repeat is due, the button is disabled for
  // a single frame. That ends the press for good, even though the finger stays down.
  btn->button()->interactable = false;
  ui.Tick();
  EXPECT_FALSE(btn->m_isPressed);
  btn->button()->interactable = true;
  // Two further seconds are twice the threshold, so a press that had resumed would show up as
  // clicks.
  ui.Tick(120);
  EXPECT_EQ(clicks, 0) << "a new press is needed";
}

TEST_F(ComButtonTest, LooksSwapSpritesAndGreyThroughTheMaterialOnlyWithoutAGreySprite) {
  // No grey sprite is set yet, so the picture stays green and the grey comes from the material
  // alone.
  btn->SetGray();
  EXPECT_EQ(ui.LookOf("Buy").sprite, "green");
  EXPECT_TRUE(ui.LookOf("Buy").grey);
  EXPECT_EQ(btn->imgState, ImgState::gray);
  btn->SetNormal();
  EXPECT_EQ(ui.LookOf("Buy").material, "") << "the default material again";
  EXPECT_EQ(btn->imgState, ImgState::green);

  btn->m_GraySprite = grey;
  btn->m_orangSprite = orange;
  // A material of its own makes any change visible: had a look reset it to the default, the
  // pointer comparison below would fail.
  engine::Material* own = engine::Material::Create("own", "UI/Default");
  btn->_image()->SetMaterial(own);
  btn->SetGray();
  EXPECT_EQ(ui.LookOf("Buy").sprite, "grey");
  btn->ShowOtherColorBtn();
  EXPECT_EQ(ui.LookOf("Buy").sprite, "orange");
  EXPECT_EQ(btn->imgState, ImgState::ornge);
  EXPECT_EQ(btn->_image()->material().Resolve(), own) << "with a grey sprite the material is never touched";

  EXPECT_TRUE(ui.Tap("Buy"));
  EXPECT_EQ(clicks, 1) << "a look never stops a click";
}

TEST_F(ComButtonTest, TheMaxLevelObjectReplacesTheButtonUntilAnotherLook) {
  btn->SetMaxLevSprite();
  EXPECT_FALSE(ui.Find("Buy")->activeSelf());
  EXPECT_TRUE(ui.Find("Max")->activeSelf());
  EXPECT_EQ(btn->imgState, ImgState::maxLv);
  // Any other look has to undo the swap first, otherwise the button would change its picture while
  // still hidden.
  btn->SetGray();
  EXPECT_TRUE(ui.Find("Buy")->activeSelf());
  EXPECT_FALSE(ui.Find("Max")->activeSelf());

  // The last look was grey. With neither the max-level object nor an orange sprite set, both calls
  // leave the state and the visible button as they were.
  btn->m_MaxLevSprite = nullptr;
  btn->SetMaxLevSprite();
  btn->ShowOtherColorBtn();
  EXPECT_EQ(btn->imgState, ImgState::gray) << "without the object or sprite nothing changes";
  EXPECT_TRUE(ui.Find("Buy")->activeSelf());
}

TEST_F(ComButtonTest, PriceChecksOnlyEverGrey) {
  struct Case {
    bool affordable;
    bool startGreen;
    ImgState after;
  };
  // The middle case matters most: a grey button stays grey even when the price can be paid, so a
  // caller has to set the normal look before checking again.
  for (const Case& c :
       {Case{true, true, ImgState::green}, Case{true, false, ImgState::gray}, Case{false, true, ImgState::gray}}) {
    Tovik::GameServices::Get().CheckGold = [&](const engine::BigInteger& num, bool use) {
      EXPECT_EQ(num, engine::BigInteger(500));
      EXPECT_FALSE(use) << "a look never spends";
      return c.affordable;
    };
    Tovik::GameServices::Get().CheckJewel = [&](int32_t, bool use) {
      EXPECT_FALSE(use);
      return c.affordable;
    };
    // Gold and jewels go through separate services but must give the same look, so each case runs
    // once for either currency.
    for (bool jewel : {false, true}) {
      c.startGreen ? btn->SetNormal() : btn->SetGray();
      jewel ? btn->CheckJewel(500) : btn->CheckGold(500);
      EXPECT_EQ(btn->imgState, c.after) << c.affordable << c.startGreen << jewel;
    }
  }
}

TEST_F(ComButtonTest, TheCurrencyIconStartsOnGoldAndKeepsItsSpriteForAnUnsetIcon) {
  engine::Object* icon = engine::Object::Create<engine::RectTransform>("Icon");
  // Kept inactive until both icons are assigned, because the gold icon is applied on activation,
  // with no frame run in between.
  icon->SetActive(false);
  icon->AddComponent<engine::Image>();
  auto* currency = icon->AddComponent<Tovik::GoldOrJewel>();
  currency->gold_icon = normal;
  currency->jewel_icon = orange;
  icon->SetActive(true);
  EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite.Resolve(), normal);
  // No icon has been assigned for this look, so the gold sprite has to remain instead of being
  // replaced by nothing.
  currency->Setstart();
  EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite.Resolve(), normal);
  currency->SetJewel();
  EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite.Resolve(), orange);
}

}  // namespace
