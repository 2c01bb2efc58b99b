// Object descriptions as data: loading, references, validation findings,
// instantiation of loaded templates, dumps and scene files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Recorder.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "support/TempDir.hpp"

namespace tpltest {

// These tests turn JSON descriptions into object trees and check the values, references and
// findings that result. The small types below list their fields and register their names, which is
// how a description can refer to them. The Templates fixture supplies a fake asset resolver and
// two helpers: Load builds a description that must be free of errors, and Findings only validates
// one. Loaded templates are then cloned with Instantiate or written out with Dump and loaded
// again. The last tests put descriptions into scene files and load them through SceneManager.
enum class AnimType { None = 0, DoFade = 1, DoScale = 4 };
// The values have gaps, so a number is valid only if it is listed here. The fault table uses 2,
// which lies between DoFade and DoScale and is refused.
ENGINE_ENUM(AnimType, {"None", AnimType::None}, {"DoFade", AnimType::DoFade}, {"DoScale", AnimType::DoScale})

// Stands in for any asset type: the loader asks the resolver for its code.
struct FakeAsset {
  // Comes back as the "#7" in the lookup that the load test expects.
  static constexpr int kType = 7;
};

// A nested type with fields of its own, used both inside a vector and as a plain member. Its
// reference has to be resolved on load and remapped on cloning just like one held directly by a
// component.
struct Slot {
  engine::Ref<engine::Object> target;
  float weight = 0;
  FIELDS(Slot, field("target", &Slot::target), field("weight", &Slot::weight))
};

class Button : public engine::Component {
 public:
  int32_t clicks = 0;
  FIELDS(Button, field("clicks", &Button::clicks))
};
// The last argument becomes the prefix of the type name, so descriptions write "TplTest.Button".
ENGINE_COMPONENT(Button, engine::Component, "TplTest")

class Panel : public engine::Component {
 public:
  bool flag = false;
  int32_t count = 0;
  // kPanel sets this to 9007199254740993, which is 2^53 + 1. A double cannot hold that number and
  // would give 9007199254740992.
  int64_t big = 0;
  float speed = 0;
  double exact = 0;
  std::string title;
  AnimType anim = AnimType::None;
  engine::Vec2 size;
  engine::Vec3 offset;
  engine::Vec4 quad;
  engine::Color tint;
  engine::Quat turn;
  engine::Ref<engine::Object> body;
  // The description names an object, and the loader picks the component of the declared type on
  // it. If the object has no Button, that is an error.
  engine::Ref<Button> close;
  // The declared type is only the base class, so kPanel names the wanted component type next to
  // the id.
  engine::Ref<engine::Component> any;
  engine::Ref<FakeAsset> icon;
  // Has the same type as body, but kPanel gives it a string. A string is looked up as an asset,
  // while an object with "ref" or "id" points into the description itself.
  engine::Ref<engine::Object> prefab;
  // The default is not empty, so the test can tell replacing from appending: [1, 2, 3] must not
  // load as 9, 1, 2, 3.
  std::vector<int32_t> levels = {9};
  std::vector<Slot> slots;
  Slot main;
  int32_t untouched = 42;

  // The quoted names are the keys that a description uses. Findings put the first argument in
  // front of them, as in "Panel.count", without the registered prefix.
  FIELDS(Panel, field("flag", &Panel::flag), field("count", &Panel::count), field("big", &Panel::big),
         field("speed", &Panel::speed), field("exact", &Panel::exact), field("title", &Panel::title),
         field("anim", &Panel::anim), field("size", &Panel::size), field("offset", &Panel::offset),
         field("quad", &Panel::quad), field("tint", &Panel::tint), field("turn", &Panel::turn),
         field("body", &Panel::body), field("close", &Panel::close), field("any", &Panel::any),
         field("icon", &Panel::icon), field("prefab", &Panel::prefab), field("levels", &Panel::levels),
         field("slots", &Panel::slots), field("main", &Panel::main), field("untouched", &Panel::untouched))
};
ENGINE_COMPONENT(Panel, engine::Component, "TplTest")

// A consumer that declares what its descriptions must give it.
class Needy : public engine::Component {
 public:
  engine::Ref<Button> ok;
  FIELDS(Needy, field("ok", &Needy::ok))
};
ENGINE_COMPONENT(Needy, engine::Component, "TplTest")

}  // namespace tpltest

