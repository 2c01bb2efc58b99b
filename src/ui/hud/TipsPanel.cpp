/*
 * Puts short notices on screen: pooled tip lines, a task-finished banner and a room-unlock banner.
 * Callers reach the panel through function slots in SystemsServices, which are filled here during
 * static initialization, so they need not know the panel's class. OnInit hides the banners and
 * writes the captions that stay the same; the text of a tip or of an unlocked room comes with each
 * call.
 */
#include "ui/hud/TipsPanel.hpp"

#include <utility>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Scene/TagMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"

namespace Tovik {

namespace {

// The constant exists for its initializer, whose side effect is to fill the slots. Each slot takes
// a plain UIBase and casts it, so a panel of another type turns the call into a no-op.
const bool kInstalled = [] {
  SystemsServices& s = SystemsServices::Get();
  s.TipsPanel_OpenTips = [](UIBase& panel, TipsType type, const std::string& dec) {
    if (auto* p = dynamic_cast<TipsPanel*>(&panel)) p->OpenTips(type, dec);
  };
  s.TipsPanel_TaskFinish = [](UIBase& panel) {
    if (auto* p = dynamic_cast<TipsPanel*>(&panel)) p->TaskFinish();
  };
  s.TipsPanel_ShowRoomUI = [](UIBase& panel, TagType roomType, const std::string& iconName, const std::string& roomName,
                              const std::string& tipsText) {
    if (auto* p = dynamic_cast<TipsPanel*>(&panel)) p->ShowRoomUI(roomType, iconName, roomName, tipsText);
  };
  s.TipsPanel_UnlockAvatar = [](UIBase& panel, int id) {
    if (auto* p = dynamic_cast<TipsPanel*>(&panel)) p->UnlockAvatar(id);
  };
  return true;
}();

void SetText(const engine::Ref<engine::Text>& ref, std::string value) {
  if (engine::Text* t = ref.Resolve()) t->SetText(std::move(value));
}

void SetActive(const engine::Ref<engine::Object>& ref, bool on) {
  if (engine::Object* o = ref.Resolve()) o->SetActive(on);
}

// Hidden and shown again, so the banner's appearance (and its auto-hide) starts over.
void Restart(const engine::Ref<engine::Object>& ref) {
  SetActive(ref, false);
  SetActive(ref, true);
}

}  // namespace

void ComTipsTrans::OnInit(const std::string& dec) { SetText(comTips_Text, dec); }

void TipsPanel::OnInit() {
  SetActive(TaskTipsBg_obj, false);
  SetActive(unlockAvatar_obj, false);
  SetActive(roomUnlockTips_obj, false);
  SetText(TaskTipsDec_Text, LanguageMgr::GetTranstion(33, 5));
  SetText(avatarTips_Text, LanguageMgr::GetTranstion(65, 4));
}

void TipsPanel::OnShow(const UIData& uiDataBase) {
  // Data that is null or of another type leaves mPanelData as it was.
  if (auto data = std::dynamic_pointer_cast<TipsPanelData>(uiDataBase)) mPanelData = std::move(data);
}

void TipsPanel::OpenTips(TipsType _tipsType, const std::string& dec) {
  // Checked before Spawn, so the other kinds take no line out of the pool.
  if (_tipsType != TipsType::CommonTips) return;
  engine::Transform* line = PoolMgr::Ins()->Spawn(ComTipsTrans::kPoolName, tipsParent_trans.Resolve());
  if (!line) return;
  // A reused line may still have its old place among its siblings; moving it last puts the newest
  // tip at the end.
  line->SetAsLastSibling();
  if (auto* tip = line->object()->GetComponent<ComTipsTrans>()) tip->OnInit(dec);
}

void TipsPanel::TaskFinish() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_taskFinish);
  Restart(TaskTipsBg_obj);
}

void TipsPanel::UnlockAvatar(int) {}

void TipsPanel::ShowRoomUI(TagType roomType, const std::string& iconName, const std::string& roomName,
                           const std::string& tipsText) {
  Restart(roomUnlockTips_obj);
  SetText(roomName_Text, roomName);
  SetText(roomUnlockTips_Text, tipsText);
  engine::Image* icon = roomIcon_img.Resolve();
  // The icon's parent is switched, not the icon itself, so whatever else sits under it goes along.
  // Without an icon there is no holder, and the texts are still filled.
  engine::Transform* holder = icon ? icon->transform()->parent() : nullptr;
  switch (roomType) {
    case TagType::ToiletsRoom:
    case TagType::liveRoom:
    case TagType::promote:
    case TagType::T_Stage:
    case TagType::PhotoStudio:
      // These rooms show text alone; the holder then stays off until a ShopRoom banner turns it
      // on.
      if (holder) holder->object()->SetActive(false);
      break;
    case TagType::ShopRoom: {
      if (holder) holder->object()->SetActive(true);
      PlayerDataMgr* mgr = PlayerDataMgr::Ins();
      // Without player data chapter 1 is assumed. Chapter 3, for example, loads from RoomIcon3.
      const int chapter = mgr->data ? mgr->data->curChapter : 1;
      if (icon) icon->sprite = AssetMgr::Ins()->LoadTexture("RoomIcon" + std::to_string(chapter), iconName);
      break;
    }
    default:
      break;  // the icon keeps what the last banner showed
  }
}

ENGINE_COMPONENT_DEFINE(ComTipsTrans, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(TipsPanel, UIBase, "Tovik")

}  // namespace Tovik
