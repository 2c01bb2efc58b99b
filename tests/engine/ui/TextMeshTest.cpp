// Text meshes: vertex order, metric, markup, alignment, rebuild timing and hooks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "support/ui/UiHarness.hpp"

namespace {

using namespace engine;
using TextMesh = testsupport::UiHarnessTest;

// At font size 20 each glyph advances 10 units and a line is 20 high; the positions in these tests
// follow from that. The mesh is not built yet on return, so a test has to force an update or tick
// first.
Text* Label(testsupport::UiHarness& ui, const std::string& s, Vec2 size = {200, 40}) {
  Object* o = Object::Create<RectTransform>("Label", ui.Layer("View"));
  RectOf(o)->SetSizeDelta(size);
  auto* t = o->AddComponent<Text>();
  t->SetText(s);
  t->fontSize = 20;
  return t;
}

// Turns every vertex colour to the given value, and records the order hooks ran in.
class Paint : public Component, public IMeshModifier {
 public:
  Color32 colour{255, 0, 0, 255};
  // Borrowed from the test, and null when the order is not of interest.
  std::vector<std::string>* order = nullptr;
  void ModifyMesh(std::vector<UIVertex>& vertices) override {
    // Two of these can sit on one object and share its name, so the red channel is added to tell
    // them apart.
    if (order) order->push_back(object()->name + ":" + std::to_string(colour.r));
    for (UIVertex& v : vertices) v.color = colour;
  }
};
ENGINE_COMPONENT(Paint, Component, "Test")

// Doubles the list, as a shadow effect does.
class Doubler : public Component, public IMeshModifier {
 public:
  void ModifyMesh(std::vector<UIVertex>& vertices) override {
    // The doubled list is built in a copy because inserting a vector's own range into itself is
    // not allowed: growing it would invalidate the iterators being read.
    std::vector<UIVertex> out = vertices;
    out.insert(out.end(), vertices.begin(), vertices.end());
    vertices.swap(out);
  }
};
ENGINE_COMPONENT(Doubler, Component, "Test")

class Thrower : public Component, public IMeshModifier {
 public:
  // Throws without touching the list, so the next hook still gets the full mesh.
  void ModifyMesh(std::vector<UIVertex>&) override { throw std::runtime_error("bad mesh"); }
};
ENGINE_COMPONENT(Thrower, Component, "Test")

TEST_F(TextMesh, EveryCodePointGetsSixVerticesTopLeftTopRightBottomRightBottomRightBottomLeftTopLeft) {
  Text* t = Label(ui, "ab ");
  t->ForceMeshUpdate();
  const auto& v = t->Vertices();
  // Three code points at six vertices each. The trailing space has its quad too, though of no
  // width, so a vertex index can be worked out from the character index alone.
  ASSERT_EQ(v.size(), 18u);
  // Upper-left in a 200 x 40 rect centred on its pivot: the line's top is y = 20, left x = -100.
  const float x[] = {-100, -90, -80};
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    // A quad is two triangles with no shared vertices, so the corners on the diagonal occur twice,
    // at 0 and 5 and at 2 and 3.
    const UIVertex* quad = &v[static_cast<size_t>(q) * 6];
    const float right = q == 2 ? x[q] : x[q] + 10;  // the space has no width
    EXPECT_EQ(quad[0].position, Vec3(x[q], 20, 0)) << "top-left";
    EXPECT_EQ(quad[1].position, Vec3(right, 20, 0)) << "top-right";
    EXPECT_EQ(quad[2].position, Vec3(right, 0, 0)) << "bottom-right";
    EXPECT_EQ(quad[3].position, Vec3(right, 0, 0)) << "bottom-right again";
    EXPECT_EQ(quad[4].position, Vec3(x[q], 0, 0)) << "bottom-left";
    EXPECT_EQ(quad[5].position, Vec3(x[q], 20, 0)) << "top-left again";
    for (int k = 0; k < 6; ++k) EXPECT_EQ(quad[k].color, Color32(255, 255, 255, 255));
  }
}

TEST_F(TextMesh, MarkupIsKeptVerbatimAndTakesNoRoom) {
  Text* t = Label(ui, "<color=#ff0000>A</color>B<3");
  t->ForceMeshUpdate();
  EXPECT_EQ(t->text, "<color=#ff0000>A</color>B<3");
  const auto& v = t->Vertices();
  // The opening tag is 15 characters and the closing one 8. With A, B, '<' and '3' that makes 27
  // quads.
  ASSERT_EQ(v.size(), 27u * 6u);
  // Quad 15 is 'A', 24 is 'B', 25 is a lone '<' that is not a tag, 26 is '3'.
  EXPECT_FLOAT_EQ(v[0].position.x, -100.0f);
  EXPECT_FLOAT_EQ(v[1].position.x, -100.0f) << "markup quads have no width";
  EXPECT_FLOAT_EQ(v[15 * 6].position.x, -100.0f);
  EXPECT_FLOAT_EQ(v[15 * 6 + 1].position.x, -90.0f);
  EXPECT_FLOAT_EQ(v[24 * 6].position.x, -90.0f) << "the closing tag took no room either";
  EXPECT_FLOAT_EQ(v[25 * 6 + 1].position.x, -70.0f) << "a '<' that opens no tag is a glyph";
  // Only the four visible glyphs count, 4 * 10.
  EXPECT_FLOAT_EQ(t->preferredWidth(), 40.0f);
  // The width follows the field directly, with no mesh update in between: 27 * 10 = 270.
  t->richText = false;
  EXPECT_FLOAT_EQ(t->preferredWidth(), 270.0f) << "without rich text every character is a glyph";
}

