// Press feedback, the text gradient and shadow, timed hiding and pool return,
// the Thai font switch, the shader sprite sheet and bobbing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/media/Font.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Shader.hpp"
#include "engine/media/SpriteRenderer.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Component/AutoHide.hpp"
#include "framework/Component/ButtonClick.hpp"
#include "framework/Component/SequenceFrameAnimation.hpp"
#include "framework/Component/TextEffects.hpp"
#include "framework/Component/UpDownAnim.hpp"
#include "framework/FrameworkFixture.hpp"
#include "support/EngineFixture.hpp"
#include "support/ui/UiHarness.hpp"

namespace {

using engine::Color32;
using engine::LogCapture;
using engine::LogType;
using engine::Object;
using engine::Ref;
using engine::Vec3;

// ---------------------------------------------------------------- ButtonClick

class PressFeedback : public testsupport::UiHarnessTest {
 protected:
  // The listener sits on the button's own onClick, so repeats during a hold and the click at
  // release land in the same counter. The hierarchy is complete before it is adopted, and the
  // first tick runs before a test touches anything.
  PressFeedback() {
    Object* panel = Object::Create<engine::RectTransform>("Panel");
    Object* buy = Object::Create<engine::RectTransform>("Buy", panel->transform());
    buy->AddComponent<engine::Image>();
    button = buy->AddComponent<engine::Button>();
    click = buy->AddComponent<Tovik::ButtonClick>();
    button->onClick.AddListener([this] { ++clicks; });
    ui.Adopt(panel);
    ui.Tick();  // Start takes the button
  }
  // Both pointers refer to components of the one Buy object, whose transform carries the press
  // scale that the tests read.
  engine::Button* button;
  Tovik::ButtonClick* click;
  // Counts every onClick call since the last reset; a test that runs several holds sets it to zero
  // before each.
  int clicks = 0;
};

TEST_F(PressFeedback, HeldButtonRepeatsAfterFourTenthsThenEveryTenth) {
  struct Case {
    double held;
    int repeats;  // the release adds the button's own click
  };
  // Repeats fall at 0.4 s and then at each further 0.1 s. A hold of 0.65 s passes 0.4, 0.5 and
  // 0.6, which makes 3; one of 1.05 s passes 0.4 to 1.0, which makes 7. The held times lie between
  // two repeats, so a small timing error does not change the count.
  const Case cases[] = {{0.3, 0}, {0.45, 1}, {0.65, 3}, {1.05, 7}};
  for (const auto& c : cases) {
    clicks = 0;
    ASSERT_TRUE(ui.Hold("Buy", c.held));
    EXPECT_EQ(clicks, c.repeats + 1) << c.held;
    // The release has to clear the pressed state and the scale, since the next case presses the
    // same button again.
    EXPECT_FALSE(click->isPressed);
    EXPECT_EQ(button->transform()->localScale(), Vec3::one);
  }
}

// Sends the touch events one by one instead of using Hold, because the button has to change while
// the finger is still down.
TEST_F(PressFeedback, PressShrinksAndEndsWhenTheButtonStopsBeingInteractable) {
  ui.input().TouchBegin(testsupport::UiHarness::kFinger, ui.CentreOf("Buy"));
  ui.Tick();
  EXPECT_TRUE(click->isPressed);
  // Only x and y shrink; z stays at 1.
  EXPECT_EQ(button->transform()->localScale(), (Vec3{0.85f, 0.85f, 1.0f}));
  button->interactable = false;
  // The finger stays down through these ticks, so the zero count below shows that losing
  // interactability ends the repeats as well as the shrink.
  ui.Tick(60);
  EXPECT_FALSE(click->isPressed);
  EXPECT_EQ(button->transform()->localScale(), Vec3::one);
  EXPECT_EQ(clicks, 0);
  // Lifts the finger so that the next TouchBegin with the same finger counts as a new press.
  ui.input().TouchEnd(testsupport::UiHarness::kFinger, ui.CentreOf("Buy"));
  ui.Tick();

  // A press on a button that is not interactable does not shrink it.
  ui.input().TouchBegin(testsupport::UiHarness::kFinger, ui.CentreOf("Buy"));
  ui.Tick();
  EXPECT_FALSE(click->isPressed);
}

// ---------------------------------------------------------------- TextFade

class TextGradient : public testsupport::EngineFixture {
 protected:
  TextGradient() {
    Object* obj = Object::Create<engine::RectTransform>("Label");
    text = obj->AddComponent<engine::Text>();
    fade = obj->AddComponent<Tovik::TextFade>();
  }
  engine::Text* text;
  Tovik::TextFade* fade;
};

// Builds each text twice, first without and then with the requested effect, and uses the first
// mesh as the reference for positions. A character takes six vertices and the shadow doubles them:
// "ab" with shadow gives 2 x 6 x 2 = 24, as many as "abcd" without.
TEST_F(TextGradient, TopEdgeTopColourBottomEdgeBottomColourShadowCopiesFirst) {
  fade->topColor = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
  fade->bottomColor = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
  // Colour floats become bytes by value x 255 with rounding: 0.5 gives 127.5, stored as 128, while
  // 0.2, 0.4 and 0.6 give 51, 102 and 153.
  const Color32 top(255, 128, 0, 255), bottom(51, 102, 153, 255), shadow(0, 0, 0, 128);
  struct Case {
    const char* text;
    bool useEffect;
    size_t vertices;
  };
  for (const Case& c : {Case{"abcd", false, 24}, Case{"ab", true, 24}, Case{"abcd", true, 48}}) {
    SCOPED_TRACE(std::string(c.text) + (c.useEffect ? " with shadow" : ""));
    // Empties the mesh first, so that a case does not start from the characters of the one before
    // it.
    text->SetText("");
    text->ForceMeshUpdate();
    fade->useEffect = false;
    text->SetText(c.text);
    text->ForceMeshUpdate();
    // This must be a copy, because the second build below changes the mesh it would otherwise
    // refer to.
    const std::vector<engine::UIVertex> plain = text->Vertices();
    fade->useEffect = c.useEffect;
    // The effect switch is written straight to a field, so the test marks the vertices dirty
    // itself before forcing the second build.
    text->SetVerticesDirty();
    text->ForceMeshUpdate();
    const auto& v = text->Vertices();
    ASSERT_EQ(v.size(), c.vertices);
    const size_t n = plain.size();
    // The shadow copy comes first in the list so that the text is drawn over it. For "ab" the
    // shadow takes vertices 0 to 11 and the text 12 to 23.
    const size_t textStart = c.useEffect ? n : 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t corner = i % 6;
      // A character is two triangles of three vertices each; corners 0, 1 and 5 lie on its top
      // edge, and 2, 3 and 4 on its bottom edge.
      const bool isTop = corner == 0 || corner == 1 || corner == 5;
      EXPECT_EQ(v[textStart + i].color, isTop ? top : bottom) << i;
      EXPECT_EQ(v[textStart + i].position, plain[i].position) << i;
      if (c.useEffect) {
        EXPECT_EQ(v[i].color, shadow) << i;
        // The shadow is the same shape moved one unit right and one down, compared vertex by
        // vertex with the plain mesh.
        EXPECT_EQ(v[i].position, plain[i].position + Vec3(1.0f, -1.0f, 0.0f)) << i;
      }
    }
  }
}

