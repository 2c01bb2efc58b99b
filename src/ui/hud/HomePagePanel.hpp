#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/GlobalFunction/CountdownText.hpp"
#include "framework/Records/RestId.hpp"
#include "framework/UI/UIBase.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace engine {
class Image;
class Text;
class Object;
class Transform;
}  // namespace engine

namespace Tovik {

enum class MusicEffType : int32_t;
enum class TouchAdType : int32_t;
struct SpecialEventSave;
struct StoreDataSave;
class TouchAdPanelData;

class HomePagePanelData : public UIDataBase {};

#define PLAZA_HOME_WIDGETS(X)              \
  X(engine::Button, Task_btn)              \
  X(engine::Button, Setting_Btn)           \
  X(engine::Button, forms_btn)             \
  X(engine::Button, Map_btn)               \
  X(engine::Button, Arena_Btn)             \
  X(engine::Button, ArenaAward_btn)        \
  X(engine::Button, Card_Btn)              \
  X(engine::Button, Worker_btn)            \
  X(engine::Button, FreeOfAd_Btn)          \
  X(engine::Button, JewelShop_Btn)         \
  X(engine::Button, Administrator_btn)     \
  X(engine::Button, DoubleIncome_Btn)      \
  X(engine::Button, DoubleIncome2_Btn)     \
  X(engine::Object, TaskTips_obj)          \
  X(engine::Object, TaskTips2_obj)         \
  X(engine::Object, WizarTips_obj)         \
  X(engine::Object, TechtreeUpIcon_obj)    \
  X(engine::Object, MapTips_obj)           \
  X(engine::Object, FreeOfAdTips_obj)      \
  X(engine::Object, JewelShopTips_obj)     \
  X(engine::Object, AdministratorTips_obj) \
  X(engine::Button, SpecialEvent_btn)      \
  X(engine::Button, SpecialEventTip_btn)   \
  X(engine::Image, SpecialEventIcon_img)   \
  X(engine::Text, SpecialEventName_Text)   \
  X(engine::Text, SpecialEventTime_Text)   \
  X(engine::Object, AnimaBg_obj)           \
  X(engine::Transform, TouchAd_trans)      \
  X(engine::Button, item1_btn)             \
  X(engine::Button, item2_btn)             \
  X(engine::Button, item3_btn)             \
  X(engine::Button, item4_Btn)             \
  X(engine::Button, item5_Btn)             \
  X(engine::Object, UpRevenue_obj)         \
  X(engine::Text, UpRevenueTime_text)      \
  X(engine::Button, UpRevenueAward_Btn)    \
  X(engine::Object, UpRevenueTips_obj)     \
  X(engine::Text, UpRevenueTipsDesc_text)  \
  X(engine::Object, UpSpeed_obj)           \
  X(engine::Text, Time_text)               \
  X(engine::Object, DoubleInCo_obj)        \
  X(engine::Text, doubleTime_Text)         \
  X(engine::Object, RankingSpecSkill_obj)  \
  X(engine::Object, DivinationAward_obj)

// The chapter's main screen overlay: the main buttons, the special event's
// and the touch offers' buttons, the boost and double-income timers and the
// red dots. A permanent panel on the Bottom layer; its object, under its
// layer under the HUD canvas, anchors the screen placement of
// GlobalFunction::SetScreenPos, so the UI root preloads it. It keeps no rules
// of its own: the managers switch its widgets through the operations below.
class HomePagePanel : public UIBase {
 public:
  // A button that opens another window: its sound (none: silent), whether
  // it exists only while the store does, and what it opens.
  struct Opener {
    engine::Ref<engine::Button> HomePagePanel::*button;
    std::optional<MusicEffType> sound;
    bool storeOnly;
    void (*open)(HomePagePanel&);
  };
  // Every opener, in one table (HomePagePanel.Openers.cpp).
  static const std::vector<Opener>& Openers();

  engine::Ref<engine::Button> Science_btn;
  PLAZA_HOME_WIDGETS(PLAZA_PANEL_REF)

  std::shared_ptr<StoreDataSave> storeSave;
  std::shared_ptr<SpecialEventSave> spEventSave;
  // One argument for every offer button, its kind set before each show.
  std::shared_ptr<TouchAdPanelData> touchAdType;
  // True while the special event's button is shown by BeginSpecialEvent.
  bool isLoad = false;
  std::shared_ptr<HomePagePanelData> mPanelData;
  // The double-income countdown's text, set every frame.
  CountdownText doubleIncomeText_;

  // The badge of the chapter's task by its state.
  void ShowTaskTips();
  // The arena button shows while the arena card is owned; the reward button
  // once rankingAwardCD whole days lie between the last reward and now, either
  // way, and the player has an arena name.
  void SetArenaAward_btn();
  // The ads-free button while the product is not owned.
  void RefresFreeADSButton();
  // The second double-income button while the director is owned.
  void RefresDoubleIncomeButton();
  void ShowScienceBtn();
  void ShowCardBtn();
  void ShowFreeOfAdBtn();
  void ShowJewelShopBtn();
  // The red dots: the next chapter can be opened, a worker hired or trained,
  // a technology bought.
  void CheckMap();
  void CheckWorker();
  void CheckTrchTree();
  void ComputeTechTreeUp() {}

  // The special event's button for the current event; the argument is unused.
  void BeginSpecialEvent(bool isGameBegin);
  void WaitReceiveAward(bool isGameBegin);
  void EventMaintainTime(const std::string& time);
  void EndSpecialEvent();
  void OpenSpecialEventUI();

  // The running-offer icons: child type of TouchAd_trans.
  void StartAdEvent(TouchAdType type);
  void StopAdEvent(TouchAdType type);
  // An offer's button opens its window while the offer is still on offer and
  // hides itself otherwise.
  void OpenTouchAd(TouchAdType type);
  void OpenSchoolCelebrationUI(bool setActive);
  void SetUpRevenueFilled(float amout);
  void OpenUpSeedUI(bool setActive);
  void SetUpSpeedFilled(float amout);

  // The name panel before the first naming, else the tower.
  void OnClickArena();
  // Where a fly-in of the kind lands: the top bar's gold and jewel counters,
  // the card-book button for fruit, the boost's time text for the balloon;
  // none for stars.
  engine::Transform* GetAddResEndPos(RestId id);
  engine::Transform* GetCardBtn();
  engine::Transform* GetArenaBtn();
  engine::Button* Guide_GetUI1() { return Task_btn.Resolve(); }
  engine::Button* Guide_GetUI2() { return Science_btn.Resolve(); }

  // The double-income display of one frame.
  void RefreshDoubleIncome();

  FIELDS(HomePagePanel, field("Science_btn", &HomePagePanel::Science_btn) PLAZA_HOME_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void Update() override;

 private:
  // The offer's window on the kind (TouchAdPanel).
  void ShowTouchAd(TouchAdType type);
  bool checksStarted_ = false;
};
ENGINE_COMPONENT_DECL(HomePagePanel)

}  // namespace Tovik
