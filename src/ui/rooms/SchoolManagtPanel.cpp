#include "ui/rooms/SchoolManagtPanel.hpp"

#include <string>

#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "ui/rooms/BuildingPanel.hpp"
#include "ui/rooms/SchoolDataPanel.hpp"

namespace Tovik {

namespace {

const bool kTextsDeclared = FixedTexts::Declare("SchoolManagtPanel", {{1, 5}, {25, 17}, {28, 1}});

#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<SchoolManagtPanel>(),
                               {{"close_btn" PLAZA_SCHOOL_MANAGT_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

constexpr int kTabs = 3;

}  // namespace

// ---------------------------------------------------------------- window

engine::Object* SchoolManagtPanel::TabObject(int k) const {
  engine::Component* c = k == 0   ? static_cast<engine::Component*>(buildingPanel.Resolve())
                         : k == 1 ? static_cast<engine::Component*>(schoolDataPanel.Resolve())
                                  : static_cast<engine::Component*>(evaluatePanel.Resolve());
  return c ? c->object() : nullptr;
}

void SchoolManagtPanel::OnInit() {
  const engine::Ref<SchoolManagtPanel> self(this);
  if (engine::Button* close = close_btn.Resolve())
    close->onClick.AddListener([self] {
      if (SchoolManagtPanel* p = self.Resolve()) p->Close();
    });
  LanguageMgr::SetTranstion(toggle0_Text.Resolve(), 1, 5);
  LanguageMgr::SetTranstion(toggle1_Text.Resolve(), 25, 17);
  LanguageMgr::SetTranstion(toggle2_Text.Resolve(), 28, 1);
  const engine::Ref<engine::Toggle> toggles[kTabs] = {toggle0, toggle1, toggle2};
  for (int k = 0; k < kTabs; ++k) {
    engine::Toggle* t = toggles[k].Resolve();
    if (!t) continue;
    // The group switches the old tab off before the new one on. Leaving a tab
    // only hides it: running its show step would take the gold slot for a
    // list that is no longer seen and play a second sound.
    t->onValueChanged.AddListener([self, k](bool on) {
      SchoolManagtPanel* p = self.Resolve();
      if (!p) return;
      if (on) {
        MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
        p->ShowTab(k);
      } else if (engine::Object* o = p->TabObject(k)) {
        o->SetActive(false);
      }
    });
  }
}

void SchoolManagtPanel::ShowTab(int k) {
  for (int i = 0; i < kTabs; ++i)
    if (engine::Object* o = TabObject(i)) o->SetActive(i == k);
  if (k == 0) {
    if (BuildingPanel* b = buildingPanel.Resolve()) b->OnShow();
  } else if (k == 1) {
    if (SchoolDataPanel* d = schoolDataPanel.Resolve()) d->OnShow();
  } else if (EvaluatePanel* e = evaluatePanel.Resolve()) {
    e->OnShow();
  }
}

void SchoolManagtPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<SchoolManagtPanelData>(uiDataBase)) mPanelData = data;
  const int k = mPanelData ? mPanelData->index : 0;
  if (k < 0 || k >= kTabs) return;
  // The chosen toggle is set without the other tabs' handlers: one show step.
  const engine::Ref<engine::Toggle> toggles[kTabs] = {toggle0, toggle1, toggle2};
  for (int i = 0; i < kTabs; ++i)
    if (engine::Toggle* t = toggles[i].Resolve()) t->SetIsOnWithoutNotify(i == k);
  ShowTab(k);
}

void SchoolManagtPanel::Close() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
  UIMgr* ui = UIMgr::Ins();
  ui->HideUI<SchoolManagtPanel>();
  const SaveList<int32_t> queue = PlayerDataMgr::Ins()->GetBackupUnlockID();
  if (queue && !queue->empty()) ui->ShowUI<OneByOneBuilding>(std::make_shared<OneByOneBuildingData>());
}

// ---------------------------------------------------------------- build routine

void OneByOneBuilding::OnInit() { backupId = PlayerDataMgr::Ins()->GetBackupUnlockID(); }

void OneByOneBuilding::OnShow(const UIData&) {
  // A reload puts a new queue in the save: take the one there now.
  backupId = PlayerDataMgr::Ins()->GetBackupUnlockID();
  StopAllCoroutines();
  StartCoroutine(Build());
}

void OneByOneBuilding::OnHide() { StopAllCoroutines(); }

bool OneByOneBuilding::BuildNext() {
  if (!backupId) return false;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  ClassRoomMgr* rooms = ClassRoomMgr::Ins();
  for (size_t i = 0; i < backupId->size();) {
    const int id = (*backupId)[i];
    const int index = id - 1;
    const SaveRef<ClassRoomSave> built = data->GetClassRoomData_toIndex(index, -1);
    if (index < 0 || index >= ClassRoomBasic_DataGetter::GetArrayLenth() || (built && built->roomLevel > 0)) {
      backupId->erase(backupId->begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ClassRoom* room = rooms ? rooms->Room(index) : nullptr;
    engine::Transform* signObject = room ? room->waitOpen.Resolve() : nullptr;
    WaitOpen* sign =
        signObject && signObject->object()->activeInHierarchy() ? signObject->GetComponent<WaitOpen>() : nullptr;
    // A sign that is not up yet (its predecessor's unlock still running) keeps its room queued.
    if (!sign || sign->m_id != id) {
      ++i;
      continue;
    }
    // The sign builds a room the list has paid for while its id is queued: free.
    sign->Refresh();
    sign->OnClickWaitOpen();
    if (!data->GetClassRoomData_toIndex(index, -1)) {
      ++i;
      continue;
    }
    backupId->erase(backupId->begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

engine::Routine OneByOneBuilding::Build() {
  while (BuildNext()) co_await engine::WaitSeconds(kStepSeconds);
  // Nothing more to build now: what is left stays queued for the next close.
  UIMgr::Ins()->HideUI<OneByOneBuilding>();
}

ENGINE_COMPONENT_DEFINE(SchoolManagtPanel, UIBase, "Tovik")
ENGINE_COMPONENT_DEFINE(OneByOneBuilding, UIBase, "Tovik")

}  // namespace Tovik
