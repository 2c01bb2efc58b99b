#pragma once

#include <vector>

#include "framework/Singleton/Singleton.hpp"
#include "framework/Singleton/WorldRef.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class ClassRoomLvCol;

// The level views of the chapter's shop rooms, one child each in room order.
// While it lives its count bounds which shop rooms can be built.
class ClassRoomLvMgr : public Singleton<ClassRoomLvMgr> {
 public:
  std::vector<engine::Ref<ClassRoomLvCol>> allRoom;
  SaveList<SaveRef<ClassRoomSave>> shopRoomSave;

  void OnInit();
  // Null for an index past the views.
  ClassRoomLvCol* View(int index) const;
  // The view of a shop room when the scene has its manager (none is made).
  static ClassRoomLvCol* ViewOf(int index);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline WorldRef<ClassRoomLvMgr> live_;
};
ENGINE_COMPONENT_DECL(ClassRoomLvMgr)
SINGLETON_DECL(ClassRoomLvMgr)

}  // namespace Tovik
