// Which components the Update pass visits, in which order, when the set
// changes between frames and during the pass, over lists longer than one
// word of the pass's marks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "support/EngineFixture.hpp"

namespace passtest {

inline std::vector<std::string>& Visits() {
  static std::vector<std::string> names;
  return names;
}

// Notes its object's name at each Update and may take itself out of the pass.
class Sleeper : public engine::Component {
 public:
  std::function<void(Sleeper&)> onUpdate;
  void Sleep(bool asleep) { SetUpdateAsleep(asleep); }

 protected:
  void Update() override {
    Visits().push_back(object()->name);
    if (onUpdate) {
      auto action = onUpdate;  // the action may replace itself
      action(*this);
    }
  }
};
ENGINE_COMPONENT(Sleeper, engine::Component, "Test")

}  // namespace passtest

namespace {

using engine::Object;
using passtest::Sleeper;
using passtest::Visits;

constexpr int kCount = 150;  // three words of marks

class UpdatePass : public testsupport::EngineFixture {
 protected:
  UpdatePass() { Visits().clear(); }
  ~UpdatePass() override { Visits().clear(); }

  void Build(int count = kCount) {
    for (int i = 0; i < count; ++i) {
      Object* o = Object::Create("S" + std::to_string(i));
      sleepers.push_back(o->AddComponent<Sleeper>());
    }
    engine.Step();  // every Start done and one Update each
    Visits().clear();
  }
  std::vector<std::string> Frame() {
    Visits().clear();
    engine.Step();
    return std::exchange(Visits(), {});
  }
  // The names of the sleepers with these indexes, in index order.
  static std::vector<std::string> Names(const std::vector<int>& indexes) {
    std::vector<std::string> out;
    for (int i : indexes) out.push_back("S" + std::to_string(i));
    return out;
  }
  static std::vector<int> Except(const std::function<bool(int)>& left) {
    std::vector<int> out;
    for (int i = 0; i < kCount; ++i)
      if (!left(i)) out.push_back(i);
    return out;
  }

  std::vector<Sleeper*> sleepers;
};

TEST_F(UpdatePass, ChangesBetweenFramesLeaveOutExactlyTheComponentsWithoutWork) {
  struct Case {
    const char* name;
    std::function<void(Sleeper&, int)> change;  // applied to every sleeper before the frame
    std::function<bool(int)> left;              // who sits out the frame
    std::function<void(Sleeper&, int)> undo;    // after which everyone is visited again
  };
  const Case cases[] = {
      {"every third disabled",
       [](Sleeper& s, int i) {
         if (i % 3 == 0) s.SetEnabled(false);
       },
       [](int i) { return i % 3 == 0; }, [](Sleeper& s, int) { s.SetEnabled(true); }},
      {"every fifth asleep",
       [](Sleeper& s, int i) {
         if (i % 5 == 1) s.Sleep(true);
       },
       [](int i) { return i % 5 == 1; }, [](Sleeper& s, int) { s.Sleep(false); }},
      {"a run across a word's end inactive",
       [](Sleeper& s, int i) {
         if (i >= 60 && i < 70) s.object()->SetActive(false);
       },
       [](int i) { return i >= 60 && i < 70; }, [](Sleeper& s, int) { s.object()->SetActive(true); }},
      {"asleep, then disabled, then enabled while still asleep",
       [](Sleeper& s, int i) {
         if (i % 4 != 2) return;
         s.Sleep(true);
         s.SetEnabled(false);
         s.SetEnabled(true);
       },
       [](int i) { return i % 4 == 2; }, [](Sleeper& s, int) { s.Sleep(false); }},
      {"disabled, then woken while disabled",
       [](Sleeper& s, int i) {
         if (i % 7 != 0) return;
         s.Sleep(true);
         s.SetEnabled(false);
         s.Sleep(false);
       },
       [](int i) { return i % 7 == 0; }, [](Sleeper& s, int) { s.SetEnabled(true); }},
      {"the last of every word asleep",
       [](Sleeper& s, int i) {
         if (i % 64 == 63) s.Sleep(true);
       },
       [](int i) { return i % 64 == 63; }, [](Sleeper& s, int) { s.Sleep(false); }},
  };
  Build();
  const std::vector<std::string> everyone = Names(Except([](int) { return false; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < kCount; ++i) c.change(*sleepers[i], i);
    EXPECT_EQ(Frame(), Names(Except(c.left)));
    EXPECT_EQ(Frame(), Names(Except(c.left))) << "the set stands until changed";
    for (int i = 0; i < kCount; ++i) c.undo(*sleepers[i], i);
    EXPECT_EQ(Frame(), everyone);
  }
}

TEST_F(UpdatePass, DestroyedEntriesLeaveAndTheRestKeepTheirOrderAndMarks) {
  Build();
  for (int i = 0; i < kCount; ++i) {
    if (i % 6 == 0) engine::Destroy(sleepers[i]->object());
    if (i % 6 == 1) sleepers[i]->Sleep(true);
  }
  auto left = [](int i) { return i % 6 == 0 || i % 6 == 1; };
  EXPECT_EQ(Frame(), Names(Except([](int i) { return i % 6 == 1; }))) << "a destroy waits for the frame's end";
  // The entries have moved up to close the gaps: each keeps its own mark.
  EXPECT_EQ(Frame(), Names(Except(left)));
  for (int i = 0; i < kCount; ++i)
    if (i % 6 == 1) sleepers[i]->Sleep(false);
  sleepers[149]->Sleep(true);
  Object::Create("New")->AddComponent<Sleeper>();
  std::vector<std::string> expected = Names(Except([](int i) { return i % 6 == 0 || i == 149; }));
  expected.push_back("New");
  EXPECT_EQ(Frame(), expected);
}

// A component's Update changing others: those after it in creation order see
// the change in this pass, those before it from the next frame.
TEST_F(UpdatePass, ChangesDuringThePassActOnTheEntriesNotYetVisited) {
  Build();
  sleepers[10]->Sleep(true);
  sleepers[130]->Sleep(true);
  sleepers[140]->SetEnabled(false);
  sleepers[70]->onUpdate = [this](Sleeper& self) {
    sleepers[100]->SetEnabled(false);
    sleepers[120]->Sleep(true);
    sleepers[130]->Sleep(false);      // woken ahead of its turn: visited now
    sleepers[10]->Sleep(false);       // its turn is past: next frame
    sleepers[140]->SetEnabled(true);  // eligible again this frame: sits it out
    engine::DestroyImmediate(sleepers[145]->object());
    sleepers[71]->Sleep(true);  // the very next entry
    Object::Create("New")->AddComponent<Sleeper>();
    self.onUpdate = nullptr;
  };
  EXPECT_EQ(Frame(),
            Names(Except([](int i) { return i == 10 || i == 71 || i == 100 || i == 120 || i == 140 || i == 145; })));
  std::vector<std::string> next = Names(Except([](int i) { return i == 71 || i == 100 || i == 120 || i == 145; }));
  next.push_back("New");
  EXPECT_EQ(Frame(), next);
}

TEST_F(UpdatePass, AComponentPutToSleepInItsOwnUpdateIsNotVisitedUntilWoken) {
  Build(3);
  sleepers[1]->onUpdate = [](Sleeper& self) { self.Sleep(true); };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"S0", "S1", "S2"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"S0", "S2"}));
  sleepers[1]->onUpdate = nullptr;
  sleepers[1]->Sleep(false);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"S0", "S1", "S2"}));
}

}  // namespace
