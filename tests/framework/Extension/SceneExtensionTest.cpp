// The helpers on scene objects, transforms, images and localised texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Shader.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Extension/GameObjectExtension.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/Extension/TextExtension.hpp"
#include "framework/Extension/TransformExtension.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::Object;
using engine::Transform;
using engine::Vec3;
using ::testing::ElementsAre;
using Tovik::GameObjectExtension;
using Tovik::ImageExtension;
using Tovik::TextExtension;
using Tovik::TransformExtension;

// Gives each test its own new tree, since gtest constructs the fixture once per test. Creation
// order sets the sibling order, and the searches below depend on it: preorder is Root, A, B, C, D,
// E, F.
class SceneExtensions : public testsupport::EngineFixture {
 protected:
  // Root / A / (B / C, D), with D inactive; E / F is a second branch of the root.
  SceneExtensions() {
    root = Object::Create("Root");
    a = Object::Create("A", root->transform());
    b = Object::Create("B", a->transform());
    c = Object::Create("C", b->transform());
    d = Object::Create("D", a->transform());
    // D is the one inactive object, there to tell apart the searches that skip inactive ones from
    // those that do not.
    d->SetActive(false);
    e = Object::Create("E", root->transform());
    f = Object::Create("F", e->transform());
  }
  // A null entry becomes "-", so a bad list shows up as a readable mismatch instead of a crash.
  static std::vector<std::string> Names(const std::vector<Transform*>& list) {
    std::vector<std::string> out;
    for (const Transform* t : list) out.push_back(t ? t->object()->name : "-");
    return out;
  }
  // Plain pointers that the fixture does not delete. They dangle once a test destroys the object,
  // so such a test has to watch it through a Ref.
  Object *root, *a, *b, *c, *d, *e, *f;
};

// At each node the direct lookup comes first and only then the descent into the children. That is
// why D is found without an error: A finds it directly, before B is searched. An unsuccessful
// search logs at each node it gives up on, even if a later branch succeeds.
TEST_F(SceneExtensions, FindChilderByOwnLookupThenDepthFirstLoggingEachFailedSearch) {
  LogCapture log;
  EXPECT_EQ(TransformExtension::FindChilder(root->transform(), "A/B"), b->transform());  // a path
  EXPECT_EQ(TransformExtension::FindChilder(root->transform(), "C"), c->transform());    // nested
  EXPECT_EQ(TransformExtension::FindChilder(root->transform(), "D"), d->transform());    // inactive ones too
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  // F lies in the second branch: the searches of C, B, D and A fail first, each logged.
  EXPECT_EQ(TransformExtension::FindChilder(root->transform(), "F"), f->transform());
  EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>(4, "找不到子节点F"));
  // The messages are compared as a complete list, so those of the search for F must go first.
  log.Clear();
  EXPECT_EQ(TransformExtension::FindChilder(root->transform(), "Z"), nullptr);
  // One message for the root and one for each of its six descendants.
  EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>(7, "找不到子节点Z"));
}

// This overload, chosen by the third argument, compares names only, starts with the given node
// itself and logs at most one kind of message, for the search as a whole. "A/B" thus finds nothing
// here, although the two-argument form resolves it as a path.
TEST_F(SceneExtensions, FindChilderByExactNameInPreorderIncludingItself) {
  struct Case {
    const char* name;
    bool includeInactive;
    Object* expected;
  };
  const Case cases[] = {{"Root", false, root},
                        {"C", false, c},
                        {"D", false, nullptr},
                        {"D", true, d},
                        {"A/B", true, nullptr}};  // names, not paths
  for (const auto& k : cases) {
    LogCapture log;
    Transform* found = TransformExtension::FindChilder(root->transform(), k.name, k.includeInactive);
    EXPECT_EQ(found, k.expected ? k.expected->transform() : nullptr) << k.name;
    EXPECT_EQ(log.Contains(LogType::Error, std::string("找不到子节点") + k.name), k.expected == nullptr) << k.name;
  }
  // A missing parent has its own message, distinct from that of a child not found.
  LogCapture log;
  EXPECT_EQ(TransformExtension::FindChilder(nullptr, "A", true), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "父节点为空！"));
}