namespace tpltest {

using engine::FindingLevel;
using engine::Object;
using engine::Ref;
using engine::TemplateFinding;
using engine::Transform;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A panel with every kind of value, references by path and by id, and assets.
constexpr const char* kPanel = R"({
  "name": "ClassRoomPanel", "tag": "Respawn", "layer": "UI", "active": true,
  "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [{"type": "TplTest.Panel", "fields": {
      "flag": true, "count": -7, "big": 9007199254740993, "speed": 1.5, "exact": 0.1, "title": "标题",
      "anim": "DoScale", "size": [3, 4], "offset": [5, 6], "quad": [1, 2, 3, 4], "tint": [0.5, 0.25, 1],
      "turn": [0, 0, 0, 1],
      "body": {"ref": "Body"}, "close": {"ref": "Body/Close"}, "any": {"id": "close", "component": "TplTest.Button"},
      "icon": "atlas/Icon", "prefab": "rows/Row",
      "levels": [1, 2, 3], "slots": [{"target": {"ref": ""}, "weight": 2}, {"target": null}],
      "main": {"target": {"id": "close"}}}}],
  "children": [
    {"name": "Body", "active": false, "children": [
      {"name": "Close", "id": "close", "layer": 3, "components": [{"type": "TplTest.Button", "enabled": false, "fields": {"clicks": 2}}]}]},
    {"name": "Footer"}]
})";

class Templates : public scenetest::SceneFixture {
 protected:
  // Hands out a fresh handle per asset, as a bundle loader would.
  engine::TemplateOptions Options() {
    engine::TemplateOptions o;
    o.source = "test.json";
    // The lambda holds the fixture's this pointer, so the options must not be used after the test
    // ends.
    o.resolveAsset = [this](const engine::AssetLookup& l, std::string& error) -> engine::Handle {
      // Keeps each request in call order as bundle/name#type, for example "atlas/Icon#7".
      lookups.push_back(l.bundle + "/" + l.name + "#" + std::to_string(l.assetType));
      // The bundle name "missing" plays the failing case. The text put in error ends up at the end
      // of the finding's message.
      if (l.bundle == "missing") {
        error = "no such bundle";
        return {};
      }
      // The lookup is already in the list at this point, so the first asset gets index 1001 and
      // the second 1002. No two lookups of one test share a handle.
      return engine::Handle{1000u + static_cast<uint32_t>(lookups.size()), 1};
    };
    return o;
  }
  Object* Load(const std::string& json) {
    engine::TemplateResult r = engine::LoadTemplate(json, Options());
    // Only errors count here, so a description with warnings still loads. EXPECT is used because
    // ASSERT cannot appear in a function that returns a value; a caller must check for null
    // itself.
    EXPECT_FALSE(engine::HasErrors(r.findings)) << engine::DescribeFindings(r.findings, "test.json");
    return r.root.Resolve();
  }
  std::vector<TemplateFinding> Findings(const std::string& json) {
    return engine::ValidateDescription(json, Options());
  }
  std::vector<std::string> lookups;
};

