/*
 * Plays a shop room's money sound and lights a marker while the next customer-flow level can be
 * bought. The marker works in two steps: a repeating check reads save and gold into hasFlow_ and
 * canUp, and the per-frame update copies those two flags onto the marker object.
 */
#include "mall/Scene/WordUIMgr.hpp"

#include "engine/media/Audio.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AllTables.hpp"

namespace Tovik {

namespace {

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<SpeedUpUI>(), {{"ui_obj"}, {}});
  return true;
}();

}  // namespace

void MusicSup::Play3DEffect(RoomId roomid) {
  const int index = static_cast<int>(roomid);
  if (index < 0 || index >= static_cast<int>(SceneASList.size())) return;
  MusicMgr::Ins()->PlayMusicEff3D("money", SceneASList[static_cast<size_t>(index)].Resolve());
}

void SpeedUpUI::OnInit() {
  hasFlow_ = PlayerDataMgr::Ins()->GetCustomerFlowSave(-1) != nullptr;
  if (engine::Object* marker = ui_obj.Resolve()) marker->SetActive(false);
  canUp = false;
  // Drops the earlier repeating call, so a second OnInit does not leave two checks running.
  CancelCalls();
  CallRepeating(1.0f, 1.0f, [this] { Check(); });
}

void SpeedUpUI::Check() {
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const SaveRef<CustomerFlowSave> flow = data->GetCustomerFlowSave(-1);
  hasFlow_ = flow != nullptr;
  if (!flow) return;
  const int rows = CustomerFlow_DataGetter::GetArrayLenth();
  // Levels count from 1 and rows from 0: level 3 reads row 2.
  const CustomerFlow_PropertyBase& row = CustomerFlow_DataGetter::GetDataByIndex(flow->lv - 1);
  // Gold equal to the price is enough. At the last level, where lv equals the row count, canUp is
  // false whatever the gold.
  if (row.upNeedGold > data->GetGold(-1))
    canUp = false;
  else
    canUp = flow->lv != rows;
}

void SpeedUpUI::Update() {
  engine::Object* marker = ui_obj.Resolve();
  if (!marker) return;
  const bool show = hasFlow_ && canUp;
  if (marker->activeSelf() != show) marker->SetActive(show);
}

ENGINE_COMPONENT_DEFINE(WordUIMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(WordUIMgr)
ENGINE_COMPONENT_DEFINE(MusicSup, engine::Component, "Tovik")
SINGLETON_DEFINE(MusicSup)
ENGINE_COMPONENT_DEFINE(SpeedUpUI, engine::Component, "Tovik")
SINGLETON_DEFINE(SpeedUpUI)

}  // namespace Tovik