// The subject A is itself a Transform but must not appear in its own list. Without inactive
// objects the list loses D.
TEST_F(SceneExtensions, AllChildTypesSkipTheSubjectAndDestroyAllChildKeepsIt) {
  EXPECT_THAT(Names(TransformExtension::FindAllChildTypes<Transform>(a->transform(), false)), ElementsAre("B", "C"));
  EXPECT_THAT(Names(TransformExtension::FindAllChildTypes<Transform>(a->transform(), true)),
              ElementsAre("B", "C", "D"));
  EXPECT_EQ(TransformExtension::GetPath(c->transform()), "Root/A/B/C");

  // The references are taken before the destruction, because afterwards only they can still tell
  // whether an object is alive; a, c and d themselves could not be asked.
  const engine::Ref<Object> kept(a), gone(c), inactive(d);
  TransformExtension::DestroyAllChild(a->transform());
  // Runs a frame so that the destruction has taken effect before the checks.
  engine.Step();
  EXPECT_TRUE(kept.IsAlive());
  EXPECT_FALSE(gone.IsAlive());
  EXPECT_FALSE(inactive.IsAlive());
  // D went as well: unlike the listing above, the clearing makes no difference between active and
  // inactive children.
  EXPECT_EQ(kept.Resolve()->transform()->childCount(), 0u);
}

TEST_F(SceneExtensions, SettersChangeOnlyTheirCoordinatesAndAnswerTheSubject) {
  Transform* t = c->transform();
  t->SetLocalPosition({1, 2, 3});
  t->SetLocalScale({4, 5, 6});
  // Moving the ancestor makes local and world coordinates differ by 10 in x, so a setter that
  // mixed them up would be caught.
  a->transform()->SetLocalPosition({10, 0, 0});
  EXPECT_EQ(TransformExtension::LocalPositionY(t, 7.0f), t);
  EXPECT_EQ(t->localPosition(), (Vec3{1, 7, 3}));
  TransformExtension::LocalPosition(t, 8.0f, 9.0f);
  EXPECT_EQ(t->localPosition(), (Vec3{8, 9, 3}));
  TransformExtension::PositionX(t, 0.0f);  // world x 0 is local x -10 under A
  EXPECT_EQ(t->localPosition(), (Vec3{-10, 9, 3}));
  // Sets world x and y and leaves z at 3.
  TransformExtension::Position(t, 1.0f, 1.0f);
  EXPECT_EQ(t->position(), (Vec3{1, 1, 3}));
  TransformExtension::LocalScaleZ(t, 1.0f);
  EXPECT_EQ(TransformExtension::GetLocalScale(t), (Vec3{4, 5, 1}));
  TransformExtension::LocalScale(t, 2.0f);
  EXPECT_EQ(t->localScale(), (Vec3{2, 2, 2}));
  // The world position is what becomes zero: resetting the local one would leave C at x 10 because
  // of A. The scale is checked in local terms.
  TransformExtension::Identity(t);
  EXPECT_EQ(t->position(), Vec3::zero);
  EXPECT_EQ(t->localScale(), Vec3::one);
  // A null subject comes straight back as null, so a chain of setters does not have to test for it
  // first.
  EXPECT_EQ(TransformExtension::LocalPositionX(static_cast<Transform*>(nullptr), 1.0f), nullptr);
}

// The height call must leave the width of 20 just written, and AnchorPosY the x of 5 set before
// it.
TEST_F(SceneExtensions, RectSizeAndAnchorSettersKeepTheOtherAxis) {
  auto* rect = Object::Create<engine::RectTransform>("Rect")->GetComponent<engine::RectTransform>();
  rect->SetSizeDelta({100, 50});
  rect->SetAnchoredPosition({3, 4});
  GameObjectExtension::SetSizeWidth(rect, 20);
  GameObjectExtension::SetSizeHeight(rect, 30);
  GameObjectExtension::AnchorPosX(rect, 5);
  EXPECT_EQ(GameObjectExtension::AnchorPosY(rect, 6), rect);
  EXPECT_EQ(rect->sizeDelta(), (engine::Vec2{20, 30}));
  EXPECT_EQ(rect->anchoredPosition(), (engine::Vec2{5, 6}));

  // Hide is given a transform and Show an object; both act on the object's own active flag, and
  // the subject is returned for chaining.
  EXPECT_EQ(GameObjectExtension::Hide(c->transform()), c->transform());
  EXPECT_FALSE(c->activeSelf());
  GameObjectExtension::Show(c);
  EXPECT_TRUE(c->activeSelf());
  const int before = c->layer();
  // An unknown layer name leaves the layer as it was.
  GameObjectExtension::Layer(c->transform(), "no such layer");
  EXPECT_EQ(c->layer(), before);
  engine::CanvasGroup* group = GameObjectExtension::GetOrAddComponent<engine::CanvasGroup>(c->transform());
  ASSERT_NE(group, nullptr);
  // The second call finds the component added by the first, so the object ends up with one and not
  // two.
  EXPECT_EQ(GameObjectExtension::GetOrAddComponent<engine::CanvasGroup>(c->transform()), group);
  EXPECT_EQ(c->GetComponents<engine::CanvasGroup>().size(), 1u);
}

