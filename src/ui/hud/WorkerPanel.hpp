#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/hud/WorkerItem.hpp"

namespace engine {
class Text;
}

namespace Tovik {

// The workers tab of the collection book: one card per shop-room row of the
// chapter, hiring and raising workers as the shop-room window does, with
// less around it (no room skill, card, avatar, analytics or camera); the
// room skills of a level reached here fill in at the next chapter load.
class WorkerPanel : public engine::Component {
 public:
  engine::Ref<WorkerItem> item;  // the template, also the first card
  engine::Ref<engine::Text> title_Text;
  std::vector<engine::Ref<WorkerItem>> itemList;
  SaveList<SaveRef<ClassRoomSave>> shopRoomSave;

  void OnShow();
  void Init();
  void RefreshItem();

  FIELDS(WorkerPanel, field("item", &WorkerPanel::item), field("title_Text", &WorkerPanel::title_Text))
};
ENGINE_COMPONENT_DECL(WorkerPanel)

}  // namespace Tovik
