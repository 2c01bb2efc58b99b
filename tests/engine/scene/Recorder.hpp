#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"
#include "support/EngineFixture.hpp"

namespace scenetest {

// What every Recorder wrote, as "<object>.<callback>".
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

inline std::vector<std::string> TakeJournal() { return std::exchange(Journal(), {}); }

// Writes each callback to the journal, then runs the test's action for it, if any.
class Recorder : public engine::Component {
 public:
  std::map<std::string, std::function<void(Recorder&)>> on;
  // Fixed steps depend on the frame count, so they are journalled only when a test asks.
  bool noteFixed = false;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (noteFixed) Note("FixedUpdate");
    if (auto it = on.find("FixedUpdate"); it != on.end() && !noteFixed) it->second(*this);
  }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool focus) override {
    Note(focus ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)");
  }
  void OnApplicationPause(bool paused) override {
    Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
  }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const std::string& callback) {
    Journal().push_back(object()->name + "." + callback);
    if (auto it = on.find(callback); it != on.end()) {
      auto action = it->second;  // the action may replace itself
      action(*this);
    }
  }
};
ENGINE_COMPONENT(Recorder, engine::Component, "Test")

// Clears the journal around each test and offers small tree builders.
class SceneFixture : public testsupport::EngineFixture {
 protected:
  SceneFixture() { Journal().clear(); }
  ~SceneFixture() override { Journal().clear(); }

  static engine::Object* Node(const std::string& name, engine::Object* parent = nullptr, bool recorder = true) {
    engine::Object* o = engine::Object::Create(name, parent ? parent->transform() : nullptr);
    if (recorder) o->AddComponent<Recorder>();
    return o;
  }
  static Recorder* Rec(engine::Object* o) { return o->GetComponent<Recorder>(); }
  // Journal lines with the given callback suffix only (".Update"), in order.
  static std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(l);
    return out;
  }
  // Journal lines without the per-frame callbacks (Start, Update, LateUpdate).
  static std::vector<std::string> WithoutFrame(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      const std::string cb = l.substr(l.rfind('.') + 1);
      if (cb != "Start" && cb != "Update" && cb != "LateUpdate") out.push_back(l);
    }
    return out;
  }
};

}  // namespace scenetest
