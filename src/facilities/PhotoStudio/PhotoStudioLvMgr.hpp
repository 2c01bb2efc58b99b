#pragma once

#include <array>
#include <vector>

#include "framework/Singleton/Singleton.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class PhotoStudio;
class PhotoStudio_PropertyBase;

// The studio's looks: the model under child 0 (its children are the
// decorations, one more every ten levels), the seat markers under child 1
// with the three chairs of each seat (by level).
class PhotoStudioLvCol : public RoomLevelBase {
 public:
  using Chairs = std::array<engine::Ref<engine::Object>, 3>;

  SaveRef<Tovik::PhotoStudioSave> PhotoStudioSave;
  const Tovik::PhotoStudio_PropertyBase* PhotoStudioBasic_Proper = nullptr;
  engine::Ref<Tovik::PhotoStudio> PhotoStudio;
  std::vector<Chairs> sitList;

  void OnInit(int index) override;
  void UpdateRoom() override { ShowLvModel(); }
  void UnlockSit() override;
  void ShowLvModel();

  // The chair (0-2) every seat shows at this level.
  static int ChairFor(int roomLevel);
  // Decoration j is shown from level 10 j.
  static bool DecorationShown(int j, int roomLevel) { return roomLevel >= 10 * j; }

 private:
  void Build();
};
ENGINE_COMPONENT_DECL(PhotoStudioLvCol)

// The studio's level view (child 0) and its save.
class PhotoStudioLvMgr : public Singleton<PhotoStudioLvMgr> {
 public:
  engine::Ref<PhotoStudioLvCol> allRoom;
  SaveRef<Tovik::PhotoStudioSave> photoStudioSave;

  void OnInit();
  PhotoStudioLvCol* View() const { return allRoom.Resolve(); }
};
ENGINE_COMPONENT_DECL(PhotoStudioLvMgr)
SINGLETON_DECL(PhotoStudioLvMgr)

}  // namespace Tovik