TEST_F(TextMesh, AlignmentPlacesTheBlockAndLineBreaksStartNewLines) {
  struct Case {
    TextAnchor alignment;
    Vec2 firstTopLeft;   // of "abcd" in a 200 x 100 rect, font 20 (advance 10)
    Vec2 secondTopLeft;  // of "ef"
  };
  // Lines are 40 and 20 wide and the block is 40 high. Each line is aligned by its own width, but
  // the block moves vertically as one. For LowerRight the lines start at 100 - 40 = 60 and 100 -
  // 20 = 80, and the block's top is at -50 + 40 = -10.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {-100, 50}, {-100, 30}},
      {TextAnchor::MiddleCenter, {-20, 20}, {-10, 0}},
      {TextAnchor::LowerRight, {60, -10}, {80, -30}},
      {TextAnchor::UpperCenter, {-20, 50}, {-10, 30}},
  };
  Text* t = Label(ui, "abcd\nef", {200, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    t->alignment = c.alignment;
    t->ForceMeshUpdate();
    const auto& v = t->Vertices();
    // The line break has a quad as well, which is why 'e' is quad 5 and not 4.
    ASSERT_EQ(v.size(), 7u * 6u);
    EXPECT_EQ(Vec2(v[0].position), c.firstTopLeft);
    EXPECT_EQ(Vec2(v[5 * 6].position), c.secondTopLeft);
  }
  EXPECT_FLOAT_EQ(t->preferredHeight(), 40.0f);
}

TEST_F(TextMesh, InvalidUtf8CountsOneGlyphPerBadByte) {
  // The first three bytes form one valid character. 0xFF can never occur in UTF-8, and 0xC3 starts
  // a sequence that the string's end cuts short, so each counts alone: 1 + 2 = 3.
  Text* t = Label(ui, std::string("\xE0\xB8\x81\xFF\xC3", 5));  // a Thai letter, then two stray bytes
  t->ForceMeshUpdate();
  EXPECT_EQ(t->Vertices().size(), 3u * 6u);
}

TEST_F(TextMesh, ChangesRebuildAtTheUiRebuildWithHooksInAttachOrder) {
  Text* t = Label(ui, "hi");
  std::vector<std::string> order;
  auto* red = t->object()->AddComponent<Paint>();
  auto* blue = t->object()->AddComponent<Paint>();
  red->order = blue->order = &order;
  blue->colour = {0, 0, 255, 255};
  // Nothing has been built before this tick, so a single rebuild takes in the text and both hooks.
  ui.Tick();
  ASSERT_EQ(t->Vertices().size(), 12u);
  EXPECT_EQ(order, (std::vector<std::string>{"Label:255", "Label:0"}));
  EXPECT_EQ(t->Vertices()[0].color, Color32(0, 0, 255, 255)) << "the later hook sees the earlier one's result";

  order.clear();
  ui.Tick();
  EXPECT_TRUE(order.empty()) << "nothing changed, nothing rebuilt";

  // A new text only marks the mesh dirty. Until the next rebuild the vertices still describe "hi",
  // 2 * 6 = 12, and not "hey".
  t->SetText("hey");
  EXPECT_EQ(t->Vertices().size(), 12u) << "the mesh waits for the rebuild";
  EXPECT_TRUE(t->IsMeshDirty());
  ui.Tick();
  EXPECT_EQ(t->Vertices().size(), 18u);

  blue->SetEnabled(false);
  t->SetVerticesDirty();  // a hook's settings changed
  // Runs the pending rebuild at once, without a frame.
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(t->Vertices()[0].color, Color32(255, 0, 0, 255)) << "a disabled hook does not run";
}

TEST_F(TextMesh, HooksMayReplaceTheListAndAThrowingHookIsLogged) {
  Text* t = Label(ui, "ab");
  t->object()->AddComponent<Thrower>();
  t->object()->AddComponent<Doubler>();
  // Has to exist before the update, since that is when the error is logged.
  LogCapture log;
  t->ForceMeshUpdate();
  // Two characters give 12 vertices, which the second hook doubles.
  EXPECT_EQ(t->Vertices().size(), 24u) << "the next hook still ran";
  EXPECT_TRUE(log.Contains(LogType::Error, "Exception in Thrower.ModifyMesh on 'UIRoot/Canvas/View/Label': bad mesh"));
}

}  // namespace
