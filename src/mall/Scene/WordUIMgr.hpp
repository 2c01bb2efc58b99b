#pragma once

#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"

#include "engine/media/Audio.hpp"
#include "engine/scene/Object.hpp"

namespace Tovik {

// The chapter's world-space canvas: bubbles, money pop-ups and the car-park
// labels are placed under its object.
class WordUIMgr : public Singleton<WordUIMgr> {};
ENGINE_COMPONENT_DECL(WordUIMgr)
SINGLETON_DECL(WordUIMgr)

// The shop rooms with a money sound source, by room position.
enum class RoomId : int32_t {
  shopRoom1 = 0,
  shopRoom2 = 1,
  shopRoom3 = 2,
  shopRoom4 = 3,
  shopRoom5 = 4,
  shopRoom6 = 5,
  shopRoom7 = 6,
  shopRoom8 = 7,
};

// Plays the money sound at the shop room that earned it.
class MusicSup : public Singleton<MusicSup> {
 public:
  std::vector<engine::Ref<engine::AudioSource>> SceneASList;

  // "money" on the room's listed source; nothing for a room without one.
  void Play3DEffect(RoomId roomid);

  FIELDS(MusicSup, field("SceneASList", &MusicSup::SceneASList))
};
ENGINE_COMPONENT_DECL(MusicSup)
SINGLETON_DECL(MusicSup)

struct CustomerFlowSave;

// The scene marker that lights while the player can afford the next
// customer-flow level.
class SpeedUpUI : public Singleton<SpeedUpUI> {
 public:
  engine::Ref<engine::Object> ui_obj;
  bool canUp = false;

  void OnInit();
  // The once-a-second affordability check.
  void Check();

  FIELDS(SpeedUpUI, field("ui_obj", &SpeedUpUI::ui_obj))

 protected:
  void Update() override;

 private:
  bool hasFlow_ = false;
};
ENGINE_COMPONENT_DECL(SpeedUpUI)
SINGLETON_DECL(SpeedUpUI)

}  // namespace Tovik
