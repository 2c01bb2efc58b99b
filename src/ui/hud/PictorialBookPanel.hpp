#pragma once

#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/hud/CarInfor.hpp"
#include "ui/hud/Car_Tab.hpp"
#include "ui/hud/WorkerPanel.hpp"

namespace engine {
class Object;
class Text;
class Transform;
}  // namespace engine

namespace Tovik {

class PictorialBookPanelData : public UIDataBase {};

// The collection book: the cards won and those still missing, with the
// total power and the fashion fruit, a detail of one owned card, and on its
// second tab the worker list, which shows first.
class PictorialBookPanel : public UIBase {
 public:
  engine::Ref<engine::Button> CardTab_btn;
  engine::Ref<engine::Text> CardTab_Text;
  engine::Ref<engine::Button> WorkerTab_btn;
  engine::Ref<engine::Text> WorkerTab_Text;
  engine::Ref<engine::Text> PowerLabel_Text;
  engine::Ref<engine::Text> Power_Text;
  engine::Ref<engine::Text> FruitLabel_Text;
  engine::Ref<engine::Text> Fruit_Text;
  engine::Ref<engine::Button> Close_btn;
  engine::Ref<engine::Object> Card_obj;  // the card group
  engine::Ref<engine::Transform> Content_trans;
  engine::Ref<Car_Tab> tab;  // the template, also the first tab
  engine::Ref<CarInfor> carInfor;
  engine::Ref<WorkerPanel> workerPanel;

  SaveDict<int32_t, SaveRef<CardData>> carDataSave;
  std::vector<engine::Ref<Car_Tab>> Car_List;

  void ShowCardTab();
  void ShowWorkerTab();
  // The power, the fruit and the tabs: owned cards first, then the rest.
  void InitCardList();
  void ClickCard(SaveRef<CardData> card);
  void NextCarMegs(const SaveRef<CardData>& card);
  void LastCarMegs(const SaveRef<CardData>& card);

  FIELDS(PictorialBookPanel, field("CardTab_btn", &PictorialBookPanel::CardTab_btn),
         field("CardTab_Text", &PictorialBookPanel::CardTab_Text),
         field("WorkerTab_btn", &PictorialBookPanel::WorkerTab_btn),
         field("WorkerTab_Text", &PictorialBookPanel::WorkerTab_Text),
         field("PowerLabel_Text", &PictorialBookPanel::PowerLabel_Text),
         field("Power_Text", &PictorialBookPanel::Power_Text),
         field("FruitLabel_Text", &PictorialBookPanel::FruitLabel_Text),
         field("Fruit_Text", &PictorialBookPanel::Fruit_Text), field("Close_btn", &PictorialBookPanel::Close_btn),
         field("Card_obj", &PictorialBookPanel::Card_obj), field("Content_trans", &PictorialBookPanel::Content_trans),
         field("tab", &PictorialBookPanel::tab), field("carInfor", &PictorialBookPanel::carInfor),
         field("workerPanel", &PictorialBookPanel::workerPanel))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;

 private:
  // The position in Car_List of the tab that holds card, or -1.
  int TabOf(const SaveRef<CardData>& card) const;
};
ENGINE_COMPONENT_DECL(PictorialBookPanel)

}  // namespace Tovik
