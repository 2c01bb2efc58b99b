/*
 * Passes tips, banners and resource fly-ins to two overlay panels, and places the task pointer.
 * The forwarding methods get their panel from Overlay and then call a SystemsServices slot; if
 * either is missing, nothing is shown. The pointer has two forms, a glow material on an image and
 * a marker object, and both come from one marker instance created on first use. Kept handles are
 * tested through Live before use, except the glow material, which is only resolved.
 */
#include "systems/Tips/TipsMgr.hpp"

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "engine/media/Material.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "systems/SystemsServices.hpp"

namespace Tovik {

namespace {

// What a handle names, unless it is gone or going (a panel destroyed this
// frame is still reachable until the flush).
template <class T>
T* Live(const engine::Ref<T>& ref) {
  T* t = ref.Resolve();
  return t && !t->IsPendingDestroy() ? t : nullptr;
}

// The marker's child that carries the glow's image.
constexpr size_t kGlowChild = 2;

}  // namespace

UIBase* TipsMgr::Overlay(engine::Ref<UIBase>& kept, std::string_view className) {
  // A live overlay is returned as it is, without another ShowUI call.
  if (UIBase* panel = Live(kept)) return panel;
  UIMgr* ui = UIMgr::Ins();
  ui->ShowUI(className);
  // The panel is looked up only after ShowUI, which is what loads it. A null result is stored as
  // well, so the next call tries again.
  UIBase* panel = ui->GetUIByAllUIDic(UIMgr::Key(className));
  kept = panel;
  return panel;
}

void TipsMgr::OpenTips(const std::string& dec) { OpenTips(TipsType::CommonTips, dec); }

void TipsMgr::OpenTips(TipsType _tipsType, const std::string& dec) {
  UIBase* panel = Overlay(tipsPanel, "TipsPanel");
  auto slot = SystemsServices::Get().TipsPanel_OpenTips;
  if (panel && slot) slot(*panel, _tipsType, dec);
}

void TipsMgr::Taskfinish() {
  UIBase* panel = Overlay(tipsPanel, "TipsPanel");
  auto slot = SystemsServices::Get().TipsPanel_TaskFinish;
  if (panel && slot) slot(*panel);
}

void TipsMgr::ShowUnlockRoomTips(TagType roomType, const std::string& iconName, const std::string& roomName,
                                 const std::string& tipsText) {
  UIBase* panel = Overlay(tipsPanel, "TipsPanel");
  auto slot = SystemsServices::Get().TipsPanel_ShowRoomUI;
  if (panel && slot) slot(*panel, roomType, iconName, roomName, tipsText);
}

void TipsMgr::UnlockAvatar(int id) {
  UIBase* panel = Overlay(tipsPanel, "TipsPanel");
  auto slot = SystemsServices::Get().TipsPanel_UnlockAvatar;
  if (panel && slot) slot(*panel, id);
}

void TipsMgr::SetResEff(RestId restId, const engine::BigInteger& num) {
  UIBase* panel = Overlay(goldEffPanel, "GoldEffPanel");
  auto slot = SystemsServices::Get().GoldEffPanel_SetEffShow;
  // The amount travels as a pointer so that one slot serves both overloads, null meaning no
  // amount. It points at the caller's number, which is only sure to live until this call returns.
  if (panel && slot) slot(*panel, restId, &num);
}

void TipsMgr::SetResEff(RestId restId) {
  UIBase* panel = Overlay(goldEffPanel, "GoldEffPanel");
  auto slot = SystemsServices::Get().GoldEffPanel_SetEffShow;
  if (panel && slot) slot(*panel, restId, nullptr);
}

engine::Transform* TipsMgr::MarkerLayer() {
  // The marker lives in the layer that holds the panels.
  UIBase* head = Live(engine::Ref<UIBase>(UIMgr::Ins()->GetUIByAllUIDic(UIMgr::Key("HeadPanel"))));
  // Any loaded HeadPanel will do, since only its parent is used.
  engine::Transform* layer = head ? head->transform()->parent() : nullptr;
  if (!layer) engine::Log::Error("任务提示：HeadPanel 未加载，提示无处放置");
  return layer;
}

engine::Object* TipsMgr::MakeMarker(engine::Transform* layer, bool shown) {
  engine::Transform* instance = AssetMgr::Ins()->LoadGameobj(kMarkerAsset);
  if (!instance) return nullptr;
  instance->SetParent(layer, false);
  instance->SetLocalScale(engine::Vec3::one);
  instance->object()->SetActive(shown);
  // Recorded here so later calls reuse this instance. A failed load returns earlier and leaves the
  // handle as it was, so the next call loads again.
  taskTipsUI = instance->object();
  return instance->object();
}

// Moves the glow from the image that had it to this one. The material is borrowed from the marker,
// so a marker may have to be made even though only the glow is wanted.
void TipsMgr::SetTaskTipsUiPos(engine::Image* image) {
  if (!image) {
    engine::Log::Error("任务提示：目标图片为空");
    return;
  }
  engine::Object* marker = Live(taskTipsUI);
  if (!marker) {
    engine::Transform* layer = MarkerLayer();
    if (!layer) return;
    // Made hidden, because this form of the pointer shows the glow and not the marker.
    marker = MakeMarker(layer, false);
  }
  engine::Material* glow = CustomUI_Mat.Resolve();
  // The child is read only while no material is cached. If the marker failed to load, this is
  // skipped and the missing glow is logged below.
  if (!glow && marker) {
    engine::Transform* child = marker->transform()->GetChild(kGlowChild);
    engine::Image* carrier = child ? child->object()->GetComponent<engine::Image>() : nullptr;
    if (carrier) glow = carrier->material().Resolve();
    CustomUI_Mat = glow;
  }
  if (!glow) {
    Custom_img = nullptr;
    engine::Log::Error("未找到流光Shader");
    return;
  }
  glow->SetFloat("duration", kGlowDuration);
  image->SetMaterial(glow);
  engine::Image* previous = Live(Custom_img);
  // The same image may be passed twice in a row; without the second test, the glow just set on it
  // would be removed again.
  if (previous && previous != image) previous->SetMaterial(nullptr);
  Custom_img = image;
}

void TipsMgr::SetTaskTipsUiPos(engine::Button* btn) {
  // A null button, or one whose object has no Image, arrives as null and is logged by the image
  // overload.
  SetTaskTipsUiPos(btn ? btn->object()->GetComponent<engine::Image>() : nullptr);
}

void TipsMgr::SetTaskTipsUiPos(ComButton* btn) { SetTaskTipsUiPos(btn ? btn->_image() : nullptr); }

void TipsMgr::SetTaskTipsUiPos(engine::Transform* tipsPos) {
  if (!tipsPos) {
    engine::Log::Error("任务提示：目标位置为空");
    return;
  }
  engine::Object* marker = Live(taskTipsUI);
  if (marker) {
    // The kept marker may be inactive, either hidden earlier or made hidden for its glow.
    marker->SetActive(true);
    marker->transform()->SetAsFirstSibling();
  } else {
    engine::Transform* layer = MarkerLayer();
    marker = layer ? MakeMarker(layer, true) : nullptr;
    if (!marker) return;
  }
  marker->transform()->SetPosition(tipsPos->position());
}

void TipsMgr::HideTaskTipsUi() {
  // The material is taken off before the handle is cleared, since the handle is the only record of
  // which image glows.
  if (engine::Image* image = Live(Custom_img)) image->SetMaterial(nullptr);
  Custom_img = nullptr;
  if (engine::Object* marker = Live(taskTipsUI)) marker->SetActive(false);
  // The type is shared through TaskTipsState, which TaskManager also derives from, so it must be
  // reset along with the visuals.
  TaskTipsState::taskTipsType = TaskType::None;
}

void TipsMgr::HideTaskTipsHand() {
  // The glow, its image handle and the pointer's type stay as they are, unlike in HideTaskTipsUi.
  if (engine::Object* marker = Live(taskTipsUI)) marker->SetActive(false);
}

ENGINE_COMPONENT_DEFINE(TipsMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(TipsMgr)

}  // namespace Tovik
