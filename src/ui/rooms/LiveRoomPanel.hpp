#pragma once

#include <memory>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class LiveRoomBase_PropertyBase;
class LiveRoomSeat_PropertyBase;
class LiveRoomServerTime_PropertyBase;
class LiveRoom_DressItem_PropertyBase;
class LiveRoom_DressConfig_PropertyBase;
class LiveRoomPanelData;

#define PLAZA_LIVE_TAB_WIDGETS(X)  \
  X(engine::Button, click_btn)     \
  X(engine::Image, icon_img)       \
  X(engine::Object, chose_obj)     \
  X(engine::Object, up_obj)        \
  X(engine::Object, canUnlock_obj) \
  X(engine::Object, lock_obj)      \
  X(engine::Object, lockTips_obj)  \
  X(engine::Object, max_obj)

// One tab of a live room: the seats (tab 0), the service time (tab 1) or a
// dress prop (tabs 2..9), with its markers.
class LiveProbTab : public engine::Component {
 public:
  engine::Ref<engine::Text> lv_text;
  PLAZA_LIVE_TAB_WIDGETS(PLAZA_PANEL_REF)

  const LiveRoomBase_PropertyBase* liveRoomBase_Proper = nullptr;
  const LiveRoomSeat_PropertyBase* liveRoomSeat_Proper = nullptr;
  const LiveRoomServerTime_PropertyBase* LiveRoomTime_Proper = nullptr;
  const LiveRoom_DressItem_PropertyBase* LiveRoom_DressItem_Proper = nullptr;
  const LiveRoom_DressConfig_PropertyBase* LiveRoom_DressConfig_Proper = nullptr;
  SaveRef<LiveRoomSave> liveRoomSave;
  int index = 0;
  int roomId = 1;
  // Carries the task pointer.
  bool guide = false;

  void OnInit(int _index, int _roomid);
  void ChoseUI(bool isChoole);
  // This tab's level; the one before it (an open one for tab 0).
  int Level() const;
  int PreviousLevel() const;

  FIELDS(LiveProbTab, field("lv_text", &LiveProbTab::lv_text) PLAZA_LIVE_TAB_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  // The tap handler goes on when the tab first becomes active.
  void OnEnable() override;

 private:
  void OnTap();
  void Wire();
  bool wired_ = false;
};
ENGINE_COMPONENT_DECL(LiveProbTab)

// The item row a tab reads at level L: row 0 for the seats or a locked prop;
// the time tab's row L - 1 only up to level 3; else row L - 1.
int LiveTabRow(int index, int level);
// The time tab's icon stage at level L by the room's change levels.
int LiveTimeIconRow(const LiveRoomBase_PropertyBase& base, int level);

#define PLAZA_LIVE_ROOM_WIDGETS(X) \
  X(engine::Text, LvName_Text)     \
  X(engine::Text, Lv_Text)         \
  X(engine::Text, Name_Text)       \
  X(engine::Text, Dec_Text)        \
  X(engine::Text, Num1_Text)       \
  X(engine::Text, Num2_Text)       \
  X(engine::Text, Num3_Text)       \
  X(engine::Image, icon_img)       \
  X(engine::Object, Star_obj)      \
  X(engine::Text, star_Text)       \
  X(ComButton, state_Nbtn)         \
  X(engine::Text, upNum_Text)      \
  X(engine::Text, Up_text)         \
  X(engine::Text, UpGold_text)     \
  X(ComButton, Upgrad_Nbtn)        \
  X(engine::Object, peopleTips_obj)

// A live room's window: ten tabs (seats, service time, eight dress props)
// and one upgrade button whose one action is bound only while it can be paid.
class LiveRoomPanel : public UIBase {
 public:
  engine::Ref<engine::Button> close_btn;
  engine::Ref<LiveProbTab> liveProbTab;
  PLAZA_LIVE_ROOM_WIDGETS(PLAZA_PANEL_REF)

  std::vector<engine::Ref<LiveProbTab>> liveProbTabList;
  SaveRef<LiveRoomSave> liveRoomSave;
  std::shared_ptr<LiveRoomPanelData> mPanelData;

  int ID() const;
  void ShowProbMsg(LiveProbTab* tab);
  void ChoseTab(LiveProbTab* tab);
  void UpGradeTab(LiveProbTab* tab);
  void setTaskTips();
  // The customers in the room now.
  int Occupants() const;

  FIELDS(LiveRoomPanel, field("close_btn", &LiveRoomPanel::close_btn),
         field("liveProbTab", &LiveRoomPanel::liveProbTab) PLAZA_LIVE_ROOM_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
  void Update() override;

 private:
  void ShowOccupancy();
  // The one action of the upgrade button: pays (checking again) and upgrades.
  void Bind(LiveProbTab* tab, const engine::BigInteger& price, int stars);
};
ENGINE_COMPONENT_DECL(LiveRoomPanel)

}  // namespace Tovik
