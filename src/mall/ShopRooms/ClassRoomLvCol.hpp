#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Fields.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "tables/gen/ClassRoomBasic.hpp"

namespace Tovik {

class ClassRoom;

// The lamp of one seat of the first chapter's ninth shop, lit while a
// customer is served there.
class SitEvent : public engine::Component {
 public:
  engine::Ref<engine::Object> deng;
  int index = 0;

  void OnInit_classRoom4(int _index) { index = _index; }
  void OpenLight_classRoom4();
  void CloseLight_classRoom4();

  FIELDS(SitEvent, field("deng", &SitEvent::deng))
};
ENGINE_COMPONENT_DECL(SitEvent)

// A shop room's look: builds its seat furniture once per scene, shows the
// unlocked seats, the model stage by stage every ten levels and the seat
// pieces of the room's change levels.
class ClassRoomLvCol : public RoomLevelBase {
 public:
  SaveRef<ClassRoomSave> shopRoomSave;
  // Set when the furniture is built.
  std::optional<ClassRoomBasic_PropertyBase> ShopRoomBasic_Proper;
  engine::Ref<ClassRoom> shopRoom;
  std::vector<std::vector<engine::Ref<engine::Object>>> ReceptionLv;
  std::vector<std::vector<engine::Ref<engine::Object>>> ReceptionLv2;
  int level = 0;
  std::vector<engine::Ref<SitEvent>> room8_sitEvent;

  void OnInit(int index) override;
  void UpdateRoom() override;
  void UnlockSit() override;
  // The saved worker level: 1 on hiring, one more on each upgrade.
  void UnlockWorker();
  void UpWorker();
  void ShowSit();
  void ShowLvModel();

 private:
  void BuildFurniture(int chapter);
  void CollectStages(int chapter);
  int RoomLevel() const { return shopRoomSave ? shopRoomSave->roomLevel : 0; }
  // The furniture change levels (entries 1 and 2); a missing one is never reached.
  int ChangeLevel(size_t entry) const;
};
ENGINE_COMPONENT_DECL(ClassRoomLvCol)

}  // namespace Tovik
