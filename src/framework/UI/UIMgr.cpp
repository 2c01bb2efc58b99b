/*
 * Loads panels from prefabs, shows and hides them, and queues requests that must wait for other
 * panels to close. dicAllUI holds the loaded panels, dicShowingUI those on show and initPanelList
 * those whose Init has run, all under the lower-case key made by Key. ShowUI finds or loads a
 * panel, hides others as its showMode asks, registers it, initialises it once and then shows it.
 * HideUI takes it off the showing map and then retries the waiting list. Panel hooks can call back
 * into the manager or destroy panels, so lookups go through Live and pointers are resolved again
 * after such calls.
 */
#include "framework/UI/UIMgr.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Extension/TransformExtension.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/AutoMachCanvasScaler.hpp"

namespace Tovik {

// Folds ASCII letters only, so "HomePagePanel" and "homepagepanel" give the same key and other
// bytes pass unchanged.
std::string UIMgr::Key(std::string_view panelName) {
  std::string key(panelName);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

void UIMgr::Init() {
  engine::KeepAlive(object());
  if (transform()->childCount() > 0)
    if (auto* scaler = transform()->GetChild(0)->GetComponent<AutoMachCanvasScaler>()) scaler->SetScaler(false);
  HideDesignObj();
  // Nothing can wait before the manager starts; a run's earlier requests (an
  // earlier engine in the same process) must not reach this one.
  ClearWaitList();
  InitPreLoadPanel();
  // The hook is added only once, even if Init runs again, and it holds a reference, so a scene
  // load after the manager is gone does nothing.
  if (sceneHook_ == 0) {
    const engine::Ref<UIMgr> self(this);
    sceneHook_ = engine::SceneManager::AddSceneLoaded([self](const std::string& scene, engine::LoadSceneMode mode) {
      if (UIMgr* mgr = self.Resolve()) mgr->OnSceneLoaded(scene, mode);
    });
  }
}

void UIMgr::OnDestroy() {
  if (sceneHook_ != 0) engine::SceneManager::RemoveSceneLoaded(sceneHook_);
  sceneHook_ = 0;
}

void UIMgr::InitPreLoadPanel() {
  const std::vector<std::string> names = PreLoadPanelName;  // a preload may not change what is walked
  for (const std::string& name : names)
    if (!name.empty()) PreLoadUI(name);
}

void UIMgr::HideDesignObj() {
  if (engine::Object* design = DesignObj.Resolve()) design->SetActive(false);
}

// Requests waiting from before a scene load are dropped, whatever the scene or load mode.
void UIMgr::OnSceneLoaded(const std::string&, engine::LoadSceneMode) { ClearWaitList(); }

void UIMgr::ClearWaitList() { WaitingShowList.clear(); }

UIBase* UIMgr::Live(engine::OrderedMap<std::string, engine::Ref<UIBase>>& dic, const std::string& key) {
  const engine::Ref<UIBase>* ref = dic.Find(key);
  if (!ref) return nullptr;
  UIBase* ui = ref->Resolve();
  // A panel already marked for destruction counts as gone, and its entries are removed on the
  // spot. A lookup can therefore change the maps, which is why loops here walk a key list and not
  // the map.
  if (!ui || ui->IsPendingDestroy()) {
    Forget(key);
    return nullptr;
  }
  return ui;
}

void UIMgr::Forget(const std::string& key) {
  dicAllUI.Erase(key);
  dicShowingUI.Erase(key);
  // Dropping the key here as well makes a newly loaded instance of the panel run Init again.
  std::erase(initPanelList, key);
}

bool UIMgr::IsShowing(const std::string& key) { return Live(dicShowingUI, key) != nullptr; }

void UIMgr::ShowUI(std::string_view panelAb_Name, const UIData& uiDataBase) {
  const std::string key = Key(panelAb_Name);
  // A second request for a visible panel is only logged; its new data does not reach the panel.
  if (IsShowing(key)) {
    engine::Log::Info(key + ":该面板已经显示出来了!");
    return;
  }
  UIBase* panel = Live(dicAllUI, key);
  if (!panel && !LoadUiPrefab(key, panelAb_Name, panel)) {
    engine::Log::Error("加载" + std::string(panelAb_Name) + "失败！");
    return;
  }
  const engine::Ref<UIBase> ref(panel);
  // Runs before the panel enters the showing map; listed earlier, a HideAll panel would hide
  // itself.
  UpdateOtherUIState(panel);
  // Hiding the others runs their OnHide, which may do anything; look again.
  panel = ref.Resolve();
  if (!panel) return;
  dicAllUI.InsertOrAssign(key, ref);
  dicShowingUI.InsertOrAssign(key, ref);
  // Preloaded panels also get their Init here, at the first show, since PreLoadUI does not run it.
  if (std::find(initPanelList.begin(), initPanelList.end(), key) == initPanelList.end()) {
    panel->Init();
    initPanelList.push_back(key);
  }
  // OnInit may have destroyed the panel, so it is resolved once more.
  if (UIBase* live = ref.Resolve()) live->Show(uiDataBase);
  // Showing any panel other than the one named in taskTipsByteStr clears the pending task tip
  // type.
  if (Key(TaskTipsState::taskTipsByteStr) != key) TaskTipsState::taskTipsType = TaskType::None;
}

bool UIMgr::LoadUiPrefab(const std::string& panelAb_Name, std::string_view panelName, UIBase*& ui) {
  const std::string& key = panelAb_Name;
  ui = nullptr;
  engine::Object* source = AssetMgr::Ins()->LoadAsset<engine::Object>(key, key);
  if (!source) {
    engine::Log::Error("加载:" + key + "失败!");
    return false;
  }
  // The missing component and rectangle are refused below; the rest is a content fault to report.
  for (const std::string& finding : UIBase::CheckPanelTemplate(*source))
    if (source->GetComponent<UIBase>() && engine::RectOf(source)) engine::Log::Warning(finding);
  // The checks above read the shared source asset; from here on only the new instance is changed.
  engine::Object* instance = engine::Instantiate(source);
  UIBase* panel = instance ? instance->GetComponent<UIBase>() : nullptr;
  if (!panel) {
    engine::Log::Error("请在" + key + "上挂载脚本！");
    // Not a panel: nothing keeps it, so it must not stay in the scene.
    if (instance) engine::DestroyImmediate(instance);
    return false;
  }
  const engine::Ref<UIBase> ref(panel);
  instance->transform()->SetParent(GetPanelParen(panel->uiLevel), false);
  engine::RectTransform* rect = engine::RectOf(instance);
  if (!rect) {
    engine::Log::Error("加载" + key + "失败！");
    engine::DestroyImmediate(instance);
    return false;
  }
  // Zero offsets with anchors at (0,0) and (1,1) make the panel fill its layer, whatever layout
  // the prefab was saved with.
  rect->SetOffsetMin(engine::Vec2::zero);
  rect->SetOffsetMax(engine::Vec2::zero);
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetAnchoredPosition3D(engine::Vec3::zero);
  rect->SetLocalScale(engine::Vec3::one);
  rect->SetLocalRotation(engine::Quat::identity);
  // Keeps the caller's spelling, because IsCanShowUI compares this name with a type name exactly,
  // case included.
  instance->name = std::string(panelName);
  ui = ref.Resolve();
  return ui != nullptr;
}

void UIMgr::UpdateOtherUIState(UIBase* ui) {
  switch (ui->showMode) {
    case UIShowMode::HideAll:
      HideAllUI(true);
      break;
    case UIShowMode::HideAllExceptTop:
      HideAllUI(false);
      // Passing false spares the panels on UILevel::Bottom and hides the rest.
      break;
    case UIShowMode::DoNothing:
      break;
  }
}

void UIMgr::PreLoadUI(std::string_view panelAb_Name) {
  const std::string key = Key(panelAb_Name);
  if (Live(dicAllUI, key)) {
    engine::Log::Info(key + ":该面板已经预加载过!");
    return;
  }
  UIBase* panel = nullptr;
  if (!LoadUiPrefab(key, panelAb_Name, panel)) {
    engine::Log::Error("加载" + std::string(panelAb_Name) + "失败！");
    return;
  }
  // Registered before PreLoad, so code run from OnPreLoad finds this instance instead of loading a
  // second one.
  dicAllUI.InsertOrAssign(key, engine::Ref<UIBase>(panel));
  panel->PreLoad();
  engine::Log::Info("预加载面板:" + std::string(panelAb_Name));
}

void UIMgr::HideUI(std::string_view panelName, const Action& action) {
  const std::string key = Key(panelName);
  UIBase* panel = Live(dicShowingUI, key);
  if (!panel) return;
  if (action) {
    const engine::Ref<UIMgr> self(this);
    // Hide calls this back before it returns, so in both branches the entry is gone before the
    // waiting list is checked. During the action itself the panel still counts as showing, and a
    // ShowUI for it is turned away.
    panel->Hide([self, key, action] {
      const Action run = action;
      run();
      if (UIMgr* mgr = self.Resolve()) mgr->dicShowingUI.Erase(key);
    });
  } else {
    panel->Hide({});
    dicShowingUI.Erase(key);
  }
  CheckIsNeedShowWaitedUI();
}

// Expects a key in the form Key returns, as no case folding happens here.
UIBase* UIMgr::GetUIByAllUIDic(std::string_view panelName) { return Live(dicAllUI, std::string(panelName)); }

void UIMgr::RemoveDic(std::string_view panelName) {
  const std::string key(panelName);
  dicShowingUI.Erase(key);
  dicAllUI.Erase(key);
}

void UIMgr::HideWhere(const std::function<bool(const UIBase&)>& pred) {
  // A snapshot: each OnHide may show or hide panels. Only the panels hidden
  // here leave the showing map, so one shown meanwhile stays listed.
  for (const std::string& key : dicShowingUI.Keys()) {
    // Looked up afresh each time, because an earlier OnHide may have hidden or destroyed this
    // panel. Unlike HideUI, this loop does not retry the waiting list.
    UIBase* panel = Live(dicShowingUI, key);
    if (!panel || !pred(*panel)) continue;
    panel->Hide({});
    dicShowingUI.Erase(key);
  }
}

void UIMgr::HideAllUI(bool isHideAbove) {
  if (isHideAbove)
    HideWhere([](const UIBase&) { return true; });
  else
    HideWhere([](const UIBase& ui) { return ui.uiLevel != UILevel::Bottom; });
}

void UIMgr::HideUILevel(UILevel uiLevel) {
  HideWhere([uiLevel](const UIBase& ui) { return ui.uiLevel == uiLevel; });
}

// Empties six layers without calling Hide on the panels; children of WorldToScreenTrans are left
// in place.
void UIMgr::ClearUIRoot() {
  for (const engine::Ref<engine::Transform>* layer :
       {&BottomTrans, &ViewTrans, &DialogTrans, &FrontTrans, &GuideTrans, &TipsTrans})
    DeletePanel(layer->Resolve());
  // With the list empty, panels loaded afterwards run Init again.
  initPanelList.clear();
  dicAllUI.Clear();
  dicShowingUI.Clear();
  WaitingShowList.clear();
}

void UIMgr::DeletePanel(engine::Transform* parentTrans) {
  if (parentTrans) TransformExtension::DestroyAllChild(parentTrans);
}

int UIMgr::GetShowUICount() {
  int count = 0;
  // Dead entries are pruned by Live during the count, so only panels that still exist are
  // included.
  for (const std::string& key : dicShowingUI.Keys())
    if (Live(dicShowingUI, key)) ++count;
  return count;
}

int UIMgr::GetShowUICount_NotUp() {
  int count = 0;
  for (const std::string& key : dicShowingUI.Keys())
    if (UIBase* ui = Live(dicShowingUI, key); ui && !ui->AlwaysDisplayed) ++count;
  return count;
}

engine::Transform* UIMgr::GetPanelParen(UILevel uiLevel) const {
  switch (uiLevel) {
    case UILevel::WorldToScreen:
      return WorldToScreenTrans.Resolve();
    case UILevel::Bottom:
      return BottomTrans.Resolve();
    case UILevel::View:
      return ViewTrans.Resolve();
    case UILevel::Dialog:
      return DialogTrans.Resolve();
    case UILevel::Front:
      return FrontTrans.Resolve();
    case UILevel::Guide:
      return GuideTrans.Resolve();
    case UILevel::Tips:
      return TipsTrans.Resolve();
  }
  // Reached only when the value is none of the seven levels.
  return nullptr;
}

// ---------------------------------------------------------------- wait list

UIMgr::WaitParam UIMgr::GetWaitParam(const engine::TypeInfo* panelType, const UIData& uiDataBase,
                                     const std::vector<const engine::TypeInfo*>& conditionPanelArray) {
  return WaitParam{uiDataBase, conditionPanelArray, panelType};
}

// The conditions are the panels allowed to be on show, not panels that must be. With HomePagePanel
// and HeadPanel as conditions, showing just HomePagePanel passes (1 of 1), while adding TipsPanel
// to both fails (2 of 3) and queues the request. No conditions pass at once; with nothing showing
// the answer is false and nothing is queued.
bool UIMgr::IsCanShowUI(const engine::TypeInfo* panelType, const UIData& uiDataBase,
                        const std::vector<const engine::TypeInfo*>& conditonPanelType) {
  if (conditonPanelType.empty()) return true;
  const int showing = GetShowUICount();
  if (showing == 0) return false;
  int matching = 0;
  for (const std::string& key : dicShowingUI.Keys()) {
    UIBase* ui = Live(dicShowingUI, key);
    if (!ui) continue;
    for (const engine::TypeInfo* condition : conditonPanelType)
      if (condition && ui->object()->name == condition->name) {
        ++matching;
        // Counts each panel once, even if the condition list repeats a type; a double count would
        // upset the comparison with showing.
        break;
      }
  }
  if (matching == showing) return true;
  // A panel type waits at most once through this path: a repeated request replaces the data but
  // keeps the position and conditions of the first.
  for (WaitParam& waiting : WaitingShowList)
    if (waiting.panelType == panelType) {
      waiting.uiDataBase = uiDataBase;
      return false;
    }
  WaitingShowList.push_back(GetWaitParam(panelType, uiDataBase, conditonPanelType));
  return false;
}

void UIMgr::CheckIsNeedShowWaitedUI() {
  // Each entry is examined once, in list order; a show may queue or release others.
  const std::vector<WaitParam> pass = WaitingShowList;
  for (const WaitParam& entry : pass) {
    // Shows made earlier in this pass count, so one released panel can keep the next entry
    // waiting.
    if (!IsCanShowUI(entry.panelType, entry.uiDataBase, entry.conditionPanelArray)) continue;
    auto it = std::find_if(WaitingShowList.begin(), WaitingShowList.end(),
                           [&](const WaitParam& w) { return w.panelType == entry.panelType; });
    // Removed before ShowUI, so that a nested pass started by a panel's hook does not show the
    // same entry again.
    if (it != WaitingShowList.end()) WaitingShowList.erase(it);
    // An entry without a panel type is dropped from the list and shows nothing.
    if (entry.panelType) ShowUI(entry.panelType->name, entry.uiDataBase);
  }
}

ENGINE_COMPONENT_DEFINE(UIMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(UIMgr)

}  // namespace Tovik
