// Child order, path lookups, component lookups, finds and reparenting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Calls.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Transform.hpp"

using engine::Object;
using engine::Transform;
using scenetest::Recorder;
using scenetest::TakeJournal;
using ::testing::ElementsAre;

namespace {

// A component type with a subtype, for "is or derives from" lookups.
class Base : public engine::Component {};
ENGINE_COMPONENT(Base, engine::Component, "Test")
class Derived : public Base {};
ENGINE_COMPONENT(Derived, Base, "Test")

using Hierarchy = scenetest::SceneFixture;

// Reads the order through GetChild, so a test can compare sibling order as a list of names.
std::vector<std::string> ChildNames(const Transform* t) {
  std::vector<std::string> out;
  for (size_t i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->object()->name);
  return out;
}

// Each part of the path is matched against the direct children of the object reached so far, which
// is why "B" is not found from Root although A has a child of that name.
TEST_F(Hierarchy, FindMatchesExactDirectChildNamesFirstPerLevel) {
  Object* root = Node("Root", nullptr, false);
  Object* a = Node("A", root, false);
  Object* b1 = Node("B", a, false);
  Node("B", a, false);  // a duplicate name: the first one wins
  Object* hidden = Node("Hidden", b1, false);
  hidden->SetActive(false);
  Node("A ", root, false);
  struct Case {
    const char* path;
    Object* expected;
  };
  // The empty path gives the starting transform itself. A leading, trailing or doubled slash
  // leaves an empty part that matches no child, and letter case counts. An inactive object is
  // still found by path, as Hidden shows.
  const Case cases[] = {
      {"", root},      {"A", a},        {"A/B", b1},       {"A/B/Hidden", hidden}, {"B", nullptr},
      {"A/", nullptr}, {"/A", nullptr}, {"A//B", nullptr}, {"a", nullptr},         {"A/Missing", nullptr}};
  for (const Case& c : cases) {
    Transform* found = root->transform()->Find(c.path);
    EXPECT_EQ(found ? found->object() : nullptr, c.expected) << "'" << c.path << "'";
  }
}

TEST_F(Hierarchy, SiblingOrderIsData) {
  Object* p = Node("P", nullptr, false);
  for (const char* n : {"A", "B", "C", "D"}) Node(n, p, false);
  Transform* t = p->transform();
  struct Case {
    const char* child;
    int op;  // index to set; -1 first, -2 last
    std::vector<std::string> expected;
  };
  // The cases share one parent, so each starts from the order the last one left. From A B C D, C
  // to index 0 gives C A B D. An index past the end, such as 99, puts the child last. For A to
  // index 2 in A B C D, the index counts positions after A is taken out, giving B C A D.
  const Case cases[] = {{"C", 0, {"C", "A", "B", "D"}},
                        {"C", -2, {"A", "B", "D", "C"}},
                        {"D", -1, {"D", "A", "B", "C"}},
                        {"D", 99, {"A", "B", "C", "D"}},
                        {"A", 2, {"B", "C", "A", "D"}}};
  for (const Case& c : cases) {
    Transform* child = t->Find(c.child);
    if (c.op == -1)
      child->SetAsFirstSibling();
    else if (c.op == -2)
      child->SetAsLastSibling();
    else
      child->SetSiblingIndex(static_cast<size_t>(c.op));
    EXPECT_EQ(ChildNames(t), c.expected) << c.child << " " << c.op;
    // The reported index must lead back to the same child after each move, so the index and the
    // child list cannot drift apart.
    EXPECT_EQ(t->GetChild(child->GetSiblingIndex()), child);
  }
  // Four children make index 4 the first one out of range: it returns null and logs one error. The
  // capture starts here so that nothing logged by the moves is counted.
  engine::LogCapture log;
  EXPECT_EQ(t->GetChild(4), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

// A loop in the parent links would leave a walk up the tree without an end. Both the child and the
// object itself are refused as a new parent, with one error each, and the links stay as they were.
TEST_F(Hierarchy, ParentCannotBecomeItsOwnDescendant) {
  engine::LogCapture log;
  Object* a = Node("A", nullptr, false);
  Object* b = Node("B", a, false);
  a->transform()->SetParent(b->transform());
  a->transform()->SetParent(a->transform());
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u) << log.Describe();
  EXPECT_EQ(b->transform()->parent(), a->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(Hierarchy, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
  Object* off = Node("Off", nullptr, false);
  off->SetActive(false);
  Object* o = Node("O");
  int frames = 0;
  // The counter comes in as a parameter because a coroutine copies its parameters into its own
  // frame, whereas captures stay in the lambda object.
  auto count = [](int* n) -> engine::Routine {
    // The loop has no end of its own, so IsRunning can turn false below only because the move
    // under the inactive parent stopped the coroutine.
    for (;;) {
      co_await engine::NextFrame();
      ++*n;
    }
  };
  const engine::RoutineId id = Rec(o)->StartCoroutine(count(&frames));
  TakeJournal();
  o->transform()->SetParent(off->transform());
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_FALSE(engine::IsRunning(id));
  // Going back to the root enables the object again. The journal then holds one OnDisable and one
  // OnEnable, with no second Awake.
  o->transform()->SetParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_THAT(TakeJournal(), ElementsAre("O.OnDisable", "O.OnEnable"));
}

// The tree is Root with children Mid and Off, and Leaf under Mid. Mid carries a Base attached
// before a Derived, so a lookup for Base stops at the first while one for Derived passes over it.
TEST_F(Hierarchy, ComponentLookupsFollowAttachAndPreorder) {
  Object* root = Node("Root", nullptr, false);
  Object* mid = Node("Mid", root, false);
  Object* leaf = Node("Leaf", mid, false);
  Object* off = Node("Off", root, false);
  Derived* rootDerived = root->AddComponent<Derived>();
  Base* midBase = mid->AddComponent<Base>();
  Derived* midDerived = mid->AddComponent<Derived>();
  Derived* offDerived = off->AddComponent<Derived>();
  off->SetActive(false);

  EXPECT_EQ(mid->GetComponent<Base>(), midBase) << "first in attach order that is or derives from Base";
  EXPECT_EQ(mid->GetComponent<Derived>(), midDerived);
  EXPECT_THAT(mid->GetComponents<Base>(), ElementsAre(midBase, midDerived));
  EXPECT_EQ(leaf->GetComponent<Base>(), nullptr);
  // Leaf has no Derived, so the search climbs and stops at Mid, the nearest object that has one,
  // before it reaches Root.
  EXPECT_EQ(leaf->GetComponentInParent<Derived>(), midDerived);
  EXPECT_EQ(leaf->GetComponent<engine::Component>(), leaf->transform()) << "component 0 is the transform";
  // The search includes Root's own component and goes in preorder. Off is inactive and left out
  // unless the argument is true, when its component comes last.
  EXPECT_THAT(root->GetComponentsInChildren<Derived>(), ElementsAre(rootDerived, midDerived));
  EXPECT_THAT(root->GetComponentsInChildren<Derived>(true), ElementsAre(rootDerived, midDerived, offDerived));
  // This also makes Leaf inactive in the hierarchy, yet the lookup from Leaf still climbs: it
  // passes Mid and answers with Root's component.
  mid->SetActive(false);
  EXPECT_EQ(leaf->GetComponentInParent<Derived>(), rootDerived) << "inactive objects are skipped";
  EXPECT_EQ(leaf->GetComponentInParent<Derived>(true), midDerived);
}

// The three objects share a name, so only find order decides which one is returned. KeepAlive
// moves the last one made to the front of that order.
TEST_F(Hierarchy, FindSeesActiveObjectsOnlyInFindOrder) {
  Object* first = Node("Twin", nullptr, false);
  Object* second = Node("Twin", nullptr, false);
  second->tag = "Player";
  Object* kept = Node("Twin", nullptr, false);
  kept->tag = "Player";
  engine::KeepAlive(kept);
  EXPECT_EQ(Object::Find("Twin"), kept) << "the keep-alive scene is searched first";
  EXPECT_EQ(Object::FindWithTag("Player"), kept);
  // With kept inactive, the name find falls to first, while the tag find passes over first, which
  // is untagged, and gives second.
  kept->SetActive(false);
  EXPECT_EQ(Object::Find("Twin"), first);
  EXPECT_EQ(Object::FindWithTag("Player"), second);
  first->SetActive(false);
  second->SetActive(false);
  EXPECT_EQ(Object::Find("Twin"), nullptr);
  EXPECT_EQ(Object::FindWithTag("Player"), nullptr);
  // The object first still has its default tag, so null here shows that finds by tag skip inactive
  // objects too.
  EXPECT_EQ(Object::FindWithTag("Untagged"), nullptr);
}

// Tags are kept once per text: objects tagged alike share it, a re-tag
// moves only its own object, and a clone keeps it.
TEST_F(Hierarchy, TagsReadAsTheirTextAndAreSharedByText) {
  Object* plain = Node("Plain", nullptr, false);
  EXPECT_EQ(plain->tag, "Untagged");
  Object* a = Node("A", nullptr, false);
  Object* b = Node("B", nullptr, false);
  // The same text is built in two different ways, so equal addresses below cannot come from both
  // tags being given one string.
  a->tag = std::string("Player");
  b->tag = "Play" + std::string("er");
  EXPECT_EQ(&a->tag.str(), &b->tag.str()) << "one stored text for both";
  EXPECT_EQ(a->tag, b->tag);
  // Only b may change: a re-tag has to point b at another text and leave the shared one alone, or
  // a would read "MainCamera" as well.
  b->tag = "MainCamera";
  EXPECT_EQ(a->tag, "Player");
  EXPECT_EQ(b->tag, "MainCamera");
  EXPECT_NE(a->tag, b->tag);
  EXPECT_EQ("tag " + a->tag + "!", "tag Player!");
  EXPECT_EQ(Object::FindWithTag("MainCamera"), b);
  Object* copy = engine::Instantiate(a);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->tag, "Player");
}

// The values 32 and -1 lie just outside the two ends of the range. Each is refused with one error
// and the last accepted layer, 5, stays.
TEST_F(Hierarchy, LayerStaysInRange) {
  engine::LogCapture log;
  Object* o = Node("O", nullptr, false);
  o->SetLayer(5);
  o->SetLayer(32);
  o->SetLayer(-1);
  EXPECT_EQ(o->layer(), 5);
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
}

}  // namespace
