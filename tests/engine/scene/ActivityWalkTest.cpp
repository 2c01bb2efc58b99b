// Switching subtrees on and off: a subtree whose components run no code when
// it switches flips in one walk, any other goes through the list of changed
// objects. The same random scripts run twice, once as they are and once with a
// hooked component on every object, which sends every switch through the
// list; what is called, in which order, what each frame's passes reach and
// every activity answer must be the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace activitywalk {

using engine::Object;

std::vector<std::string>& Trace() {
  static std::vector<std::string> lines;
  return lines;
}

void Note(const engine::Component& c, const char* what) {
  Trace().push_back(c.object()->name + "." + c.type().name + "." + what);
}

// A switch another object's callback makes, once.
struct Poke {
  engine::Ref<Object> target;
  bool value = false;
  bool armed = false;
  void Fire() {
    if (!armed) return;
    armed = false;
    if (Object* o = target.Resolve()) o->SetActive(value);
  }
};

// No switch callbacks: both ways flip quietly.
class Ticker : public engine::Component {
 protected:
  void Start() override { Note(*this, "Start"); }
  void Update() override { Note(*this, "Update"); }
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};
ENGINE_COMPONENT(Ticker, engine::Component, "ActivityWalk")

// Code on the way on, none on the way off.
class Waker : public engine::Component {
 public:
  Poke poke;

 protected:
  void Awake() override { Note(*this, "Awake"); }
  void OnEnable() override {
    Note(*this, "OnEnable");
    poke.Fire();
  }
  void Update() override { Note(*this, "Update"); }
};
ENGINE_COMPONENT(Waker, engine::Component, "ActivityWalk")

// Code on the way off, none on the way on.
class Sleeper : public engine::Component {
 public:
  Poke poke;

 protected:
  void OnDisable() override {
    Note(*this, "OnDisable");
    poke.Fire();
  }
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};
ENGINE_COMPONENT(Sleeper, engine::Component, "ActivityWalk")

engine::Routine LoopNote(std::string name) {
  for (;;) {
    co_await engine::NextFrame();
    Trace().push_back(name + ".Loop");
  }
}

// Owns a routine from its Start on, which going off must stop.
class Looper : public engine::Component {
 protected:
  void Start() override { StartCoroutine(LoopNote(object()->name)); }
};
ENGINE_COMPONENT(Looper, engine::Component, "ActivityWalk")

// No callbacks at all: seen only through isActiveAndEnabled.
class Inert : public engine::Component {};
ENGINE_COMPONENT(Inert, engine::Component, "ActivityWalk")

// Silent callbacks of both switch kinds, put on every object of the reference run.
class Hooked : public engine::Component {
 protected:
  void Awake() override {}
  void OnEnable() override {}
  void OnDisable() override {}
};
ENGINE_COMPONENT(Hooked, engine::Component, "ActivityWalk")

class Script {
 public:
  Script(uint32_t seed, bool hookEverything) : rng_(seed), hooked_(hookEverything) {}

  void Run() {
    Object* tpl = Object::CreateDetached("tpl", engine::TypeOf<engine::Transform>());
    Decorate(tpl);
    for (int i = 0; i < 4; ++i) Grow(tpl, /*detached=*/true);
    templates_.emplace_back(tpl);
    for (int i = 0; i < 36; ++i) Grow(nullptr, false);
    Snapshot("built");
    for (int op = 0; op < 260; ++op) {
      const int pick = Roll(100);
      if (pick < 45) {
        Toggle();
      } else if (pick < 60) {
        Reparent();
      } else if (pick < 75) {
        Trace().push_back("step");
        engine::Engine::Require().Step();
      } else if (pick < 82) {
        CloneSome();
      } else if (pick < 90) {
        if (Object* o = AnyLive()) AddKind(o, Roll(5));
      } else if (pick < 95) {
        ArmPokes();
      } else if (Object* o = AnyLive(); o && Roll(2) == 0) {
        engine::Destroy(o);
      }
      Snapshot("op " + std::to_string(op));
    }
  }