// Puts one value into all four channels, so alpha is held to the same clamping and rounding as the
// colours.
TEST_F(TextGradient, VertexColoursClampAndRoundHalfToEven) {
  std::vector<engine::UIVertex> list(2);
  struct Case {
    float value;
    uint8_t byte;
  };
  // 0.5 x 255 = 127.5 and 2.5 / 255 x 255 = 2.5 go to the even neighbour.
  const Case cases[] = {{-1.0f, 0}, {0.0f, 0}, {0.5f, 128}, {2.5f / 255.0f, 2}, {1.0f, 255}, {3.0f, 255}};
  for (const auto& c : cases) {
    Tovik::TextFade::ModifyVertexColor(list, 1, engine::Color(c.value, c.value, c.value, c.value));
    EXPECT_EQ(list[1].color, Color32(c.byte, c.byte, c.byte, c.byte)) << c.value;
  }
  Tovik::TextFade::ModifyVertexColor(list, 2, engine::Color::white);  // outside the list: nothing
  // Element 0 was never the target, so its default colour shows that no write, in range or past
  // the end, spilled over to it.
  EXPECT_EQ(list[0].color, Color32());
}

// Reads vertex 2, which lies on the bottom edge: it shows the fade's default bottom colour, black,
// while the effect is on and the text's own white once it is off.
TEST_F(TextGradient, DisablingTheEffectRestoresTheTextColour) {
  text->SetText("a");
  text->ForceMeshUpdate();
  EXPECT_EQ(text->Vertices()[2].color, Color32(0, 0, 0, 255));
  fade->SetEnabled(false);
  // Disabling has to mark the mesh dirty, or the gradient colours would stay until something else
  // changed the text.
  EXPECT_TRUE(text->IsMeshDirty());
  text->ForceMeshUpdate();
  EXPECT_EQ(text->Vertices()[2].color, Color32(255, 255, 255, 255));
}

