#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devconsole/DevelopPanelMgr.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// One row of the log console: the text of one stored entry.
class DevelopLogID : public engine::Component {
 public:
  uint64_t id = 0;
  std::string logStr;

  void SetText(const std::string& text);
  // "<text> (<count>)" below 100 repeats; from 100 on the row keeps its text.
  void CollapseText(int count);
  void OnClick();
  // The row's own text widget.
  engine::Text* logText();

 protected:
  // The row's button is wired here: templates carry no listeners.
  void Awake() override;

 private:
  engine::Ref<engine::Text> logText_;
};
ENGINE_COMPONENT_DECL(DevelopLogID)

// Tab window 0 of the overlay: lists the captured messages, filtered by type
// and by a search text, scrolled to the newest unless locked, with the detail
// of a tapped row. The store belongs to DevelopPanelMgr; this window follows
// it through the manager's three actions.
class DevelopConsolePanel : public Singleton<DevelopConsolePanel> {
 public:
  static constexpr const char* kLockKey = "ConsolePanelm_lock";
  static constexpr const char* kNormalKey = "ConsolePanelm_normalLog";
  static constexpr const char* kWarningKey = "ConsolePanelm_warningLog";
  static constexpr const char* kErrorKey = "ConsolePanelm_errorLog";

  // ---- widgets
  engine::Ref<engine::Button> clearBtn;
  engine::Ref<engine::Toggle> lockToggle;
  engine::Ref<engine::Toggle> normalToggle;
  engine::Ref<engine::Toggle> warningToggle;
  engine::Ref<engine::Toggle> errorToggle;
  engine::Ref<engine::InputField> searchInput;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> logParent;
  engine::Ref<DevelopLogID> logTemplate;
  engine::Ref<engine::Text> detailText;

  bool m_lock = false;
  bool m_normalLog = true;
  bool m_warningLog = true;
  bool m_errorLog = true;
  std::string m_filterStr;
  std::vector<engine::Ref<DevelopLogID>> DevelopLogIDList;  // the rows listed, in order
  std::vector<engine::Ref<DevelopLogID>> spawnPoolList;     // every row ever made

  void DrwaLog();
  void ClearLog();
  void InstantiateLog(const ConsoleLogRef& entry);
  DevelopLogID* SpawnLogItem();
  void SetScrollRectPos();
  void OnLogReceive(const ConsoleLogRef& entry);
  void OnLogCollapse(const ConsoleLogRef& entry);
  void OnDiSpawn(const ConsoleLogRef& dropped, const ConsoleLogRef& added);
  void OnLogClick(uint64_t id);

  FIELDS(DevelopConsolePanel, field("clearBtn", &DevelopConsolePanel::clearBtn),
         field("lockToggle", &DevelopConsolePanel::lockToggle),
         field("normalToggle", &DevelopConsolePanel::normalToggle),
         field("warningToggle", &DevelopConsolePanel::warningToggle),
         field("errorToggle", &DevelopConsolePanel::errorToggle),
         field("searchInput", &DevelopConsolePanel::searchInput), field("scrollRect", &DevelopConsolePanel::scrollRect),
         field("logParent", &DevelopConsolePanel::logParent), field("logTemplate", &DevelopConsolePanel::logTemplate),
         field("detailText", &DevelopConsolePanel::detailText))

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { ClearLog(); }

 private:
  void WireTypeToggle(const engine::Ref<engine::Toggle>& toggle, bool DevelopConsolePanel::*flag, const char* key);
};
ENGINE_COMPONENT_DECL(DevelopConsolePanel)
SINGLETON_DECL(DevelopConsolePanel)

}  // namespace Tovik
