/*
 * Lists the manager's stored log entries as rows and keeps the list in step while new ones arrive.
 * Awake restores the saved switches and wires the widgets; OnEnable redraws from the store and
 * then hooks the manager's three callbacks. A change of filter or search clears the list and draws
 * it again from the store, so hidden entries are never lost. Rows are pooled: clearing only
 * deactivates them, and an inactive row is what the next entry reuses. Rows and entries are tied
 * by id alone.
 */
#include "devconsole/DevelopConsolePanel.hpp"

#include <algorithm>

#include "engine/scene/Instantiate.hpp"
#include "engine/ui/Canvas.hpp"
#include "framework/Extension/TransformExtension.hpp"
#include "framework/Serializ/PlayerPrefsbHelp.hpp"

namespace Tovik {

// ---------------------------------------------------------------- DevelopLogID

void DevelopLogID::Awake() {
  // The listener holds a reference that is resolved on each click, not a raw pointer, so a click
  // after the row is gone does nothing.
  const engine::Ref<DevelopLogID> self(this);
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener([self] {
      if (DevelopLogID* row = self.Resolve()) row->OnClick();
    });
}

engine::Text* DevelopLogID::logText() {
  // Looked up on first use and kept; a reference that no longer resolves is looked up again.
  if (!logText_.Resolve()) logText_ = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  return logText_.Resolve();
}

void DevelopLogID::SetText(const std::string& text) {
  // The plain text is kept apart from the widget so that CollapseText can rebuild from it.
  logStr = text;
  if (engine::Text* t = logText()) t->SetText(text);
}

void DevelopLogID::CollapseText(int count) {
  if (count >= 100) return;
  // Built from logStr, not from the shown text, so counts replace each other: "A (3)" is followed
  // by "A (4)", not "A (3) (4)".
  if (engine::Text* t = logText()) t->SetText(logStr + " (" + std::to_string(count) + ")");
}

void DevelopLogID::OnClick() { DevelopConsolePanel::Ins()->OnLogClick(id); }

// ---------------------------------------------------------------- DevelopConsolePanel

void DevelopConsolePanel::Awake() {
  // With nothing stored yet, the view is unlocked and all three types are shown.
  m_lock = PlayerPrefsbHelp::GetBool(kLockKey, false);
  m_normalLog = PlayerPrefsbHelp::GetBool(kNormalKey, true);
  m_warningLog = PlayerPrefsbHelp::GetBool(kWarningKey, true);
  m_errorLog = PlayerPrefsbHelp::GetBool(kErrorKey, true);
  if (engine::Text* detail = detailText.Resolve()) detail->SetText("");

  const engine::Ref<DevelopConsolePanel> self(this);
  if (engine::Button* clear = clearBtn.Resolve())
    clear->onClick.AddListener([self] {
      DevelopConsolePanel* panel = self.Resolve();
      if (!panel) return;
      // Rows go first, then the store behind them; clearing the rows alone would let the next
      // redraw bring the old entries back.
      panel->ClearLog();
      // The counters of the frame stay as they are.
      DevelopPanelMgr::Ins()->GetConsoleLogDic().clear();
    });
  if (engine::Toggle* lock = lockToggle.Resolve()) {
    // Set without notifying, so that restoring the stored value does not count as a change by the
    // user.
    lock->SetIsOnWithoutNotify(m_lock);
    lock->onValueChanged.AddListener([self](bool value) {
      DevelopConsolePanel* panel = self.Resolve();
      if (!panel) return;
      panel->m_lock = value;
      PlayerPrefsbHelp::SetBool(kLockKey, value);
    });
  }
  WireTypeToggle(normalToggle, &DevelopConsolePanel::m_normalLog, kNormalKey);
  WireTypeToggle(warningToggle, &DevelopConsolePanel::m_warningLog, kWarningKey);
  WireTypeToggle(errorToggle, &DevelopConsolePanel::m_errorLog, kErrorKey);
  if (engine::InputField* search = searchInput.Resolve())
    search->onEndEdit.AddListener([self](const std::string& text) {
      DevelopConsolePanel* panel = self.Resolve();
      if (!panel) return;
      panel->m_filterStr = text;
      panel->ClearLog();
      panel->DrwaLog();
    });
}

// Binds one type switch to its flag and its preference key; the member pointer lets the three
// switches share this code. The flag must already be loaded, since the toggle takes its starting
// state from it.
void DevelopConsolePanel::WireTypeToggle(const engine::Ref<engine::Toggle>& ref, bool DevelopConsolePanel::*flag,
                                         const char* key) {
  engine::Toggle* toggle = ref.Resolve();
  if (!toggle) return;
  toggle->SetIsOnWithoutNotify(this->*flag);
  const engine::Ref<DevelopConsolePanel> self(this);
  toggle->onValueChanged.AddListener([self, flag, key](bool value) {
    DevelopConsolePanel* panel = self.Resolve();
    if (!panel) return;
    // Compared before the flag is overwritten, so the preference is written only on a real change.
    // The redraw below happens either way.
    if (panel->*flag != value) PlayerPrefsbHelp::SetBool(key, value);
    panel->*flag = value;
    panel->ClearLog();
    panel->DrwaLog();
  });
}

void DevelopConsolePanel::OnEnable() {
  // Rows made for messages that arrived while the window was hidden would
  // otherwise be listed a second time by the redraw.
  ClearLog();
  DrwaLog();
  const engine::Ref<DevelopConsolePanel> self(this);
  DevelopPanelMgr* mgr = DevelopPanelMgr::Ins();
  // Plain assignment, so enabling the window again replaces the callbacks and does not stack them.
  // They stay set while it is hidden.
  mgr->OnLogReceive = [self](const ConsoleLogRef& entry) {
    if (DevelopConsolePanel* panel = self.Resolve()) panel->OnLogReceive(entry);
  };
  mgr->OnLogCollapse = [self](const ConsoleLogRef& entry) {
    if (DevelopConsolePanel* panel = self.Resolve()) panel->OnLogCollapse(entry);
  };
  mgr->OnDiSpawn = [self](const ConsoleLogRef& dropped, const ConsoleLogRef& added) {
    if (DevelopConsolePanel* panel = self.Resolve()) panel->OnDiSpawn(dropped, added);
  };
}

void DevelopConsolePanel::DrwaLog() {
  // A copy: listing may log, and a logged message changes the store.
  const std::deque<ConsoleLogRef> entries = DevelopPanelMgr::Ins()->GetConsoleLogDic();
  for (const ConsoleLogRef& entry : entries) InstantiateLog(entry);
}

void DevelopConsolePanel::ClearLog() {
  // Goes over the whole pool, not just the listed rows, so each living row becomes free for
  // SpawnLogItem.
  for (const engine::Ref<DevelopLogID>& ref : spawnPoolList)
    if (DevelopLogID* row = ref.Resolve()) row->object()->SetActive(false);
  DevelopLogIDList.clear();
}

void DevelopConsolePanel::InstantiateLog(const ConsoleLogRef& entry) {
  if (!entry) return;
  switch (entry->logType) {
    case ConsoleLogType::Error:
      if (!m_errorLog) return;
      break;
    case ConsoleLogType::Warning:
      if (!m_warningLog) return;
      break;
    case ConsoleLogType::Normal:
      if (!m_normalLog) return;
      break;
  }
  // A case-sensitive substring match on the stored message; an empty search text lets everything
  // through.
  if (!m_filterStr.empty() && entry->message.find(m_filterStr) == std::string::npos) return;
  DevelopLogID* row = SpawnLogItem();
  if (!row) return;
  row->SetText(entry->message);
  // Ties the row to its entry: clicks and repeat counts find each other through this id.
  row->id = entry->id;
  DevelopLogIDList.emplace_back(row);
}

DevelopLogID* DevelopConsolePanel::SpawnLogItem() {
  DevelopLogID* row = nullptr;
  for (const engine::Ref<DevelopLogID>& ref : spawnPoolList) {
    DevelopLogID* pooled = ref.Resolve();
    // Inactive means free. A row in use must therefore stay active, or the next entry would take
    // it over.
    if (pooled && !pooled->object()->activeSelf()) {
      row = pooled;
      break;
    }
  }
  engine::RectTransform* parent = logParent.Resolve();
  if (!row) {
    const DevelopLogID* source = logTemplate.Resolve();
    if (!source || !parent) return nullptr;
    row = engine::Instantiate(source, parent);
    if (!row) return nullptr;
    spawnPoolList.emplace_back(row);
  }
  if (parent) row->transform()->SetParent(parent, false);
  // A reused row still sits at its old place among its siblings, so it is moved to the end to keep
  // the display in arrival order.
  row->transform()->SetAsLastSibling();
  TransformExtension::LocalIdentity(row);
  row->object()->SetActive(true);
  return row;
}

void DevelopConsolePanel::SetScrollRectPos() {
  if (m_lock) return;
  engine::ScrollRect* scroll = scrollRect.Resolve();
  if (!scroll) return;
  // Layout must be brought up to date first, or the position would be applied to the content's
  // size before the latest row. Position 0 is the bottom, where the newest row is.
  engine::Canvas::ForceUpdateCanvases();
  scroll->SetVerticalNormalizedPosition(0.0f);
}

void DevelopConsolePanel::OnLogReceive(const ConsoleLogRef& entry) {
  if (!entry) return;
  SetScrollRectPos();
  InstantiateLog(entry);
  // The scroll before the row was added could not take it into account, so the view is moved
  // again.
  SetScrollRectPos();
}

void DevelopConsolePanel::OnLogCollapse(const ConsoleLogRef& entry) {
  if (!entry) return;
  // An entry held back by the filters has no row, and its repeat then changes nothing here.
  for (const engine::Ref<DevelopLogID>& ref : DevelopLogIDList) {
    DevelopLogID* row = ref.Resolve();
    if (row && row->id == entry->id) {
      row->CollapseText(entry->count);
      return;
    }
  }
}

void DevelopConsolePanel::OnDiSpawn(const ConsoleLogRef&, const ConsoleLogRef& added) {
  if (DevelopLogIDList.empty() || !added) return;
  // A copy, because erasing the front element below would invalidate a reference to it.
  const engine::Ref<DevelopLogID> first = DevelopLogIDList.front();
  DevelopLogID* row = first.Resolve();
  if (!row) return;
  row->id = added->id;
  row->SetText(added->message);
  row->transform()->SetAsLastSibling();
  DevelopLogIDList.erase(DevelopLogIDList.begin());
  // The row moved to the end of its siblings, so it moves to the end of the list too; the next
  // drop takes the list's front as the oldest row.
  DevelopLogIDList.push_back(first);
  SetScrollRectPos();
}

void DevelopConsolePanel::OnLogClick(uint64_t wanted) {
  // An id no longer in the store gives null after an error is logged, and the detail text stays as
  // it was.
  const ConsoleLogRef entry = DevelopPanelMgr::Ins()->GetConsoleLogParm(wanted);
  if (!entry) return;
  if (engine::Text* detail = detailText.Resolve()) detail->SetText(entry->message + "\n\n" + entry->stackTrace);
}

ENGINE_COMPONENT_DEFINE(DevelopLogID, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(DevelopConsolePanel, engine::Component, "Tovik")
SINGLETON_DEFINE(DevelopConsolePanel)

}  // namespace Tovik