TEST_F(Templates, LoadsEveryKindOfValueIntoATemplateOutsideEveryScene) {
  Object* root = Load(kPanel);
  ASSERT_NE(root, nullptr);
  // A template belongs to no scene, which is why the search by name in the next line does not find
  // it.
  EXPECT_EQ(root->scene(), nullptr);
  EXPECT_EQ(Object::Find("ClassRoomPanel"), nullptr);
  EXPECT_EQ(root->tag, "Respawn");
  // The description says "UI", and the loader turns the layer name into its number. Close gives
  // the number 3 directly.
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->transform()->localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(root->transform()->localScale(), Vec3(2, 2, 2));
  // The angle is compared with a tolerance, while position and scale must come back exactly.
  EXPECT_NEAR(root->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  // Looking up by path works although Body is inactive.
  Object* body = root->transform()->Find("Body")->object();
  Object* close = root->transform()->Find("Body/Close")->object();
  EXPECT_FALSE(body->activeSelf());
  EXPECT_EQ(close->layer(), 3);
  EXPECT_EQ(root->transform()->GetChild(1)->object()->name, "Footer");

  Panel* p = root->GetComponent<Panel>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  EXPECT_EQ(p->big, 9007199254740993);  // not through a double
  EXPECT_EQ(p->speed, 1.5f);
  EXPECT_EQ(p->exact, 0.1);
  EXPECT_EQ(p->title, "标题");
  EXPECT_EQ(p->anim, tpltest::AnimType::DoScale);
  EXPECT_EQ(p->size, engine::Vec2(3, 4));
  // Two numbers are enough for this field, and z stays 0. A "position" with a single number is an
  // error, as the fault table shows.
  EXPECT_EQ(p->offset, Vec3(5, 6, 0));
  EXPECT_EQ(p->quad.w, 4.0f);
  // The color lists three numbers, so alpha is 1.
  EXPECT_EQ(p->tint.a, 1.0f);
  EXPECT_EQ(p->tint.g, 0.25f);
  EXPECT_THAT(p->levels, ElementsAre(1, 2, 3));
  EXPECT_EQ(p->untouched, 42);  // omitted: the default stays

  Button* button = close->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->enabled());
  EXPECT_EQ(button->clicks, 2);
  // The three references are written in different ways, by path, by path to a component and by id,
  // yet each must end at the live object or component of this tree. The inactive Body and the
  // disabled Button do not stand in the way.
  EXPECT_EQ(p->body.Resolve(), body);
  EXPECT_EQ(p->close.Resolve(), button);
  EXPECT_EQ(p->any.Resolve(), button);
  ASSERT_EQ(p->slots.size(), 2u);
  EXPECT_EQ(p->slots[0].target.Resolve(), root);
  EXPECT_EQ(p->slots[0].weight, 2.0f);
  // A JSON null is a valid value for a reference and gives a null one, with no finding.
  EXPECT_TRUE(p->slots[1].target.IsNull());
  EXPECT_EQ(p->main.target.Resolve(), close);
  // Typed assets ask for the field's type; an object field asks for a template.
  EXPECT_THAT(lookups, ElementsAre("atlas/Icon#7", "rows/Row#-2"));
  EXPECT_FALSE(p->icon.IsNull());
  EXPECT_FALSE(p->prefab.IsNull());
}

// A reference into the template's own tree must point to the matching part of the clone, or the
// clone would change the template. A reference to an asset is kept as it is.
TEST_F(Templates, InstantiatingALoadedTemplateRemapsItsReferencesAndSharesItsAssets) {
  Object* tpl = Load(kPanel);
  ASSERT_NE(tpl, nullptr);
  Object* parent = Node("Parent");
  Node("Sibling", parent);
  // The given position takes the place of the (1, 2, 3) in the description.
  Object* clone = engine::Instantiate(tpl, parent->transform(), Vec3(10, 0, 0), engine::Quat());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->transform()->parent(), parent->transform());
  EXPECT_EQ(clone->transform()->GetSiblingIndex(), 1u);  // the last child
  EXPECT_EQ(clone->transform()->position(), Vec3(10, 0, 0));
  Panel* tp = tpl->GetComponent<Panel>();
  Panel* cp = clone->GetComponent<Panel>();
  Object* cloneClose = clone->transform()->Find("Body/Close")->object();
  EXPECT_EQ(cp->close.Resolve(), cloneClose->GetComponent<Button>());
  // The remapping also reaches references inside a vector of structs and, in the next line, inside
  // a nested struct.
  EXPECT_EQ(cp->slots[0].target.Resolve(), clone);
  EXPECT_EQ(cp->main.target.Resolve(), cloneClose);
  // The resolver gives a new index at every lookup, so equal handles show that the clone took over
  // the template's asset and did not ask for it again.
  EXPECT_EQ(cp->icon, tp->icon);
  EXPECT_EQ(cp->prefab, tp->prefab);
  EXPECT_EQ(cp->big, 9007199254740993);
  EXPECT_FALSE(cloneClose->GetComponent<Button>()->enabled());
  // The template has the same name, but only the clone is in a scene.
  EXPECT_EQ(Object::Find("ClassRoomPanel"), clone);
}