 private:
  int Roll(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  Object* AnyLive() {
    for (int tries = 0; tries < 8 && !objects_.empty(); ++tries)
      if (Object* o = objects_[static_cast<size_t>(Roll(static_cast<int>(objects_.size())))].Resolve()) return o;
    return nullptr;
  }

  void AddKind(Object* o, int kind) {
    switch (kind) {
      case 0:
        o->AddComponent<Ticker>();
        break;
      case 1:
        o->AddComponent<Waker>();
        break;
      case 2:
        o->AddComponent<Sleeper>();
        break;
      case 3:
        o->AddComponent<Looper>();
        break;
      default:
        o->AddComponent<Inert>();
        break;
    }
  }

  // Most objects carry at most one component, so that many subtrees hold no switch callbacks.
  void Decorate(Object* o) {
    const int n = Roll(10) < 6 ? 0 : 1 + Roll(2);
    for (int i = 0; i < n; ++i) {
      const int r = Roll(20);
      AddKind(o, r < 8 ? 0 : r < 10 ? 1 : r < 12 ? 2 : r < 13 ? 3 : 4);
    }
    if (hooked_) o->AddComponent<Hooked>();
  }

  // A new object under a random one of the kind asked for (or a root), sometimes inactive.
  void Grow(Object* detachedRoot, bool detached) {
    std::vector<engine::Ref<Object>>& pool = detached ? templateParts_ : objects_;
    Object* parent = nullptr;
    if (!pool.empty() && Roll(6) != 0)
      parent = pool[static_cast<size_t>(Roll(static_cast<int>(pool.size())))].Resolve();
    if (detached && !parent) parent = detachedRoot;
    const std::string name = "n" + std::to_string(nextName_++);
    Object* o = detached ? Object::CreateDetached(name, engine::TypeOf<engine::Transform>())
                         : Object::Create(name, parent ? parent->transform() : nullptr);
    if (detached) o->transform()->SetParent(parent->transform(), false);
    Decorate(o);
    if (Roll(5) == 0) o->SetActive(false);
    pool.emplace_back(o);
  }

  void Toggle() {
    // Now and then a template's own node: it changes its flags and calls nothing.
    if (Roll(12) == 0 && !templateParts_.empty()) {
      if (Object* o = templateParts_[static_cast<size_t>(Roll(static_cast<int>(templateParts_.size())))].Resolve())
        o->SetActive(!o->activeSelf());
      return;
    }
    if (Object* o = AnyLive()) {
      Trace().push_back(o->name + (o->activeSelf() ? " off" : " on"));
      o->SetActive(!o->activeSelf());
    }
  }

  void Reparent() {
    Object* o = AnyLive();
    if (!o) return;
    Object* to = Roll(5) == 0 ? nullptr : AnyLive();
    if (to && (to == o || to->transform()->IsChildOf(o->transform()))) return;
    Trace().push_back(o->name + " under " + (to ? to->name : "none"));
    o->transform()->SetParent(to ? to->transform() : nullptr, false);
  }

  void CloneSome() {
    const bool fromTemplate = Roll(2) == 0;
    Object* source = fromTemplate ? templates_[0].Resolve() : AnyLive();
    if (!source) return;
    Object* under = Roll(3) == 0 ? nullptr : AnyLive();
    Trace().push_back("clone " + source->name);
    Object* clone = engine::Instantiate(source, under ? under->transform() : nullptr);
    if (!clone) return;
    for (engine::Transform* t : clone->GetComponentsInChildren<engine::Transform>(true)) {
      t->object()->name = "n" + std::to_string(nextName_++);
      objects_.emplace_back(t->object());
    }
  }

  // The next switch callbacks of a few components each switch a random object.
  void ArmPokes() {
    for (int i = 0; i < 3; ++i) {
      Object* o = AnyLive();
      Object* target = AnyLive();
      if (!o || !target) continue;
      Poke* poke = nullptr;
      if (Waker* w = o->GetComponent<Waker>())
        poke = &w->poke;
      else if (Sleeper* s = o->GetComponent<Sleeper>())
        poke = &s->poke;
      if (!poke) continue;
      *poke = {target, Roll(2) == 0, true};
    }
  }

  // Every listed object's flags and its components' eligibility, the hooks left out.
  void Snapshot(const std::string& when) {
    std::string line = when + ":";
    for (const engine::Ref<Object>& ref : objects_) {
      const Object* o = ref.Resolve();
      if (!o) continue;
      line += " " + o->name + (o->activeSelf() ? "+" : "-") + (o->activeInHierarchy() ? "+" : "-");
      // Both runs flip from the same kept lists, so each flag is also held
      // against its parent's, the rule every switch must leave standing.
      const engine::Transform* up = o->transform()->parent();
      if (o->activeInHierarchy() != (o->activeSelf() && (!up || up->object()->activeInHierarchy())))
        ADD_FAILURE() << when << ": " << o->name << " is " << (o->activeInHierarchy() ? "on" : "off")
                      << " against its own and its parent's flags";
      for (const engine::Component* c : o->components())
        if (!dynamic_cast<const Hooked*>(c)) line += c->isActiveAndEnabled() ? "e" : "d";
    }
    Trace().push_back(line);
  }

  std::mt19937 rng_;
  bool hooked_;
  int nextName_ = 0;
  std::vector<engine::Ref<Object>> objects_;
  std::vector<engine::Ref<Object>> templates_;
  std::vector<engine::Ref<Object>> templateParts_;
};

std::vector<std::string> RunScript(uint32_t seed, bool hookEverything) {
  testsupport::TempDir dir;
  engine::EngineConfig config;
  config.persistentFolder = dir.path() / "persistent";
  config.contentRoot = dir.path() / "content";
  config.workerCount = 1;
  Trace().clear();
  {
    engine::Engine engine(config);
    Script(seed, hookEverything).Run();
  }
  return std::exchange(Trace(), {});
}

TEST(ActivityWalk, QuietSwitchesMatchTheListWalkOverRandomTrees) {
  for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
    const std::vector<std::string> quiet = RunScript(seed, false);
    const std::vector<std::string> listed = RunScript(seed, true);
    size_t i = 0;
    while (i < quiet.size() && i < listed.size() && quiet[i] == listed[i]) ++i;
    if (i == quiet.size() && i == listed.size()) continue;
    std::string context;
    for (size_t k = i >= 6 ? i - 6 : 0; k < i; ++k) context += "  " + quiet[k] + "\n";
    ADD_FAILURE() << "seed " << seed << ": the runs part at line " << i << " of " << quiet.size() << "/"
                  << listed.size() << "\nbefore:\n"
                  << context << "quiet:  " << (i < quiet.size() ? quiet[i] : "(end)")
                  << "\nlisted: " << (i < listed.size() ? listed[i] : "(end)");
  }
}

