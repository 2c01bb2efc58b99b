#pragma once

#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Object;
}

namespace Tovik {

class MonsterEventItem;

// One spawn point of the monsters, local to the manager's object.
struct EventMonsterPos {
  engine::Vec3 pos;
  bool isCan = true;
};

// The chapter's six monster events: each monster is armed with a power,
// waits out its countdown and then stands on a free spawn point while the
// player owns its card; a beaten monster goes shopping and its partner
// (1-2, 3-4, 5-6) is armed in its place. The state is the chapter's save
// list; the holders are loaded once per scene and only shown, hidden and
// moved afterwards. A scene singleton of the chapter scene.
class SceneEventMgr : public Singleton<SceneEventMgr> {
 public:
  static constexpr int kEventCount = 6;
  // A monster whose card is missing tries again this many seconds later.
  static constexpr float kRetryTime = 30.0f;

  std::vector<EventMonsterPos> monsterCreatePos_1;
  // The holders by monster id - 1, and their event components in the same order.
  std::vector<engine::Ref<engine::Object>> Monster;
  std::vector<engine::Ref<MonsterEventItem>> MonsterIDList;
  SaveList<SaveRef<SceneMonsterEvent>> eventSave;
  // True until OnStart ran: the events do not run.
  bool isPause = true;
  // The rotating visit position of the per-frame step.
  int index = 0;
  std::vector<int> randIndex;

  // Starts the events once the chapter has unlocked them (chapter scene
  // start-up, a new shop room).
  void OnStart();
  // Monster deathID (1..6) was beaten in its panel.
  void EventOver(int deathID);
  // Arms the partner of an event that is over; its list position, or 0.
  int ComputeEventID(SceneMonsterEvent& event);
  // Every present monster's head marker and label by the player's power now.
  void CheckCombatPower();
  // Before a chapter change.
  void ChangeScene();

  // Places the event's monster on a free spawn point; false when it could not.
  bool CreateSceneEvent(SceneMonsterEvent& event);
  // The six spawn points, the same in both chapters.
  static std::vector<EventMonsterPos> SpawnPoints();

  // One frame of dt seconds (what the per-frame step runs).
  void Step(float dt);

 protected:
  void Update() override;

 private:
  // Loads the holders and the chapter's monster models.
  void Init();
  // The event of monster id - 1 in the list, or null.
  SceneMonsterEvent* EventAt(int listIndex) const;
  MonsterEventItem* ItemAt(int listIndex) const;
  engine::Object* HolderAt(int listIndex) const;
  // Shows the weakest hidden event (first on ties), waiting its countdown.
  bool ArmWeakestHidden();
};
ENGINE_COMPONENT_DECL(SceneEventMgr)
SINGLETON_DECL(SceneEventMgr)

}  // namespace Tovik