TEST_F(Templates, ATemplateIsNeverCalledBackAndItsCloneWakesBeforeInstantiateReturns) {
  Object* tpl = Load(R"({"name": "T", "components": [{"type": "Recorder"}],
                         "children": [{"name": "C", "components": [{"type": "Recorder"}]}]})");
  ASSERT_NE(tpl, nullptr);
  // A whole frame passes with the template loaded, so a callback made to it by mistake would show
  // up in the journal.
  engine.Step();
  EXPECT_TRUE(scenetest::TakeJournal().empty());
  engine::Instantiate(tpl);
  // No step comes between Instantiate and this check, so Awake and OnEnable must have run inside
  // the call. The whole tree wakes before the first object is enabled.
  EXPECT_THAT(scenetest::TakeJournal(), ElementsAre("T.Awake", "C.Awake", "T.OnEnable", "C.OnEnable"));
}

// One row of the fault table. The node is the path of names from the root, such as "A/B", and is
// empty when the fault comes before a node has a name. The message needs to be only a part of the
// finding's text.
struct BadCase {
  const char* json;
  const char* node;
  const char* message;
};

// Each description carries one fault; the finding names the node and the cause.
TEST_F(Templates, EveryFaultIsReportedWithItsNodePathAndCause) {
  // A new row must be valid apart from its one fault, since exactly one finding is allowed. Some
  // rows sit right at a limit: layer 32 is one past the last layer, and 2147483648 is one more
  // than a 32-bit integer holds. The value 1.0 is refused for the way it is written, although it
  // is whole.
  const BadCase cases[] = {
      {R"([1])", "", "not an object"},
      {R"({"name": "A",)", "", "not valid JSON"},
      {R"({"tag": "x"})", "", "a node has no \"name\""},
      {R"({"name": "A", "colour": 1})", "A", "unknown key \"colour\""},
      {R"({"name": "A", "layer": 32})", "A", "\"layer\" is 32"},
      {R"({"name": "A", "layer": "Walls"})", "A", "\"layer\" is \"Walls\""},
      {R"({"name": "A", "active": 1})", "A", "\"active\" is 1"},
      {R"({"name": "A", "transform": {"position": [1]}})", "A", "field \"transform.position\": expected [x, y, z]"},
      {R"({"name": "A", "transform": {"pos": [1, 2, 3]}})", "A", "unknown key \"pos\" in \"transform\""},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})", "A/B",
       "unknown component type \"Nope\""},
      {R"({"name": "A", "components": [{"type": "Transform"}]})", "A", "is a transform"},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"cuont": 1}}]})", "A",
       "unknown field \"cuont\" of TplTest.Panel"},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"count": 2147483648}}]})", "A",
       "field \"Panel.count\": expected a 32-bit integer, found 2147483648"},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"count": 1.0}}]})", "A",
       "expected a 32-bit integer, found 1.0"},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"flag": "yes"}}]})", "A",
       "field \"Panel.flag\": expected true or false"},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"anim": "DoSpin"}}]})", "A",
       "\"DoSpin\" is not a value of AnimType"},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"anim": 2}}]})", "A",
       "2 is not a value of AnimType"},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"levels": [1, "2"]}}]})", "A",
       "field \"Panel.levels[1]\""},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"main": {"weight": 1, "x": 0}}}]})", "A",
       "field \"Panel.main\": unknown field \"x\""},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"body": {"ref": "Nowhere"}}}]})", "A",
       "field \"Panel.body\": no object at \"Nowhere\""},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"body": {"id": "ghost"}}}]})", "A",
       "no object at id \"ghost\""},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"close": {"ref": ""}}}]})", "A",
       "no TplTest.Button on the object at \"\""},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"close": {"ref": "", "component": "TplTest.Panel"}}}]})",
       "A", "\"TplTest.Panel\" is not a TplTest.Button"},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"icon": "Icon"}}]})", "A",
       "\"Icon\" is not \"bundle/name\""},
      {R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"icon": "missing/Icon"}}]})", "A",
       "asset \"missing/Icon\" not found: no such bundle"},
      {R"({"name": "A", "id": "x", "children": [{"name": "B", "id": "x"}]})", "A/B", "the id \"x\" is used twice"},
  };
  for (const BadCase& c : cases) {
    std::vector<TemplateFinding> found = Findings(c.json);
    // An assertion that stops the test is needed here, because the lines below read found[0],
    // which does not exist when the list is empty.
    ASSERT_EQ(found.size(), 1u) << c.json << "\n" << engine::DescribeFindings(found, "t");
    EXPECT_EQ(found[0].level, FindingLevel::Error) << c.json;
    EXPECT_EQ(found[0].node, c.node) << c.json;
    EXPECT_THAT(found[0].message, HasSubstr(c.message)) << c.json;
  }
}