// ---------------------------------------------------------------- hiding and pool return

class TimedHiding : public testsupport::EngineFixture {
 protected:
  // The steps until the object is hidden, at most `limit`.
  int StepsUntilHidden(const Object* obj, int limit = 1000) {
    // The state is read after each step, so the smallest result is 1; an object still active after
    // the last step gives -1, which no expected count matches.
    for (int i = 1; i <= limit; ++i) {
      engine.Step();
      if (!obj->activeSelf()) return i;
    }
    return -1;
  }
};

TEST_F(TimedHiding, AutoHideHidesOneSecondAfterEachEnablingAndOnHideAtOnce) {
  Object* obj = Object::Create("Tip");
  auto* hide = obj->AddComponent<Tovik::AutoHide>();
  // A second counted down in float steps of 1/60 stands a hair above zero
  // after 60 of them, so the object goes in the 61st frame.
  EXPECT_EQ(StepsUntilHidden(obj), 61);
  hide->OnShow();
  EXPECT_TRUE(obj->activeSelf());
  // Uses up 30 of the 61 steps. The new hide time leaves the running count alone, so 31 remain;
  // the two seconds apply from the next OnShow and take 120 steps plus one.
  engine.Run(30);
  hide->SetHideTime(2.0f);  // counts from the next enabling
  EXPECT_EQ(StepsUntilHidden(obj), 31);
  hide->OnShow();
  EXPECT_EQ(StepsUntilHidden(obj), 121);
  hide->OnShow();
  // OnHide does not wait for a step: the object is inactive on return and the remaining time is
  // zero.
  hide->OnHide();
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(hide->curTime, 0.0f);
}

TEST_F(TimedHiding, AlphaHideCountsFromOnShowOnly) {
  Object* obj = Object::Create("Toast");
  auto* hide = obj->AddComponent<Tovik::AutoHide_Alpha>();
  // Without OnShow there is no time left to count, so the first step hides the object.
  EXPECT_EQ(StepsUntilHidden(obj), 1);  // enabled without OnShow
  hide->OnShow();
  ASSERT_TRUE(obj->activeSelf());
  // The test adds no CanvasGroup itself; the component has to have provided one by the time OnShow
  // returns.
  auto* group = obj->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 1.0f);
  // Three seconds at 1/60 s make 180 steps, and one more hides the object, as with AutoHide.
  EXPECT_EQ(StepsUntilHidden(obj), 181);
  obj->SetActive(true);  // enabling alone does not restart the count
  EXPECT_EQ(StepsUntilHidden(obj), 1);
  hide->OnShow();
  EXPECT_EQ(group->alpha, 1.0f);
  // A repeated OnShow has to reuse the group it already has instead of adding a second one.
  EXPECT_EQ(obj->GetComponents<engine::CanvasGroup>().size(), 1u);
}

// ---------------------------------------------------------------- AutoSetFont

class AutoSetFontTest : public testsupport::EngineFixture {};

TEST_F(AutoSetFontTest, ThaiFontOnlyForThaiPlayersWithoutAFixedLanguage) {
  Tovik::AssetMgr::Ins()->ThaiFont = engine::Font::Create("thai");
  const engine::Font* thai = Tovik::AssetMgr::Ins()->ThaiFont.Resolve();
  struct Case {
    int32_t language;
    bool en, cn;
    bool thaiFont;
  };
  const Case cases[] = {
      {11, false, false, true}, {11, true, false, false}, {11, false, true, false}, {1, false, false, false}};
  const fwtest::ScopedServices services;
  for (const auto& c : cases) {
    Tovik::GameServices::Get().playerGameLanguageID = [&] { return c.language; };
    Object* obj = Object::Create<engine::RectTransform>("Label");
    auto* text = obj->AddComponent<engine::Text>();
    auto* font = obj->AddComponent<Tovik::AutoSetFont>();
    // Both flags are set before the first step, after which the chosen font is read. Either of
    // them keeps language 11 from getting the Thai font.
    font->EN = c.en;
    font->CN = c.cn;
    engine.Step();
    // Compares which font object is in use, so the negative cases only require that it is not the
    // Thai one.
    EXPECT_EQ(text->font.Resolve() == thai, c.thaiFont) << c.language << c.en << c.cn;
  }
}