// Notes its switch callbacks under its own tag and runs the case's action at one of them.
class Tagged : public engine::Component {
 public:
  static inline std::string nextTag;
  std::string tag = nextTag;
  std::map<std::string, std::function<void()>> on;

 protected:
  void Awake() override { Run("Awake"); }
  void OnEnable() override { Run("OnEnable"); }
  void OnDisable() override { Run("OnDisable"); }
  void OnDestroy() override { Run("OnDestroy"); }

 private:
  void Run(const char* what) {
    Trace().push_back(tag + "." + what);
    if (auto it = on.find(what); it != on.end()) std::exchange(it->second, nullptr)();
  }
};
ENGINE_COMPONENT(Tagged, engine::Component, "ActivityWalk")

class ActivityBatch : public testsupport::EngineFixture {};

// A switch goes through the components each object held when the switch
// reached it, whatever its callbacks add or destroy on that same object.
TEST_F(ActivityBatch, CallbacksChangingTheirOwnObjectsComponentsLeaveTheRestOfTheSwitchAsItWas) {
  struct Case {
    const char* name;
    bool on;          // the object is switched on (first time) or off (after a step)
    const char* who;  // whose callback acts
    const char* when;
    const char* action;  // "destroy a" or "add d"
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"an Awake destroys an earlier component",
       true,
       "b",
       "Awake",
       "destroy a",
       {"a.Awake", "b.Awake", "a.OnDestroy", "c.Awake", "b.OnEnable", "c.OnEnable"}},
      {"an OnEnable destroys an earlier component",
       true,
       "b",
       "OnEnable",
       "destroy a",
       {"a.Awake", "b.Awake", "c.Awake", "a.OnEnable", "b.OnEnable", "a.OnDisable", "a.OnDestroy", "c.OnEnable"}},
      {"an OnDisable destroys an earlier component",
       false,
       "b",
       "OnDisable",
       "destroy a",
       {"a.OnDisable", "b.OnDisable", "a.OnDestroy", "c.OnDisable"}},
      {"an Awake adds a component",
       true,
       "a",
       "Awake",
       "add d",
       {"a.Awake", "d.Awake", "d.OnEnable", "b.Awake", "c.Awake", "a.OnEnable", "b.OnEnable", "c.OnEnable"}},
  };
  for (const Case& c : cases) {
    Object* o = Object::Create(c.name);
    o->SetActive(false);
    std::map<std::string, Tagged*> parts;
    for (const char* tag : {"a", "b", "c"}) {
      Tagged::nextTag = tag;
      parts[tag] = o->AddComponent<Tagged>();
    }
    if (!c.on) {
      o->SetActive(true);
      engine.Step();
    }
    Trace().clear();
    const std::string action = c.action;
    parts[c.who]->on[c.when] = [o, action, a = parts["a"]] {
      if (action == "destroy a") {
        engine::DestroyImmediate(a);
      } else {
        Tagged::nextTag = "d";
        o->AddComponent<Tagged>();
      }
    };
    o->SetActive(c.on);
    EXPECT_THAT(Trace(), ::testing::ElementsAreArray(c.seen)) << c.name;
    engine::DestroyImmediate(o);
    Trace().clear();
  }
}