// Validation goes on after a fault, so three faults in three nodes give three findings, parent
// first and then the children in order.
TEST_F(Templates, AllFindingsComeAtOnceAndARefusedTemplateLeavesNothingBuilt) {
  const size_t before = engine.world().liveObjectCount();
  engine::TemplateResult r = engine::LoadTemplate(R"({"name": "A", "layer": 99,
      "children": [{"name": "B", "components": [{"type": "Nope"}]}, {"name": "C", "active": "no"}]})",
                                                  Options());
  EXPECT_TRUE(r.root.IsNull());
  ASSERT_EQ(r.findings.size(), 3u);
  EXPECT_EQ(r.findings[0].ToString("t.json"),
            "t.json: node 'A': \"layer\" is 99, not a layer name or a number from 0 to 31");
  EXPECT_EQ(r.findings[1].node, "A/B");
  EXPECT_EQ(r.findings[2].node, "A/C");
  // An equal count means that no object is left over from the refused tree, not even from the
  // parts before the faults.
  EXPECT_EQ(engine.world().liveObjectCount(), before);
}

TEST_F(Templates, ADuplicateSiblingNameOnALookedUpPathIsAWarningAndTheFirstIsUsed) {
  std::vector<TemplateFinding> found = Findings(R"({"name": "A",
      "components": [{"type": "TplTest.Panel", "fields": {"body": {"ref": "Row"}}}],
      "children": [{"name": "Row", "id": "first"}, {"name": "Row"}]})");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].level, FindingLevel::Warning);
  EXPECT_THAT(found[0].message, HasSubstr("several children are named \"A/Row\""));
  // The same shape again, now with a tag on the first Row, so the test can tell which of the two
  // the reference chose. Load accepts it because a warning is not an error.
  Object* root = Load(R"({"name": "A", "components": [{"type": "TplTest.Panel", "fields": {"body": {"ref": "Row"}}}],
                          "children": [{"name": "Row", "tag": "First"}, {"name": "Row"}]})");
  EXPECT_EQ(root->GetComponent<Panel>()->body.Resolve()->tag, "First");
}

TEST_F(Templates, DeclaredNeedsReportAMissingFieldOrChildByPathAndName) {
  // The first list names fields that a description has to set, the second paths of children that
  // have to exist. Each missing entry gives its own finding.
  engine::DeclareTemplateNeeds(engine::TypeOf<tpltest::Needy>(), {{"ok"}, {"Body/Ok"}});
  std::vector<TemplateFinding> found =
      Findings(R"({"name": "Win", "children": [{"name": "Inner", "components": [{"type": "TplTest.Needy"}]}]})");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].ToString("w.json"), "w.json: node 'Win/Inner': TplTest.Needy needs the field \"ok\"");
  EXPECT_EQ(found[1].ToString("w.json"), "w.json: node 'Win/Inner': TplTest.Needy needs the child \"Body/Ok\"");
  EXPECT_TRUE(Findings(R"({"name": "Win", "components": [{"type": "TplTest.Needy",
      "fields": {"ok": {"ref": "Body/Ok"}}}], "children": [{"name": "Body", "children": [{"name": "Ok",
      "components": [{"type": "TplTest.Button"}]}]}]})")
                  .empty());
  // The needs are stored per type and outlive this test, so they are emptied again for later
  // descriptions that use Needy.
  engine::DeclareTemplateNeeds(engine::TypeOf<tpltest::Needy>(), {});
}

