// The UI rebuild works only where something changed, and what it skips is
// never stale: cached sizes follow every change at once, and a frame after a
// change lays out exactly as a full rebuild would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <random>
#include <vector>

#include "engine/input/Screen.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Text.hpp"
#include "support/ui/UiHarness.hpp"

namespace {

using namespace engine;
using RebuildOnDemand = testsupport::UiHarnessTest;

// A vertical group that counts its layout passes.
class CountingColumn : public VerticalLayoutGroup {
 public:
  void SetLayout() override {
    ++passes;
    VerticalLayoutGroup::SetLayout();
  }
  int passes = 0;
};
ENGINE_COMPONENT(CountingColumn, VerticalLayoutGroup, "Tests")

// A mesh hook that counts the mesh builds of its text.
class CountingHook : public Component, public IMeshModifier {
 public:
  void ModifyMesh(std::vector<UIVertex>&) override { ++builds; }
  int builds = 0;
};
ENGINE_COMPONENT(CountingHook, Component, "Tests")

// A hook that forces a whole rebuild from inside the rebuild, once per build.
class ForcingHook : public Component, public IMeshModifier {
 public:
  void ModifyMesh(std::vector<UIVertex>&) override {
    ++builds;
    Object::Create<RectTransform>("Made", transform());  // the world changes under the outer pass
    Canvas::ForceUpdateCanvases();
  }
  int builds = 0;
};
ENGINE_COMPONENT(ForcingHook, Component, "Tests")

RectTransform* UiChild(Transform* parent, const char* name, Vec2 size) {
  RectTransform* rt = RectOf(Object::Create<RectTransform>(name, parent));
  rt->SetSizeDelta(size);
  return rt;
}

TEST_F(RebuildOnDemand, IdleFramesLayOutNothingAndAChangeIsLaidOutInTheNextFrame) {
  RectTransform* box = UiChild(ui.Layer("View"), "Box", {300, 400});
  auto* column = box->object()->AddComponent<CountingColumn>();
  RectTransform* a = UiChild(box, "A", {50, 20});
  RectTransform* b = UiChild(box, "B", {70, 40});
  Text* label = Object::Create<RectTransform>("Label", box)->AddComponent<Text>();
  auto* hook = label->object()->AddComponent<CountingHook>();
  ui.Tick(3);
  const int passes = column->passes;
  const int builds = hook->builds;
  ASSERT_GT(passes, 0);
  ui.Tick(10);
  EXPECT_EQ(column->passes, passes) << "idle frames";
  EXPECT_EQ(hook->builds, builds) << "idle frames";

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a child's size",
       [&] {
         a->SetSizeDelta({50, 30});
       }},
      {"a child moved by its transform",
       [&] {
         a->SetLocalPosition({1, 2, 0});
       }},
      {"a child switched off", [&] { a->object()->SetActive(false); }},
      {"a child switched back on", [&] { a->object()->SetActive(true); }},
      {"the group's spacing", [&] { column->spacing = 7.0f; }},
      {"the siblings' order", [&] { b->SetAsFirstSibling(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = column->passes;
    c.change();
    ui.Tick();
    EXPECT_GT(column->passes, before);
    // Laid out as a full pass places them: B then A (or A then B) down the column, spacing included.
    const RectTransform* first = b->GetSiblingIndex() == 0 ? b : a;
    const RectTransform* second = first == a ? b : a;
    if (a->object()->activeSelf()) {
      const float firstBottom = first->localPosition().y + first->rect().yMin();
      const float secondTop = second->localPosition().y + second->rect().yMax();
      EXPECT_FLOAT_EQ(firstBottom - secondTop, column->spacing);
    }
    ui.Tick(3);
    const int settled = column->passes;
    ui.Tick(5);
    EXPECT_EQ(column->passes, settled) << "idle again";
  }
}

TEST_F(RebuildOnDemand, ATextUnderAFitterResizesItsNodeInTheFrameItChanges) {
  RectTransform* node = UiChild(ui.Layer("View"), "Fitted", {10, 10});
  auto* fitter = node->object()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = FitMode::PreferredSize;
  fitter->verticalFit = FitMode::PreferredSize;
  Text* text = node->object()->AddComponent<Text>();
  text->fontSize = 20;
  text->SetText("abcd");
  ui.Tick();
  EXPECT_FLOAT_EQ(node->size().x, 40.0f);
  ui.Tick(5);
  text->SetText("abcdefgh\nx");
  ui.Tick();
  EXPECT_FLOAT_EQ(node->size().x, 80.0f);
  EXPECT_FLOAT_EQ(node->size().y, 40.0f);
  // The mesh was built for the new rect in the same frame.
  ASSERT_FALSE(text->Vertices().empty());
  EXPECT_FLOAT_EQ(text->Vertices().front().position.x, node->rect().xMin());
}

TEST_F(RebuildOnDemand, CachedSizesFollowTheirInputsOnRead) {
  RectTransform* outer = UiChild(ui.Layer("View"), "Outer", {200, 100});
  RectTransform* inner = UiChild(outer, "Inner", {0, 0});
  inner->SetAnchorMin({0, 0});
  inner->SetAnchorMax({1, 1});
  RectTransform* leaf = UiChild(inner, "Leaf", {-20, -20});
  leaf->SetAnchorMin({0, 0});
  leaf->SetAnchorMax({1, 1});
  EXPECT_FLOAT_EQ(leaf->size().x, 180.0f);
  outer->SetSizeDelta({300, 100});  // no frame in between: reads are never stale
  EXPECT_FLOAT_EQ(leaf->size().x, 280.0f);
  inner->SetParent(ui.Layer("View"), false);
  EXPECT_FLOAT_EQ(leaf->size().x, ui.canvas()->size().x - 20.0f);
  inner->SetParent(outer, false);
  EXPECT_FLOAT_EQ(leaf->size().x, 280.0f);

  // The screen and the scaler's plain fields: the canvas size follows, and so does the leaf.
  ui.Tick();
  const Vec2 canvas = ui.canvas()->size();
  ui.SetScreenSize(1440, 2560);
  ui.Tick();
  EXPECT_FLOAT_EQ(ui.canvas()->size().x, canvas.x);  // scaled by 2, the same canvas units
  auto* scaler = ui.canvas()->GetComponent<CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 4.0f;
  ui.Tick();
  EXPECT_FLOAT_EQ(ui.canvas()->size().x, 360.0f);
  inner->SetParent(ui.Layer("View"), false);
  EXPECT_FLOAT_EQ(leaf->size().x, ui.Layer("View")->size().x - 20.0f);
}

TEST_F(RebuildOnDemand, ARebuildForcedFromInsideOneFinishesBoth) {
  Text* first = Object::Create<RectTransform>("First", ui.Layer("View"))->AddComponent<Text>();
  auto* hook = first->object()->AddComponent<ForcingHook>();
  Text* second = Object::Create<RectTransform>("Second", ui.Layer("View"))->AddComponent<Text>();
  first->SetText("one");
  second->SetText("two");
  ui.Tick();
  EXPECT_EQ(hook->builds, 1);
  EXPECT_EQ(second->Vertices().size(), 18u);
  EXPECT_FALSE(second->IsMeshDirty());
}

TEST_F(RebuildOnDemand, WorldObjectsComingAndGoingLayOutNoCanvasAndTextsUnderThemAreFound) {
  RectTransform* box = UiChild(ui.Layer("View"), "Box", {300, 400});
  auto* column = box->object()->AddComponent<CountingColumn>();
  UiChild(box, "A", {50, 20});
  Object* walker = Object::Create("Walker");
  Object* body = Object::Create("Body", walker->transform());
  ui.Tick(3);
  const int passes = column->passes;

  // Plain objects outside every canvas: created, switched, moved and destroyed.
  const std::function<void()> elsewhere[] = {
      [] { Object::Create("Passer"); },
      [&] { body->SetActive(false); },
      [&] { body->SetActive(true); },
      [&] { body->transform()->SetParent(nullptr); },
      [&] { body->transform()->SetParent(walker->transform()); },
      [&] { walker->AddComponent<CountingHook>(); },
      [] { Destroy(Object::Create("Gone")); },
  };
  for (size_t i = 0; i < std::size(elsewhere); ++i) {
    elsewhere[i]();
    ui.Tick(2);
    EXPECT_EQ(column->passes, passes) << "change " << i;
  }

  // A world-space bubble under such an object is found as it comes, moves and
  // goes; once its canvas is known, that too lays out nothing elsewhere.
  Object* bubble = Object::Create<RectTransform>("Bubble", body->transform());
  bubble->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  Text* label = Object::Create<RectTransform>("Label", bubble->transform())->AddComponent<Text>();
  label->SetText("hi");
  ui.Tick();
  EXPECT_EQ(label->Vertices().size(), 12u);
  const int known = column->passes;
  body->SetActive(false);
  ui.Tick();
  label->SetText("hey");
  body->SetActive(true);
  ui.Tick();
  EXPECT_EQ(label->Vertices().size(), 18u);
  body->transform()->SetParent(nullptr);
  label->SetText("ho");
  ui.Tick();
  EXPECT_EQ(label->Vertices().size(), 12u);
  EXPECT_EQ(column->passes, known);
}

// The per-frame check of a built text compares a change count and the geometry
// epoch instead of the string and the rect: every input still rebuilds it, and
// what leaves the mesh as it is rebuilds nothing.
TEST_F(RebuildOnDemand, ATextRebuildsExactlyWhenWhatItIsBuiltFromChanged) {
  RectTransform* box = UiChild(ui.Layer("View"), "Box", {300, 100});
  RectTransform* node = UiChild(box, "Label", {0, 0});
  node->SetAnchorMin({0, 0});
  node->SetAnchorMax({1, 1});
  auto* text = node->object()->AddComponent<Text>();
  auto* hook = node->object()->AddComponent<CountingHook>();
  text->SetText("ab");
  ui.Tick();
  struct Case {
    const char* name;
    std::function<void()> change;
    int builds;
  };
  const Case cases[] = {
      {"the same string", [&] { text->SetText(std::string("ab")); }, 0},
      {"a new string", [&] { text->SetText("abc"); }, 1},
      {"a new string and back within a frame",
       [&] {
         text->SetText("x");
         text->SetText("abc");
       },
       1},
      {"the font size", [&] { text->fontSize = 20; }, 1},
      {"the colour", [&] { text->color = Color(1, 0, 0, 1); }, 1},
      {"its own node's pivot",
       [&] {
         node->SetPivot({0, 0});
       },
       1},
      {"the parent's size, which stretches it",
       [&] {
         box->SetSizeDelta({320, 100});
       },
       1},
      {"a sibling's size",
       [&] {
         UiChild(box, "Other", {10, 10})->SetSizeDelta({20, 20});
       },
       0},
      {"its place only",
       [&] {
         box->SetAnchoredPosition({40, 0});
       },
       0},
      // What a check found standing is taken as built; what changes after it still counts.
      {"a colour of the same bytes", [&] { text->color = Color(1, 0, 0.001f, 1); }, 0},
      {"a colour of other bytes after it", [&] { text->color = Color(1, 0, 0.5f, 1); }, 1},
      {"the parent's size after a sibling's",
       [&] {
         box->SetSizeDelta({330, 100});
       },
       1},
  };
  for (const Case& c : cases) {
    const int before = hook->builds;
    c.change();
    ui.Tick();
    EXPECT_EQ(hook->builds - before, c.builds) << c.name;
    EXPECT_FALSE(text->IsMeshDirty()) << c.name;
  }
  EXPECT_EQ(text->Vertices().size(), 18u);
  EXPECT_FLOAT_EQ(text->Vertices().front().position.x, node->rect().xMin());

  // A clone gets its string through the field table and builds its own mesh.
  Text* copy = Instantiate(text, box);
  ui.Tick();
  EXPECT_EQ(copy->text, "abc");
  EXPECT_EQ(copy->Vertices().size(), 18u);
  EXPECT_FALSE(copy->IsMeshDirty());
}

}  // namespace

// The rebuild finds its lists by walking only the subtrees that hold UI: the
// objects carrying UI found that way equal those of a walk of every active
// object, in the same order, through every kind of change; and switching a
// walker's models (no UI on or under them) moves no UI geometry.
TEST_F(RebuildOnDemand, TheSubtreesWalkedForUiHoldEveryUiComponentInFindOrder) {
  const auto carriesUi = [](const Object* o) {
    if (o->transform()->isRect()) return true;
    for (Component* c : o->components())
      if (detail::As<Text>(c) || detail::As<Canvas>(c) || detail::As<LayoutGroup>(c)) return true;
    return false;
  };
  const auto expectSame = [&](const char* step) {
    SCOPED_TRACE(step);
    std::vector<const Object*> walked, pruned;
    for (const Object* o : World::Require().ActiveObjects())
      if (carriesUi(o)) walked.push_back(o);
    std::vector<Object*> found;
    World::Require().CollectActiveUi(found);
    for (const Object* o : found)
      if (carriesUi(o)) pruned.push_back(o);
    EXPECT_EQ(pruned, walked);
    EXPECT_LE(found.size(), World::Require().ActiveObjects().size());
    // Activity recomputes stop where nothing changes, so every value must be its parent's and its own.
    World::Require().FirstObject([](Object* o) {
      const Object* p = o->ParentObject();
      EXPECT_EQ(o->activeInHierarchy(), (p ? p->activeInHierarchy() : true) && o->activeSelf()) << o->Path();
      return false;
    });
  };

  // Walkers of a plain root, a body and two facing models; one carries a world-space bubble.
  Object* walker = Object::Create("Walker");
  Object* body = Object::Create("Body", walker->transform());
  Object* front = Object::Create("Front", body->transform());
  Object* back = Object::Create("Back", body->transform());
  Object* bubble = Object::Create<RectTransform>("Bubble", walker->transform());
  bubble->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  Text* say = Object::Create<RectTransform>("Say", bubble->transform())->AddComponent<Text>();
  Object* plain = Object::Create("Plain");
  RectTransform* panel = UiChild(ui.Layer("View"), "Panel", {100, 100});
  Text* title = Object::Create<RectTransform>("Title", panel)->AddComponent<Text>();
  ui.Tick(2);
  expectSame("start");

  struct Case {
    const char* what;
    std::function<void()> change;
    bool movesGeometry;
  };
  Object* copy = nullptr;
  const Case cases[] = {
      {"a facing model off", [&] { front->SetActive(false); }, false},
      {"the body off and on with a model off",
       [&] {
         body->SetActive(false);
         body->SetActive(true);
       },
       false},
      {"the other on", [&] { back->SetActive(true); }, false},
      {"a facing model on, the other off",
       [&] {
         front->SetActive(true);
         back->SetActive(false);
       },
       false},
      {"a plain object gets a component", [&] { plain->AddComponent<CountingHook>(); }, false},
      {"a plain object under a plain one", [&] { plain->transform()->SetParent(body->transform()); }, false},
      {"the bubble off", [&] { bubble->SetActive(false); }, true},
      {"the bubble on", [&] { bubble->SetActive(true); }, true},
      {"the bubble's text disabled", [&] { say->SetEnabled(false); }, true},
      {"the bubble moved under the body", [&] { bubble->transform()->SetParent(body->transform()); }, true},
      {"the walker off", [&] { walker->SetActive(false); }, true},
      {"the walker on", [&] { walker->SetActive(true); }, true},
      {"the bubble sent first", [&] { bubble->transform()->SetAsFirstSibling(); }, true},
      {"a text added to a plain object", [&] { plain->AddComponent<Text>(); }, true},
      {"the walker copied", [&] { copy = Instantiate(walker); }, true},
      {"the copy off and on with a model off",
       [&] {
         copy->SetActive(false);
         copy->SetActive(true);
       },
       true},
      {"the copy's bubble destroyed at once",
       [&] { DestroyImmediate(copy->transform()->Find("Body/Bubble")->object()); }, true},
      {"the title destroyed at the frame's end",
       [&] {
         Destroy(title->object());
         ui.Tick();
       },
       true},
      {"the panel moved out of its canvas", [&] { panel->SetParent(nullptr); }, true},
      {"the walker destroyed",
       [&] {
         Destroy(walker);
         ui.Tick();
       },
       true},
  };
  for (const Case& c : cases) {
    ui.Tick();
    const uint64_t epoch = detail::uiGeometryEpoch;
    c.change();
    expectSame(c.what);
    if (!c.movesGeometry) {
      EXPECT_EQ(detail::uiGeometryEpoch, epoch) << c.what;
    }
  }
  ui.Tick();
  (void)say;
}

// Each text's mesh builds, in the order the rebuild made them.
std::vector<std::string>* gBuilt = nullptr;
class OrderHook : public Component, public IMeshModifier {
 public:
  void ModifyMesh(std::vector<UIVertex>&) override {
    if (gBuilt) gBuilt->push_back(object()->name);
  }
};
ENGINE_COMPONENT(OrderHook, Component, "Tests")

// Labels shown and hidden (a popup's, a bubble's) are taken in or out of the
// rebuild's lists at their place, so every frame rebuilds exactly the active
// changed texts in find order, as a fresh walk would list them; a switch of
// anything else among them still has the lists found afresh.
TEST_F(RebuildOnDemand, TextsSwitchedOnAndOffAreRebuiltInFindOrder) {
  RectTransform* panel = UiChild(ui.Layer("View"), "Panel", {200, 200});
  std::vector<Text*> texts;
  std::vector<Object*> switched;  // the texts, their plain holders and a canvas
  const auto label = [&](Transform* parent, const std::string& name) {
    Object* o = Object::Create<RectTransform>(name, parent);
    texts.push_back(o->AddComponent<Text>());
    o->AddComponent<OrderHook>();
    switched.push_back(o);
    return o;
  };
  for (int g = 0; g < 4; ++g) {
    Object* group = Object::Create<RectTransform>("Group" + std::to_string(g), panel);
    switched.push_back(group);
    for (int k = 0; k < 5; ++k) {
      Object* o = label(group->transform(), "T" + std::to_string(g) + std::to_string(k));
      if (k == 2) label(o->transform(), o->name + "a");  // a label under a label
    }
  }
  Object* nested = Object::Create<RectTransform>("Nested", panel);
  nested->AddComponent<Canvas>();
  label(nested->transform(), "U0");
  switched.push_back(nested);
  // A world-space bubble outside the panel's tree, as the mall's are.
  Object* bubble = Object::Create<RectTransform>("Bubble");
  bubble->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  label(bubble->transform(), "B0");

  std::vector<std::string> built;
  gBuilt = &built;
  std::mt19937 rng(5);
  for (int round = 0; round < 120; ++round) {
    for (Text* t : texts) t->SetText("r" + std::to_string(round));
    const int flips = static_cast<int>(rng() % 4);
    for (int f = 0; f < flips; ++f) {
      Object* o = switched[rng() % switched.size()];
      o->SetActive(!o->activeSelf());
    }
    std::vector<std::string> expected;
    for (const Object* o : World::Require().ActiveObjects())
      if (o->GetComponent<Text>()) expected.push_back(o->name);
    built.clear();
    ui.Tick();
    ASSERT_EQ(built, expected) << "round " << round;
  }
  gBuilt = nullptr;
}

namespace {

// A frame's positions as bits, so a compare tells -0.0 and NaN payloads apart.
void AppendBits(std::vector<uint32_t>& bits, std::initializer_list<Vec3> values) {
  for (const Vec3& v : values)
    for (float x : {v.x, v.y, v.z}) {
      uint32_t b = 0;
      std::memcpy(&b, &x, sizeof b);
      bits.push_back(b);
    }
}

// A world-space canvas of bubbles, rows and a fitted label, on rects whose
// anchor points are not exact in float, driven through forty frames of moves.
// Every frame gives the local position and world position bits of every node.
// With noise a size elsewhere changes every frame, so each marked tree is
// synced in full; without it the frames with moves only sync the moved nodes.
std::vector<std::vector<uint32_t>> MovedTreeFrames(bool noise, int* quietFrames) {
  testsupport::UiHarness ui;
  RectTransform* far = RectOf(Object::Create<RectTransform>("Far", ui.Layer("View")));
  Object* world = Object::Create<RectTransform>("Bubbles");
  world->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  auto* board = RectOf(world);
  board->SetSizeDelta({333.3f, 77.7f});
  board->SetPivot({0.37f, 0.61f});
  std::vector<RectTransform*> nodes{board};
  const auto add = [&](RectTransform* parent, const char* name, Vec2 size) {
    RectTransform* rt = RectOf(Object::Create<RectTransform>(name, parent));
    rt->SetAnchorMin({0.3f, 0.6f});
    rt->SetAnchorMax({0.3f, 0.6f});
    rt->SetPivot({0.7f, 0.2f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({1.3f, -2.7f});
    nodes.push_back(rt);
    return rt;
  };
  std::vector<RectTransform*> bubbles;
  for (int i = 0; i < 4; ++i) {
    RectTransform* b = add(board, "Bubble", {33.3f, 11.1f});
    add(b, "Icon", {7.7f, 7.7f});
    add(b, "Say", {21.1f, 9.9f})->object()->AddComponent<Text>()->SetText("hi");
    bubbles.push_back(b);
  }
  RectTransform* column = add(board, "Column", {90.1f, 60.3f});
  column->object()->AddComponent<VerticalLayoutGroup>()->spacing = 1.7f;
  RectTransform* row = add(column, "Row", {40.3f, 10.1f});
  add(column, "Row", {30.7f, 12.9f});
  // A second world-space board, whose slot a bubble moves to while it is moving.
  Object* other = Object::Create<RectTransform>("Other");
  other->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  RectOf(other)->SetPivot({0.43f, 0.29f});
  nodes.push_back(RectOf(other));
  RectTransform* slot = RectOf(Object::Create<RectTransform>("Slot", other->transform()));
  slot->SetAnchorMin({0.21f, 0.77f});
  slot->SetAnchorMax({0.21f, 0.77f});
  nodes.push_back(slot);
  RectTransform* fitted = add(board, "Fitted", {10.0f, 10.0f});
  auto* fitter = fitted->object()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = FitMode::PreferredSize;
  Text* label = fitted->object()->AddComponent<Text>();
  label->SetText("ab");
  ui.Tick(2);

  std::vector<std::vector<uint32_t>> frames;
  *quietFrames = 0;
  for (int f = 0; f < 40; ++f) {
    const float t = static_cast<float>(f);
    const uint64_t epoch = detail::uiGeometryEpoch;
    // Moved through its transform every frame, as a bubble following its customer.
    bubbles[0]->SetLocalPosition({0.1f * t + 0.03f, 3.3f - 0.07f * t, 0.0f});
    // Moved once, then left while its siblings move: its next sync derives it again.
    if (f == 5) bubbles[1]->SetPosition({12.34f, 5.67f, 0.0f});
    if (f % 7 == 3) bubbles[2]->SetAnchoredPosition({0.3f * t, -0.11f * t});
    if (f == 20) fitted->SetLocalPosition({2.2f, 1.1f, 0.0f});
    if (f == 12) bubbles[3]->GetChild(0)->SetLocalPosition({-4.4f, 0.9f, 0.0f});
    // Moved, moved to the other board in the same frame, moved there a while, then left.
    if (f >= 16 && f < 25) bubbles[3]->SetLocalPosition({0.7f - 0.13f * t, 0.05f * t + 0.11f, 0.0f});
    if (f == 16) bubbles[3]->SetParent(slot, false);
    // A laid-out row moved by hand is put back by its group.
    if (f == 10) row->SetLocalPosition({5.5f, 5.5f, 0.0f});
    // A text under a fitter marks the tree without moving the geometry epoch.
    if (f == 15) label->SetText("abcdef");
    if (f == 30) bubbles[0]->object()->SetActive(false);
    if (f == 33) bubbles[0]->object()->SetActive(true);
    if (noise) far->SetSizeDelta({10.0f + t, 10.0f});
    ui.Tick();
    if (detail::uiGeometryEpoch == epoch) ++*quietFrames;
    std::vector<uint32_t> bits;
    for (const RectTransform* rt : nodes) AppendBits(bits, {rt->localPosition(), rt->position()});
    frames.push_back(std::move(bits));
  }
  return frames;
}

}  // namespace

// A marked tree whose rects kept their sizes syncs only its moved nodes; every
// node still ends each frame with the bits a full sync of the tree gives.
TEST(RebuildOnDemandMoves, ATreeWithMovesOnlyEndsEveryFrameAsAFullSyncLeavesIt) {
  int quiet = 0, noisy = 0;
  const auto full = MovedTreeFrames(true, &noisy);
  const auto moved = MovedTreeFrames(false, &quiet);
  EXPECT_EQ(noisy, 0);
  EXPECT_GT(quiet, 30) << "most frames move nothing but positions";
  ASSERT_EQ(full.size(), moved.size());
  for (size_t f = 0; f < full.size(); ++f) EXPECT_EQ(moved[f], full[f]) << "frame " << f;
}

// The moved-nodes pass goes down marked nodes only, so every ancestor of a
// marked node must be marked: a node marked and then moved under new parents
// marks them too.
TEST(RebuildOnDemandMoves, ANodeMarkedAndMovedUnderNewParentsMarksThem) {
  testsupport::UiHarness ui;
  const auto board = [](const char* name) {
    Object* o = Object::Create<RectTransform>(name);
    o->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    return RectOf(o);
  };
  RectTransform* from = board("From");
  RectTransform* to = board("To");
  RectTransform* node = RectOf(Object::Create<RectTransform>("Node", from));
  RectTransform* slot = RectOf(Object::Create<RectTransform>("Slot", to));
  ui.Tick(2);
  // A move the pass sees and takes as it stands leaves no mark behind.
  slot->SetAnchoredPosition({3.0f, 4.0f});
  ui.Tick();
  EXPECT_FALSE(slot->uiMarked());
  EXPECT_FALSE(to->uiMarked());
  node->SetLocalPosition({1.5f, 2.5f, 0.0f});
  EXPECT_TRUE(node->uiMarked());
  EXPECT_TRUE(from->uiMarked());
  node->SetParent(slot, false);
  EXPECT_TRUE(slot->uiMarked());
  EXPECT_TRUE(to->uiMarked());
}

namespace {

// Two screen-space canvases and a world-space one under a plain walker, with
// rows in a fitted column, a grid, a fitted row of texts and bubbles, on rects
// whose anchor points are not exact in float, driven through sixty frames of
// seeded activity toggles and moves. The overlay canvas is switched off over a
// screen change and its nodes read meanwhile, then switched back on. Every
// frame gives the local position, world position and size bits of every node.
// With noise a size elsewhere changes every frame, so each marked tree is
// synced in full; without it a frame of toggles and moves syncs the moved nodes.
std::vector<std::vector<uint32_t>> ToggledTreeFrames(bool noise, int* quietFrames) {
  testsupport::UiHarness ui;
  RectTransform* far = RectOf(Object::Create<RectTransform>("Far", ui.Layer("View")));
  Object* overlay = Object::Create<RectTransform>("Overlay");
  overlay->AddComponent<Canvas>();
  Object* walker = Object::Create("Walker");
  Object* bubbleRoot = Object::Create<RectTransform>("Bubble", walker->transform());
  bubbleRoot->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  RectOf(bubbleRoot)->SetSizeDelta({55.5f, 22.2f});
  std::vector<RectTransform*> nodes{RectOf(overlay), RectOf(bubbleRoot)};
  std::vector<Object*> toggled;
  const auto add = [&](Object* parent, const char* name, Vec2 size) {
    RectTransform* rt = RectOf(Object::Create<RectTransform>(name, parent->transform()));
    rt->SetAnchorMin({0.3f, 0.6f});
    rt->SetAnchorMax({0.7f, 0.6f});
    rt->SetPivot({0.7f, 0.2f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({1.3f, -2.7f});
    nodes.push_back(rt);
    return rt->object();
  };
  const auto fit = [](Object* o) {
    auto* f = o->AddComponent<ContentSizeFitter>();
    f->horizontalFit = FitMode::PreferredSize;
    f->verticalFit = FitMode::PreferredSize;
  };
  Object* column = add(overlay, "Column", {90.1f, 60.3f});
  column->AddComponent<VerticalLayoutGroup>()->spacing = 1.7f;
  fit(column);
  for (int i = 0; i < 4; ++i) {
    Object* row = add(column, "Row", {40.3f + static_cast<float>(i), 10.1f});
    add(row, "Icon", {7.7f, 7.7f});
    toggled.push_back(row);
  }
  Object* grid = add(overlay, "Grid", {101.3f, 77.7f});
  auto* cells = grid->AddComponent<GridLayoutGroup>();
  cells->cellSize = {20.3f, 13.1f};
  cells->spacing = {1.1f, 2.3f};
  for (int i = 0; i < 5; ++i) toggled.push_back(add(grid, "Cell", {5.0f, 5.0f}));
  Object* labels = add(overlay, "Labels", {10.0f, 10.0f});
  labels->AddComponent<HorizontalLayoutGroup>()->spacing = 0.9f;
  fit(labels);
  for (const char* s : {"ab", "cde", "f"}) {
    Object* label = add(labels, "Label", {10.0f, 10.0f});
    label->AddComponent<Text>()->SetText(s);
    fit(label);
    toggled.push_back(label);
  }
  Object* bubbles = add(ui.Layer("View")->object(), "Bubbles", {300.3f, 200.7f});
  std::vector<Object*> moving;
  for (int i = 0; i < 4; ++i) {
    Object* b = add(bubbles, "Bubble", {33.3f, 11.1f});
    add(b, "Say", {21.1f, 9.9f})->AddComponent<Text>()->SetText("hi");
    moving.push_back(b);
    toggled.push_back(b);
  }
  Object* say = add(bubbleRoot, "Say", {21.1f, 9.9f});
  say->AddComponent<Text>()->SetText("ho");
  toggled.push_back(say);
  toggled.push_back(bubbleRoot);
  toggled.push_back(column);
  ui.Tick(2);

  std::mt19937 rng(7);
  std::vector<std::vector<uint32_t>> frames;
  *quietFrames = 0;
  for (int f = 0; f < 60; ++f) {
    const float t = static_cast<float>(f);
    const uint64_t epoch = detail::uiGeometryEpoch;
    for (int n = 0; n < 3; ++n) {
      Object* o = toggled[rng() % toggled.size()];
      o->SetActive(!o->activeSelf());
    }
    moving[rng() % moving.size()]->transform()->SetLocalPosition({0.1f * t + 0.03f, 3.3f - 0.07f * t, 0.0f});
    walker->transform()->SetPosition({0.5f * t, -0.25f * t, 0.0f});
    if (f == 20) overlay->SetActive(false);
    if (f == 22) {
      // Sized anew while nobody lays it out; reading it refreshes the cached sizes, not the places.
      ui.SetScreenSize(800, 1200);
      for (const RectTransform* rt : nodes) (void)rt->rect();
    }
    if (f == 25) overlay->SetActive(true);
    if (noise) far->SetSizeDelta({10.0f + t, 10.0f});
    ui.Tick();
    if (detail::uiGeometryEpoch == epoch) ++*quietFrames;
    std::vector<uint32_t> bits;
    for (const RectTransform* rt : nodes) {
      const Vec2 size = rt->size();
      AppendBits(bits, {rt->localPosition(), rt->position(), Vec3{size.x, size.y, 0.0f}});
    }
    frames.push_back(std::move(bits));
  }
  return frames;
}

}  // namespace

// Switching nodes on and off sizes no rect, so it leaves the geometry epoch
// standing and a marked tree syncs only its moved nodes (a root canvas back
// from a pass it sat out in full); every node still ends each frame with the
// bits a full sync of its tree gives, laid out by the groups and fitters that count it.
TEST(RebuildOnDemandMoves, ActivityTogglesEndEveryFrameAsAFullSyncLeavesIt) {
  int quiet = 0, noisy = 0;
  const auto full = ToggledTreeFrames(true, &noisy);
  const auto toggled = ToggledTreeFrames(false, &quiet);
  EXPECT_EQ(noisy, 0);
  EXPECT_GT(quiet, 10) << "frames of toggles that resize nothing move no epoch";
  ASSERT_EQ(full.size(), toggled.size());
  for (size_t f = 0; f < full.size(); ++f) EXPECT_EQ(toggled[f], full[f]) << "frame " << f;
}
