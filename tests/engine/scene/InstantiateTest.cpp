// Cloning live objects and templates: what is copied, remapped, kept and placed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::TypeOf;
using engine::Vec3;
using scenetest::Recorder;
using scenetest::TakeJournal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace insttest {

// A record nested in Panel, so that remapping has to reach a reference one level below the
// component's own fields.
struct Link {
  Ref<Object> target;
  int32_t weight = 0;
  FIELDS(Link, field("target", &Link::target), field("weight", &Link::weight))
};

// Holds a reference in each place cloning must handle: to its own object, to another object, to a
// component, in a list and inside a record. The plain numbers show which values are copied.
class Panel : public engine::Component {
 public:
  Ref<Object> self;
  Ref<Object> body;
  Ref<Recorder> close;
  Ref<Object> owner;
  std::vector<Ref<Object>> rows;
  Link link;
  int32_t count = 0;
  int32_t cache = 0;  // not registered: a clone starts from the default
  // World position as Awake found it. It is not registered either, so in a clone it comes from the
  // clone's own Awake and tells whether placement happened first.
  Vec3 seenAtAwake;

  FIELDS(Panel, field("self", &Panel::self), field("body", &Panel::body), field("close", &Panel::close),
         field("owner", &Panel::owner), field("rows", &Panel::rows), field("link", &Panel::link),
         field("count", &Panel::count))

 protected:
  void Awake() override { seenAtAwake = transform()->position(); }
};
ENGINE_COMPONENT(Panel, engine::Component, "Tovik")

}  // namespace insttest