TEST_F(Templates, ADumpLoadsBackIntoTheSameDump) {
  Object* first = Load(kPanel);
  ASSERT_NE(first, nullptr);
  // Dump asks for a name for each asset handle. The result must have the form "bundle/name", such
  // as "atlas/A1001", or the dump could not be loaded again.
  const auto names = [](engine::Handle h) { return "atlas/A" + std::to_string(h.index); };
  const std::string dump = engine::Dump(*first, names);
  EXPECT_THAT(dump, HasSubstr(R"("close": {)"));
  EXPECT_THAT(dump, HasSubstr(R"("component": "TplTest.Button")"));
  // Both assets are looked up afresh and get the indexes 1003 and 1004, where the first load had
  // 1001 and 1002.
  Object* second = Load(dump);
  ASSERT_NE(second, nullptr);
  // The fake resolver hands out new handles, so compare everything but asset names.
  const auto plain = [](engine::Handle) { return std::string(); };
  EXPECT_EQ(engine::Dump(*second, plain), engine::Dump(*first, plain));
}

class SceneFiles : public Templates {
 protected:
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir.path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before RegisterSceneFiles reads it.
    std::ofstream(dir.path() / (name + ".json")) << text;
  }
  testsupport::TempDir dir;
};

// In a scene file a path starts with the name of a root, so Hud reaches its own child as "Hud/Ok"
// and another root as "Camera". In a single template the path leaves out the root's name.
TEST_F(SceneFiles, ASceneFileBuildsItsRootsInOrderWithReferencesAcrossRoots) {
  Write("Chapter_1", R"({"scene": "Chapter_1", "roots": [
      {"name": "Camera", "components": [{"type": "Recorder"}]},
      {"name": "Hud", "components": [{"type": "TplTest.Panel", "fields": {"body": {"ref": "Camera"},
          "close": {"ref": "Hud/Ok"}}}], "children": [{"name": "Ok", "components": [{"type": "TplTest.Button"}]}]}]})");
  // This only registers the scene under its name. Its objects appear with the load and the step
  // below.
  EXPECT_THAT(engine::RegisterSceneFiles(dir.path()), ElementsAre("Chapter_1"));
  engine::SceneManager::LoadScene("Chapter_1");
  engine.Step();
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  ASSERT_EQ(scene->name(), "Chapter_1");
  std::vector<Object*> roots = scene->GetRootObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name, "Camera");
  Panel* hud = roots[1]->GetComponent<Panel>();
  EXPECT_EQ(hud->body.Resolve(), roots[0]);
  EXPECT_EQ(hud->close.Resolve(), roots[1]->transform()->Find("Ok")->object()->GetComponent<Button>());
  // Only Camera carries a Recorder, so Hud leaves no lines in the journal.
  EXPECT_THAT(scenetest::TakeJournal(), ElementsAre("Camera.Awake", "Camera.OnEnable"));
}

TEST_F(SceneFiles, ASceneWithAnErrorIsRefusedWhole) {
  Write("Broken", R"({"scene": "Broken", "roots": [{"name": "Fine", "components": [{"type": "Recorder"}]},
                                                    {"name": "Bad", "layer": -1}]})");
  engine::RegisterSceneFiles(dir.path());
  // The capture starts after the files are registered, so the error checked below was logged by
  // the load.
  engine::LogCapture log;
  engine::SceneManager::LoadScene("Broken");
  engine.Step();
  // The load still switches to a scene, but an empty one. The root "Fine" has no fault of its own
  // and is left out too.
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->rootCount(), 0u);
  EXPECT_TRUE(scenetest::TakeJournal().empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "scene 'Broken' refused:\nBroken.json: node 'Bad': \"layer\" is -1, not a layer name or a "
                           "number from 0 to 31"))
      << log.Describe();
}

}  // namespace tpltest
