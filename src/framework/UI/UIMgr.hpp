#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/OrderedMap.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "framework/UI/UIBase.hpp"
#include "framework/UI/UILevel.hpp"

namespace Tovik {

// Owns every panel: creates it from its template on first show or preload,
// keeps it for the run (hidden when not shown), places it under its layer,
// runs its one-time Init before its first show and applies its show mode.
// A panel's key is its class name lower-cased; it is also the bundle and the
// asset name of its template. Sits on the UI root. Main thread only.
class UIMgr : public Singleton<UIMgr> {
 public:
  // A deferred show request.
  struct WaitParam {
    UIData uiDataBase;
    std::vector<const engine::TypeInfo*> conditionPanelArray;
    const engine::TypeInfo* panelType = nullptr;
  };
  using Action = std::function<void()>;

  std::vector<std::string> PreLoadPanelName = std::vector<std::string>(10);
  engine::Ref<engine::Transform> WorldToScreenTrans;
  engine::Ref<engine::Transform> BottomTrans;
  engine::Ref<engine::Transform> ViewTrans;
  engine::Ref<engine::Transform> DialogTrans;
  engine::Ref<engine::Transform> FrontTrans;
  engine::Ref<engine::Transform> GuideTrans;
  engine::Ref<engine::Transform> TipsTrans;
  engine::Ref<engine::Object> DesignObj;
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<engine::Transform> uiCameraTrans;
  engine::OrderedMap<std::string, engine::Ref<UIBase>> dicAllUI;
  engine::OrderedMap<std::string, engine::Ref<UIBase>> dicShowingUI;
  std::vector<std::string> initPanelList;
  static inline std::vector<WaitParam> WaitingShowList;

  // The key of a panel name: ASCII lower case, whatever the locale.
  static std::string Key(std::string_view panelName);
  // A panel type's key, made once: the HUD asks for its panels every frame.
  template <class T>
  static const std::string& KeyOf() {
    static const std::string key = Key(engine::TypeName<T>());
    return key;
  }

  void Init();
  void InitPreLoadPanel();
  void HideDesignObj();
  void OnSceneLoaded(const std::string& scene, engine::LoadSceneMode mode);
  static void ClearWaitList();

  void ShowUI(std::string_view panelAb_Name, const UIData& uiDataBase = nullptr);
  void HideUI(std::string_view panelName, const Action& action = {});
  void PreLoadUI(std::string_view panelAb_Name);
  // Looked up with panelName as the key exactly as given (no lower-casing).
  UIBase* GetUIByAllUIDic(std::string_view panelName);
  // Takes the name out of both maps; the panel object stays.
  void RemoveDic(std::string_view panelName);
  // true: every showing panel; false: all but those on the Bottom layer.
  void HideAllUI(bool isHideAbove);
  void HideUILevel(UILevel uiLevel);
  // Destroys every panel under the layers but WorldToScreen and forgets every
  // panel, init record and waiting request: the next show makes a new object.
  void ClearUIRoot();
  void DeletePanel(engine::Transform* parentTrans);
  int GetShowUICount();
  // Showing panels that are not AlwaysDisplayed.
  int GetShowUICount_NotUp();
  engine::Camera* GetUICamera() const { return uiCamera.Resolve(); }
  engine::Transform* GetUICameraTrans() const { return uiCameraTrans.Resolve(); }
  // Null for a value outside the seven layers.
  engine::Transform* GetPanelParen(UILevel uiLevel) const;

  // True when there is no condition, or every showing panel is one of the
  // condition panels. Otherwise the request waits (a waiting request of the
  // same panel type takes the new record) and the answer is false; with no
  // panel showing at all it is false and nothing waits.
  bool IsCanShowUI(const engine::TypeInfo* panelType, const UIData& uiDataBase,
                   const std::vector<const engine::TypeInfo*>& conditonPanelType);
  void CheckIsNeedShowWaitedUI();
  static WaitParam GetWaitParam(const engine::TypeInfo* panelType, const UIData& uiDataBase,
                                const std::vector<const engine::TypeInfo*>& conditionPanelArray);

  // Instantiates the template of key under its layer; ui is the new panel, or null on failure.
  bool LoadUiPrefab(const std::string& panelAb_Name, std::string_view panelName, UIBase*& ui);
  void UpdateOtherUIState(UIBase* ui);

  template <class T>
  void ShowUI(const UIData& uiDataBase = nullptr) {
    ShowUI(engine::TypeName<T>(), uiDataBase);
  }
  template <class T>
  void HideUI(const Action& action = {}) {
    HideUI(engine::TypeName<T>(), action);
  }
  template <class T>
  T* GetUIByAllUIDic() {
    UIBase* ui = Live(dicAllUI, KeyOf<T>());
    return ui ? engine::detail::As<T>(ui) : nullptr;
  }
  template <class T>
  bool CheckUIIsShow() {
    return IsShowing(KeyOf<T>());
  }
  template <class T>
  bool CheckUIisShow() {
    return CheckUIIsShow<T>();
  }
  bool IsShowing(const std::string& key);

  FIELDS(UIMgr, field("PreLoadPanelName", &UIMgr::PreLoadPanelName),
         field("WorldToScreenTrans", &UIMgr::WorldToScreenTrans), field("BottomTrans", &UIMgr::BottomTrans),
         field("ViewTrans", &UIMgr::ViewTrans), field("DialogTrans", &UIMgr::DialogTrans),
         field("FrontTrans", &UIMgr::FrontTrans), field("GuideTrans", &UIMgr::GuideTrans),
         field("TipsTrans", &UIMgr::TipsTrans), field("DesignObj", &UIMgr::DesignObj),
         field("uiCamera", &UIMgr::uiCamera), field("uiCameraTrans", &UIMgr::uiCameraTrans))

 protected:
  void OnDestroy() override;

 private:
  // The live panel of key in the map, or null; an entry whose panel was
  // destroyed outside ClearUIRoot is dropped (with its init record), so the
  // next show makes it anew.
  UIBase* Live(engine::OrderedMap<std::string, engine::Ref<UIBase>>& dic, const std::string& key);
  void Forget(const std::string& key);
  // Hide(none) on each showing panel that pred selects, then out of the showing map.
  void HideWhere(const std::function<bool(const UIBase&)>& pred);

  int sceneHook_ = 0;
};
ENGINE_COMPONENT_DECL(UIMgr)
SINGLETON_DECL(UIMgr)

}  // namespace Tovik