// A switched object keeps the objects it reached for its next switch; every
// change below between two switches must show in the second: its order, its
// members, their flags. The second switch is held against the pre-order of
// the objects whose own flags and ancestors' are on, worked out here.
TEST_F(ActivityBatch, AKeptSwitchListFollowsEveryChangeBelowIt) {
  using Nodes = std::map<std::string, Object*>;
  struct Case {
    const char* name;
    std::function<void(Nodes&)> change;
  };
  const Case cases[] = {
      {"nothing changed", [](Nodes&) {}},
      {"children reordered", [](Nodes& n) { n["b"]->transform()->SetSiblingIndex(0); }},
      {"a grandchild reordered", [](Nodes& n) { n["a2"]->transform()->SetAsFirstSibling(); }},
      {"a child switched off", [](Nodes& n) { n["a"]->SetActive(false); }},
      {"a grandchild switched on", [](Nodes& n) { n["b1"]->SetActive(true); }},
      {"a child moved out", [](Nodes& n) { n["a"]->transform()->SetParent(nullptr, false); }},
      {"a grandchild moved under another child",
       [](Nodes& n) { n["a1"]->transform()->SetParent(n["b"]->transform(), false); }},
      {"a child added",
       [](Nodes& n) {
         Tagged::nextTag = "d";
         Object::Create("d", n["root"]->transform())->AddComponent<Tagged>();
       }},
      {"a child destroyed", [](Nodes& n) { engine::DestroyImmediate(n["b"]); }},
      {"a clone put below",
       [](Nodes& n) {
         Object* copy = engine::Instantiate(n["a"], n["b"]->transform());
         for (Tagged* t : copy->GetComponentsInChildren<Tagged>(true)) t->tag += "'";
       }},
  };
  for (const Case& c : cases) {
    Nodes n;
    const auto make = [&n](const char* name, const char* under, bool on) {
      Object* o = Object::Create(name, under ? n[under]->transform() : nullptr);
      Tagged::nextTag = name;
      o->AddComponent<Tagged>();
      o->SetActive(on);
      n[name] = o;
    };
    make("root", nullptr, true);
    make("a", "root", true);
    make("a1", "a", true);
    make("a2", "a", true);
    make("b", "root", true);
    make("b1", "b", false);
    make("c", "root", true);
    // Enough reached objects that the switch keeps its list.
    for (const char* leaf : {"c1", "c2", "c3"}) make(leaf, "c", true);
    for (int round = 0; round < 2; ++round) {
      n["root"]->SetActive(false);
      n["root"]->SetActive(true);
    }
    const engine::Ref<Object> moved = n["a"];  // the one a case may leave outside the root
    c.change(n);
    std::vector<std::string> expected;
    const std::function<void(const Object&)> reach = [&](const Object& o) {
      if (!o.activeSelf()) return;
      for (const Tagged* t : o.GetComponents<Tagged>()) expected.push_back(t->tag + ".OnEnable");
      for (size_t i = 0; i < o.transform()->childCount(); ++i) reach(*o.transform()->GetChild(i)->object());
    };
    reach(*n["root"]);
    n["root"]->SetActive(false);
    Trace().clear();
    n["root"]->SetActive(true);
    std::vector<std::string> enabled;
    for (const std::string& line : Trace())
      if (line.ends_with(".OnEnable")) enabled.push_back(line);
    EXPECT_THAT(enabled, ::testing::ElementsAreArray(expected)) << c.name;
    for (const Tagged* t : n["root"]->GetComponentsInChildren<Tagged>(true)) {
      const engine::Transform* up = t->transform()->parent();
      EXPECT_EQ(t->object()->activeInHierarchy(),
                t->object()->activeSelf() && (!up || up->object()->activeInHierarchy()))
          << c.name << ": " << t->tag;
    }
    engine::DestroyImmediate(n["root"]);
    if (Object* a = moved.Resolve()) engine::DestroyImmediate(a);
    Trace().clear();
  }
}