// Follows one image through grey, grey again, normal and grey, watching which material it holds at
// each step.
TEST_F(SceneExtensions, GreyingMakesAGreyMaterialOnceAndAgainAfterARestore) {
  auto* image = Object::Create("Icon")->AddComponent<engine::Image>();
  LogCapture log;
  EXPECT_EQ(ImageExtension::SetSpriteGray(image), image);  // the engine ships the shader
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  engine::Material* grey = image->material().Resolve();
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->shaderName(), ImageExtension::kGrayShaderName);
  EXPECT_EQ(grey->GetInt("_IsGray"), -1);
  ImageExtension::SetSpriteGray(image);
  // Compared by address: a repeated call must not build a second material for the same image.
  EXPECT_EQ(image->material().Resolve(), grey);  // already grey: kept
  ImageExtension::SetSpriteNormal(image);
  // Normal means no material set on the image at all, not a material with the grey switched off.
  EXPECT_TRUE(image->material().IsNull());
  ImageExtension::SetSpriteGray(image);
  EXPECT_NE(image->material().Resolve(), grey);  // a restore drops the material; greying makes a new one

  // The final check compares the full list of errors, one for each of the two calls with null.
  log.Clear();
  ImageExtension::SetSpriteGray(nullptr);
  ImageExtension::SetSpriteNormal(nullptr);
  EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>(2, "图片丢失！"));
}

// Language data and the list of registered texts are static and outlive a test. The constructor
// loads a language so that SetText has rows to read, and the destructor clears both, or the
// widgets and rows of one test would show up in the next.
class LocalisedTexts : public testsupport::EngineFixture {
 protected:
  LocalisedTexts() { Load("en"); }
  ~LocalisedTexts() override {
    Tovik::LanguageMgr::languageData.reset();
    TextExtension::ClearAllTexts();
  }
  // A language whose table 1 rows read "<language>:1/<row>".
  static void Load(const std::string& language) {
    Tovik::LanguageData data;
    // Rows count from 1 while the vector counts from 0: "en:1/5" is stored at index 4 and is what
    // SetText(title, 1, 5) shows.
    for (int row = 1; row <= 5; ++row) data._languageData[1].push_back(language + ":1/" + std::to_string(row));
    Tovik::LanguageMgr::languageData = data;
  }
  static engine::Text* NewText(const char* name) { return Object::Create(name)->AddComponent<engine::Text>(); }
};

// Each widget is remembered with its table and row, so a language switch can write its text again
// without help from the caller.
TEST_F(LocalisedTexts, OneEntryPerWidgetWithItsLatestReferenceAndGoneWidgetsDropped) {
  engine::Text* title = NewText("Title");
  engine::Text* body = NewText("Body");
  engine::Text* gone = NewText("Gone");
  EXPECT_EQ(TextExtension::SetText(title, 1, 2), title);
  TextExtension::SetText(body, 1, 3);
  TextExtension::SetText(gone, 1, 4);
  TextExtension::SetText(title, 1, 5);  // set again: still one entry, now 1/5
  EXPECT_EQ(title->text, "en:1/5");
  // Body and title remain registered; the destroyed widget must be gone from the list although
  // nobody unregistered it.
  engine::Destroy(gone->object());
  engine.Step();
  ASSERT_EQ(TextExtension::AllTexts().size(), 2u);

  // Loading only replaces the data; the widgets change when SwitchTextLanguage runs. Title then
  // reads row 5 and not its first row 2, which shows that the latest reference was kept.
  Load("th");
  TextExtension::SwitchTextLanguage();
  EXPECT_EQ(title->text, "th:1/5");
  EXPECT_EQ(body->text, "th:1/3");
  // Setting title again after body did not move it to the end.
  EXPECT_EQ(TextExtension::AllTexts()[0].text.Resolve(), title);  // first-set order
  // Without a widget the call returns null.
  EXPECT_EQ(TextExtension::SetText(nullptr, 1, 1), nullptr);
}

}  // namespace
