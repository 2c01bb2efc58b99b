#pragma once

#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/hud/FruitItem.hpp"

namespace engine {
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace Tovik {

class ComButton;

class TechtreePanelData : public UIDataBase {};

// The chapter's technology nodes, one FruitItem per TechTreeFruit row, in a
// chain: a node unlocks once the one before it has a level.
class TechtreePanel : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Text> FruitLabel_Text;
  engine::Ref<engine::Text> Fruit_Text;
  engine::Ref<engine::Button> Close_btn;
  engine::Ref<engine::Transform> Content_trans;
  engine::Ref<FruitItem> item;  // the template, also the first node
  engine::Ref<engine::ParticleSystem> unlockEff;
  engine::Ref<engine::ParticleSystem> levelUpEff;
  engine::Ref<engine::ParticleSystem> levelBarEff;
  std::vector<engine::Ref<FruitItem>> fruitItemList;
  SaveRef<TechSkillSave> techSkillSave;

  // The balance and every node; makes the nodes on the first call.
  void InitFruit();
  // The first node's button, which the tutorial presses.
  ComButton* Guide_GetUI();

  FIELDS(TechtreePanel, field("Title_Text", &TechtreePanel::Title_Text),
         field("FruitLabel_Text", &TechtreePanel::FruitLabel_Text), field("Fruit_Text", &TechtreePanel::Fruit_Text),
         field("Close_btn", &TechtreePanel::Close_btn), field("Content_trans", &TechtreePanel::Content_trans),
         field("item", &TechtreePanel::item), field("unlockEff", &TechtreePanel::unlockEff),
         field("levelUpEff", &TechtreePanel::levelUpEff), field("levelBarEff", &TechtreePanel::levelBarEff))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(TechtreePanel)

}  // namespace Tovik