engine::Routine CountFrames(int* frames) {
  for (;;) {
    ++*frames;
    co_await engine::NextFrame();
  }
}

// A model's bones (objects holding a plain transform and nothing else, down
// to the leaves) are left out of the walk when the model switches. Whatever
// changes around them, every answer about them must be the one a walk of
// every object would give: their activity, their transforms' eligibility, the
// finds by name and by type, the collection of children, and a component or a
// routine given to a bone later.
TEST_F(ActivityBatch, BonesLeftOutOfTheWalkAnswerAsIfWalked) {
  using Nodes = std::map<std::string, Object*>;
  struct Case {
    const char* name;
    std::function<void(Nodes&)> change;
  };
  const auto add = [](Object* o) {
    Tagged::nextTag = o->name;
    o->AddComponent<Tagged>();
  };
  const Case cases[] = {
      {"the model switched off", [](Nodes& n) { n["model"]->SetActive(false); }},
      {"the model switched off, on and off from its kept list",
       [](Nodes& n) {
         for (bool on : {false, true, false, true, false}) n["model"]->SetActive(on);
       }},
      {"a bone given a component while the model is off, then the model on",
       [&](Nodes& n) {
         n["model"]->SetActive(false);
         add(n["b1"]);
         n["model"]->SetActive(true);
       }},
      {"the deepest bone given a component while the model is off",
       [&](Nodes& n) {
         n["model"]->SetActive(false);
         add(n["b2"]);
       }},
      {"a bone's only component destroyed, then the model off",
       [&](Nodes& n) {
         add(n["b1"]);
         n["model"]->SetActive(false);
         n["model"]->SetActive(true);
         engine::DestroyImmediate(n["b1"]->GetComponent<Tagged>());
         n["model"]->SetActive(false);
       }},
      {"a bone switched off", [](Nodes& n) { n["b1"]->SetActive(false); }},
      {"a bone that kept a list left with transforms alone, then given a component below",
       [&](Nodes& n) {
         add(n["b1"]);
         for (bool on : {false, true, false, true}) n["b0"]->SetActive(on);
         engine::DestroyImmediate(n["b1"]->GetComponent<Tagged>());
         add(n["b2"]);
         n["b0"]->SetActive(false);
       }},
      {"a bone switched off inside the switched-off model, then the model on",
       [](Nodes& n) {
         n["model"]->SetActive(false);
         n["b1"]->SetActive(false);
         n["model"]->SetActive(true);
       }},
      {"a bone switched on again while the model is off",
       [](Nodes& n) {
         n["b1"]->SetActive(false);
         n["model"]->SetActive(false);
         n["b1"]->SetActive(true);
       }},
      {"bones moved under an inactive object",
       [](Nodes& n) { n["b1"]->transform()->SetParent(n["shelf"]->transform(), false); }},
      {"a bone moved out to the scene while the model is off",
       [](Nodes& n) {
         n["model"]->SetActive(false);
         n["b1"]->transform()->SetParent(nullptr, false);
       }},
      {"an inactive holder with a component moved under a bone",
       [](Nodes& n) { n["holder"]->transform()->SetParent(n["b2"]->transform(), false); }},
      {"a bone destroyed", [](Nodes& n) { engine::DestroyImmediate(n["b1"]); }},
      {"the model cloned under the root, then switched off",
       [](Nodes& n) {
         Object* copy = engine::Instantiate(n["model"], n["root"]->transform());
         for (engine::Transform* t : copy->GetComponentsInChildren<engine::Transform>(true)) t->object()->name += "'";
         n["model"]->SetActive(false);
       }},
  };
  for (const Case& c : cases) {
    Nodes n;
    const auto make = [&n](const char* name, const char* under) {
      n[name] = Object::Create(name, under ? n[under]->transform() : nullptr);
      return n[name];
    };
    add(make("root", nullptr));
    add(make("model", "root"));
    make("b0", "model");
    make("b1", "b0");
    make("b2", "b1");
    make("leaf", "model");
    make("shelf", nullptr)->SetActive(false);
    add(make("holder", nullptr));
    n["holder"]->SetActive(false);
    // Every object a case can leave at the top of the scene, for the clean-up.
    const std::vector<engine::Ref<Object>> tops = {n["root"], n["shelf"], n["holder"], n["b1"]};
    // Switched twice so that the model keeps its list before the change.
    for (bool on : {false, true, false, true}) n["model"]->SetActive(on);
    (void)engine::FindAllCached<engine::Transform>();
    c.change(n);

    // The answers a walk of every object gives: its own flag and every ancestor's.
    const auto reference = [](const Object* o) {
      for (; o; o = o->transform()->parent() ? o->transform()->parent()->object() : nullptr)
        if (!o->activeSelf()) return false;
      return true;
    };
    std::set<const Object*> activeNodes;
    std::vector<std::string> activeUnderRoot;
    const std::function<void(const Object&)> preorder = [&](const Object& o) {
      if (!o.activeSelf()) return;
      activeUnderRoot.push_back(o.name);
      for (size_t i = 0; i < o.transform()->childCount(); ++i) preorder(*o.transform()->GetChild(i)->object());
    };
    preorder(*n["root"]);
    std::vector<const Object*> all;
    for (engine::Transform* t : engine::FindAllCached<engine::Transform>()) activeNodes.insert(t->object());
    for (const engine::Object* top : {n["root"], n["shelf"], n["holder"]}) {
      if (!top) continue;
      for (const engine::Transform* t : top->GetComponentsInChildren<engine::Transform>(true))
        all.push_back(t->object());
    }
    if (Object* out = engine::World::Require().Find("b1"); out && !out->transform()->parent()) all.push_back(out);
    for (const Object* o : all) {
      const bool on = reference(o);
      EXPECT_EQ(o->activeInHierarchy(), on) << c.name << ": " << o->name;
      EXPECT_EQ(o->transform()->isActiveAndEnabled(), on) << c.name << ": " << o->name << "'s transform";
      for (const Tagged* t : o->GetComponents<Tagged>())
        EXPECT_EQ(t->isActiveAndEnabled(), on) << c.name << ": " << o->name << "'s component";
      EXPECT_EQ(activeNodes.count(o) == 1, on) << c.name << ": " << o->name << " among the transforms found";
      EXPECT_EQ(engine::World::Require().Find(o->name) == o, on) << c.name << ": " << o->name << " found by name";
    }
    std::vector<std::string> collected;
    for (const engine::Transform* t : n["root"]->GetComponentsInChildren<engine::Transform>(false))
      collected.push_back(t->object()->name);
    EXPECT_EQ(collected, activeUnderRoot) << c.name;
    for (const engine::Ref<Object>& top : tops)
      if (Object* o = top.Resolve(); o && !o->transform()->parent()) engine::DestroyImmediate(o);
    Trace().clear();
  }
}

// A routine started on a bone's transform stops when the model switches off,
// as every routine of a switched-off object does: such a bone is walked.
TEST_F(ActivityBatch, ARoutineOnABoneStopsWhenItsModelSwitchesOff) {
  Object* model = Object::Create("model");
  Object* bone = Object::Create("bone", model->transform());
  Object::Create("tip", bone->transform());
  int frames = 0;
  bone->transform()->StartCoroutine(CountFrames(&frames));
  engine.Step();
  engine.Step();
  const int running = frames;
  EXPECT_GT(running, 0);
  model->SetActive(false);
  EXPECT_FALSE(bone->transform()->isActiveAndEnabled());
  engine.Step();
  engine.Step();
  EXPECT_EQ(frames, running);
  engine::DestroyImmediate(model);
}

}  // namespace activitywalk