namespace insttest {

// Builds the same panel either as a template outside every scene or as live objects, so a test can
// run one set of checks on both kinds of source.
class Instancing : public scenetest::SceneFixture {
 protected:
  // Panel{Body{Close}} with references inside the tree and one to an outside owner.
  Object* MakePanel(Object* owner, bool detached) {
    // A detached object is given its Transform type explicitly. A null parent leaves the object as
    // the root of its tree.
    auto make = [&](const char* name, Object* parent) {
      Object* o = detached ? Object::CreateDetached(name, TypeOf<Transform>()) : Object::Create(name);
      if (parent) o->transform()->SetParent(parent->transform(), false);
      return o;
    };
    Object* root = make("Panel", nullptr);
    Object* body = make("Body", root);
    Object* close = make("Close", body);
    Recorder* closeRec = close->AddComponent<Recorder>();
    Panel* p = root->AddComponent<Panel>();
    p->self = root;
    p->body = body;
    p->close = closeRec;
    p->owner = owner;
    // Mixes two inner objects, the outside owner and a null, so the list shows that each element
    // is treated on its own: 0 and 2 are remapped, 1 is kept and 3 stays null.
    p->rows = {body, owner, close, nullptr};
    p->link.target = close;
    p->link.weight = 3;
    p->count = 5;
    // Differs from the default 0, so a clone that wrongly copied this field would show 9.
    p->cache = 9;
    return root;
  }
};

TEST_F(Instancing, ReferencesIntoTheSourceAreRemappedAndOutsideOnesKept) {
  Object* owner = Node("Owner", nullptr, false);
  for (bool detached : {true, false}) {
    Object* src = MakePanel(owner, detached);
    Object* clone = Instantiate(src);
    ASSERT_NE(clone, nullptr);
    Object* body = clone->transform()->Find("Body")->object();
    Object* close = clone->transform()->Find("Body/Close")->object();
    const Panel* p = clone->GetComponent<Panel>();
    // A reference to the source's root becomes one to the clone's root, since the root is part of
    // the copied tree.
    EXPECT_EQ(p->self.Resolve(), clone) << detached;
    EXPECT_EQ(p->body.Resolve(), body);
    // A component reference has to land on the matching component of the cloned Close, not merely
    // on the right object.
    EXPECT_EQ(p->close.Resolve(), close->GetComponent<Recorder>());
    EXPECT_EQ(p->owner.Resolve(), owner);
    ASSERT_EQ(p->rows.size(), 4u);
    EXPECT_EQ(p->rows[0].Resolve(), body);
    EXPECT_EQ(p->rows[1].Resolve(), owner);
    EXPECT_EQ(p->rows[2].Resolve(), close);
    EXPECT_TRUE(p->rows[3].IsNull());
    EXPECT_EQ(p->link.target.Resolve(), close);
    EXPECT_EQ(p->link.weight, 3);
    EXPECT_EQ(p->count, 5);
    EXPECT_EQ(p->cache, 0) << "unregistered fields keep the default";
    const Panel* original = src->GetComponent<Panel>();
    // Remapping must write to the clone alone; the source still points at its own Body.
    EXPECT_EQ(original->body.Resolve(), src->transform()->Find("Body")->object()) << "the source is untouched";
  }
}

// A component keeps its transform beside its object pointer: on sources,
// clones and the transforms themselves it is the object's own.
TEST_F(Instancing, EveryComponentReachesItsObjectsTransform) {
  Object* owner = Node("Owner", nullptr, false);
  for (bool detached : {true, false}) {
    Object* src = MakePanel(owner, detached);
    // In the detached round src is a template that has had no Awake, so the transform pointer
    // cannot depend on that callback.
    for (Object* tree : {src, Instantiate(src)}) {
      ASSERT_NE(tree, nullptr);
      for (Object* o :
           {tree, tree->transform()->Find("Body")->object(), tree->transform()->Find("Body/Close")->object()})
        for (engine::Component* c : o->components()) EXPECT_EQ(c->transform(), o->transform()) << o->name << detached;
    }
  }
}

TEST_F(Instancing, FlagsNamesAndLocalValuesAreCopied) {
  Object* tpl = Object::CreateDetached("Row", TypeOf<Transform>());
  tpl->tag = "Item";
  tpl->SetLayer(5);
  tpl->transform()->SetLocalPosition({1, 2, 3});
  tpl->transform()->SetLocalScale({2, 2, 2});
  tpl->AddComponent<Recorder>();
  Object* hidden = Object::CreateDetached("Hidden", TypeOf<Transform>());
  hidden->transform()->SetParent(tpl->transform(), false);
  hidden->AddComponent<Recorder>();
  // Only this object's own flag is cleared. Its Recorder stays enabled, which is why activating
  // the clone later brings both Awake and OnEnable.
  hidden->SetActive(false);
  Object* off = Object::CreateDetached("Off", TypeOf<Transform>());
  off->transform()->SetParent(tpl->transform(), false);
  // The opposite case to Hidden: the object is active but its component is switched off.
  off->AddComponent<Recorder>()->SetEnabled(false);

  Object* clone = Instantiate(tpl);
  // Hidden is missing because its object is inactive, and Off has Awake without OnEnable because
  // its component is disabled. Both Awake calls come before the first OnEnable. Building the
  // template left no lines, so these belong to the clone.
  EXPECT_THAT(TakeJournal(), ElementsAre("Row.Awake", "Off.Awake", "Row.OnEnable"));
  EXPECT_EQ(clone->name, "Row");
  EXPECT_EQ(clone->tag, "Item");
  EXPECT_EQ(clone->layer(), 5);
  EXPECT_EQ(clone->transform()->localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(clone->transform()->localScale(), Vec3(2, 2, 2));
  Object* cloneHidden = clone->transform()->Find("Hidden")->object();
  EXPECT_FALSE(cloneHidden->activeSelf());
  EXPECT_FALSE(Rec(clone->transform()->Find("Off")->object())->enabled());
  // The Awake held back while the object was inactive runs now, followed by OnEnable.
  cloneHidden->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("Hidden.Awake", "Hidden.OnEnable"));
}

TEST_F(Instancing, CloneIsPlacedAsLastChildOrNewRootAtTheGivenWorldPose) {
  Object* parent = Node("Parent", nullptr, false);
  Node("First", parent, false);
  // The offset makes world and local positions differ, so the checks below can tell which one was
  // applied.
  parent->transform()->SetLocalPosition({10, 0, 0});
  Object* tpl = MakePanel(nullptr, true);
  Object* child = Instantiate(tpl, parent->transform());
  // First already sits at index 0, so the clone appended after it is at index 1.
  EXPECT_EQ(parent->transform()->GetChild(1), child->transform());
  EXPECT_EQ(child->scene(), parent->scene());
  Object* root = Instantiate(tpl);
  EXPECT_EQ(root->transform()->parent(), nullptr);
  EXPECT_EQ(root->scene(), engine::SceneManager::GetActiveScene());
  Object* placed = Instantiate(tpl, parent->transform(), Vec3{1, 1, 1}, engine::Quat::Euler(0, 90, 0));
  EXPECT_EQ(placed->GetComponent<Panel>()->seenAtAwake, Vec3(1, 1, 1)) << "placed before Awake";
  // The parent stands at x = 10 without rotation or scale, so world (1, 1, 1) is local (1 - 10, 1,
  // 1) = (-9, 1, 1).
  EXPECT_EQ(placed->transform()->localPosition(), Vec3(-9, 1, 1));
  EXPECT_EQ(placed->transform()->rotation(), engine::Quat::Euler(0, 90, 0));
}

TEST_F(Instancing, TemplatesAreNeverFoundOrCalledBack) {
  Object* tpl = Object::CreateDetached("Tpl", TypeOf<Transform>());
  tpl->AddComponent<Recorder>();
  EXPECT_EQ(tpl->scene(), nullptr);
  EXPECT_EQ(Object::Find("Tpl"), nullptr);
  EXPECT_THAT(engine::FindAll<Recorder>(), IsEmpty());
  // Neither running frames nor toggling the active flag may wake a template; the journal has to
  // stay empty through both.
  engine.Run(2);
  tpl->SetActive(false);
  tpl->SetActive(true);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  // Given a component, Instantiate clones its object and returns the matching component of the
  // clone.
  Recorder* cloneRec = Instantiate(tpl->GetComponent<Recorder>());
  ASSERT_NE(cloneRec, nullptr);
  EXPECT_NE(cloneRec->object(), tpl);
  // The clone keeps the name Tpl, so the lookup that gave null before now finds it and not the
  // template.
  EXPECT_EQ(Object::Find("Tpl"), cloneRec->object());
  EXPECT_THAT(engine::FindAll<Recorder>(), ElementsAre(cloneRec));
}

TEST_F(Instancing, LiveSourceCanBeClonedUnderItsOwnChild) {
  Object* a = Node("A");
  Object* b = Node("B", a);
  // Drops the callbacks of the source objects, leaving only those of the clone to compare.
  TakeJournal();
  Object* clone = Instantiate(a, b->transform());
  // Exactly one new A and one new B wake up. Had the clone been attached under B before the source
  // was read, the copy would have met itself in the tree.
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "B.Awake", "A.OnEnable", "B.OnEnable"));
  EXPECT_EQ(clone->transform()->parent(), b->transform());
  EXPECT_EQ(clone->transform()->childCount(), 1u) << "the clone holds the source as it was";
}

}  // namespace insttest
