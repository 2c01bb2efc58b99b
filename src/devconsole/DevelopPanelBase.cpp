/*
 * Builds a row of sub-tab buttons and shows the chosen tab's text lines through a shared set of
 * line objects. Each tab's lines are collected as strings in a map by name, and a derived page
 * adds them after the base Init has registered the names. Showing a tab rewrites and toggles the
 * line objects, which are created on demand and never destroyed here.
 */
#include "devconsole/DevelopPanelBase.hpp"

#include <algorithm>

#include "devconsole/DevelopPanelMgr.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Instantiate.hpp"
#include "framework/Extension/TransformExtension.hpp"

namespace Tovik {

void DevelopPanelBase::Awake() {
  m_selectIndex = 0;
  itemObjList.reserve(100);
  // A virtual call, so a derived page's Init runs; its tab names must be set before this point.
  Init();
}

void DevelopPanelBase::Init() {
  if (topBtnsArray.empty()) return;
  for (const std::string& name : topBtnsArray) ResgiterTopBtn(name);
  const engine::Button* source = topBtnTemplate.Resolve();
  engine::RectTransform* parent = topBtnParent.Resolve();
  // The tabs are registered by now, so a page without button widgets can still collect and show
  // items.
  if (!source || !parent) return;
  const engine::Ref<DevelopPanelBase> self(this);
  // Walks the map's keys, so a name listed twice gets one button.
  for (const std::string& name : panelBtnDic.Keys()) {
    engine::Button* button = engine::Instantiate(source, parent);
    if (!button) continue;
    TransformExtension::LocalIdentity(button);
    button->object()->SetActive(true);
    if (engine::Text* label = button->object()->GetComponentInChildren<engine::Text>(true)) label->SetText(name);
    button->onClick.AddListener([self, name] {
      DevelopPanelBase* page = self.Resolve();
      if (!page) return;
      // The index is looked up at click time by name, with 0 as the fallback if the name has gone.
      const auto at = std::find(page->topBtnsArray.begin(), page->topBtnsArray.end(), name);
      page->m_selectIndex = at == page->topBtnsArray.end() ? 0 : static_cast<int>(at - page->topBtnsArray.begin());
      page->ShowTopBtnItem(page->m_selectIndex);
    });
  }
}

void DevelopPanelBase::ResgiterTopBtn(const std::string& name) {
  // Registering a name again empties the lines it had.
  panelBtnDic.InsertOrAssign(name, {});
  tempRecotdList = name;
}

void DevelopPanelBase::ResgisterItem(std::string_view label, std::string_view value) {
  // Without a registered current tab the item is silently dropped.
  if (std::vector<std::string>* lines = panelBtnDic.Find(tempRecotdList))
    lines->push_back(DevelopPanelMgr::GetInserSpaceString(label, value));
}

void DevelopPanelBase::ShowTopBtnItem(int i) {
  const std::vector<std::string>* lines =
      i >= 0 && static_cast<size_t>(i) < topBtnsArray.size() ? panelBtnDic.Find(topBtnsArray[i]) : nullptr;
  if (!lines) {
    engine::Log::Error("请先注册按钮");
    return;
  }
  // A copy: making line objects runs their callbacks, which may change the map.
  const std::vector<std::string> shown = *lines;
  // Grows only. After a tab with 15 lines, one with 3 makes nothing new: the loop below rewrites 3
  // objects and hides 12.
  while (itemObjList.size() < shown.size()) {
    engine::Object* line = InstantiateObj();
    // Without the template or parent no line can be made, and looping on would never end.
    if (!line) break;
    itemObjList.emplace_back(line);
  }
  for (size_t k = 0; k < itemObjList.size(); ++k) {
    engine::Object* line = itemObjList[k].Resolve();
    if (!line) continue;
    line->SetActive(k < shown.size());
    if (k >= shown.size()) continue;
    if (engine::Text* text = line->GetComponent<engine::Text>()) text->SetText(shown[k]);
  }
}

engine::Object* DevelopPanelBase::InstantiateObj() {
  const engine::Text* source = itemTemplate.Resolve();
  engine::RectTransform* parent = itemParent.Resolve();
  if (!source || !parent) return nullptr;
  engine::Text* line = engine::Instantiate(source, parent);
  if (!line) return nullptr;
  TransformExtension::LocalIdentity(line);
  line->object()->SetActive(true);
  return line->object();
}

ENGINE_COMPONENT_DEFINE(DevelopPanelBase, engine::Component, "Tovik")

}  // namespace Tovik