// ---------------------------------------------------------------- SequenceFrameAnimation

class ShaderSheet : public testsupport::EngineFixture {};

TEST_F(ShaderSheet, OperationsSetTheShaderValuesAndReplaceOtherMaterials) {
  Object* obj = Object::Create("Fire");
  auto* renderer = obj->AddComponent<engine::SpriteRenderer>();
  using S = Tovik::SequenceFrameAnimation;
  LogCapture log;
  S::PlayUISecqueAnimation(renderer, 4, 2);  // the engine ships the shader
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  // The pointer is kept to check below that later operations change this same material instead of
  // putting a new one in its place.
  engine::Material* m = renderer->sharedMaterial();
  EXPECT_EQ(m->shaderName(), S::kShaderName);
  EXPECT_EQ(m->GetFloat("_RowCount"), 4.0f);
  EXPECT_EQ(m->GetFloat("_Speed"), 2.0f);
  S::PauseUISecqueAnimation(renderer);
  EXPECT_EQ(renderer->sharedMaterial(), m);  // already the sheet's shader: kept
  EXPECT_EQ(m->GetInt("_Pause"), 1);
  S::StopUISecqueAnimation(renderer);
  EXPECT_EQ(m->GetInt("_Stop"), 1);
  S::ResumeUISecqueAnimation(renderer);  // the renderer form leaves _Stop
  EXPECT_EQ(m->GetInt("_Pause"), 0);
  EXPECT_EQ(m->GetInt("_Stop"), 1);
  S::ResumeUISecqueAnimation(m);  // the material form clears both
  EXPECT_EQ(m->GetInt("_Stop"), 0);
  S::StopUISecqueAnimation(m);
  // Stopping through the material also raises _Pause, which the resume before it had left at 0.
  EXPECT_EQ(m->GetInt("_Pause"), 1);
  EXPECT_EQ(m->GetInt("_Stop"), 1);

  auto* image = Object::Create<engine::RectTransform>("Icon")->AddComponent<engine::Image>();
  S::PlayUISecqueAnimation(image, 8, 1);
  ASSERT_NE(image->material().Resolve(), nullptr);
  EXPECT_EQ(image->material().Resolve()->GetFloat("_RowCount"), 8.0f);
  log.Clear();
  // The cast picks the Image overload, which a bare nullptr could not do. The log was cleared just
  // before, so the check covers this call alone.
  S::PlayUISecqueAnimation(static_cast<engine::Image*>(nullptr), 1, 1);  // nothing to change
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

// ---------------------------------------------------------------- UpDownAnim

class Bobbing : public testsupport::EngineFixture {};

TEST_F(Bobbing, RisesHalfAUnitAndBackAfterAWaitAndKeepsGoing) {
  engine::Random::InitState(5);
  engine::Pcg32 probe;
  // The probe copies the generator's state before the component exists, and so foretells its
  // draws. It must draw in the component's order, the wait first and then d, with the same ranges.
  probe.SetState(engine::Random::State());
  const float wait = probe.Range(0.0f, 1.5f);
  const float d = probe.Range(1.0f, 2.0f);
  Object* obj = Object::Create("Balloon");
  obj->transform()->SetLocalPosition({0, 2, 0});
  auto* bob = obj->AddComponent<Tovik::UpDownAnim>();
  engine.RunFor(wait);
  EXPECT_FLOAT_EQ(obj->transform()->localPosition().y, 2.0f);  // still waiting
  float highest = 2.0f;
  float lowest = 2.0f;
  // Covers three spans of 2d + 1 seconds at 60 frames each; a d of 1.5 gives 4 x 3 x 60 = 720
  // frames.
  const int frames = static_cast<int>((2 * d + 1) * 3 * 60);
  for (int i = 0; i < frames; ++i) {
    engine.Step();
    highest = std::max(highest, obj->transform()->localPosition().y);
    lowest = std::min(lowest, obj->transform()->localPosition().y);
  }
  // The component keeps the starting height in this field while the object itself moves.
  EXPECT_EQ(bob->curLocalPosY, 2.0f);
  // The top is 2.0 + 0.5. Frames need not land exactly on the peak, hence the tolerance.
  EXPECT_NEAR(highest, 2.5f, 0.02f);
  EXPECT_GE(lowest, 2.0f - 1e-4f);
  // After several rounds the sequence is still alive and not complete, so it repeats instead of
  // ending with the first.
  EXPECT_TRUE(bob->sequence.IsAlive());
  EXPECT_FALSE(bob->sequence.IsComplete());
}

}  // namespace
