#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devconsole/DevelopUIDrag.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "framework/Startup/DevelopMgr.hpp"
#include "framework/UI/AutoMachCanvasScaler.hpp"

namespace Tovik {

enum class ConsoleLogType { Normal = 0, Warning = 1, Error = 2 };

// One captured log message.
struct ConsoleLogParm {
  ConsoleLogType logType = ConsoleLogType::Normal;
  std::string message;     // wrapped in the colour tags of its type
  std::string stackTrace;  // wrapped in the white tags
  std::string md5;         // duplicate key of type name, message and stack trace
  uint64_t id = 0;         // running number of this game start
  int count = 0;           // repeats counted on this entry
};
using ConsoleLogRef = std::shared_ptr<ConsoleLogParm>;

// The developer overlay of the development model, on its template
// "ModulesAssets/DevelopPanel": a draggable icon that opens a panel of four
// tab windows (log console, cheat buttons, memory page, system page). From
// Init on it captures every log message of the process into a list of at most
// 99 entries, whether or not the console window is shown.
class DevelopPanelMgr : public Singleton<DevelopPanelMgr> {
 public:
  static constexpr size_t MaxLogCount = 100;
  static constexpr uint64_t kMaxShownCount = 999;
  // From this many repeats of one message its copies stop being stored.
  static constexpr int kCollapseCount = 5;
  // A five-finger toggle needs this much game time since the last one.
  static constexpr float kHideAllInterval = 2.0f;

  // ---- widgets
  std::vector<engine::Ref<engine::Button>> tabBtns;  // tab 0 to 3
  engine::Ref<engine::Button> closeBtn;
  std::vector<engine::Ref<engine::Object>> tabPanels;  // the four tab windows, in tab order
  engine::Ref<engine::Object> fullPanel;
  engine::Ref<DevelopUIDrag> smallIcon;
  engine::Ref<engine::Text> fpsText;
  engine::Ref<engine::Text> warningText;
  engine::Ref<engine::Text> errorText;
  engine::Ref<AutoMachCanvasScaler> canvasScaler;

  // ---- what the console window follows; each is copied before it runs.
  std::function<void(const ConsoleLogRef& entry)> OnLogReceive;
  std::function<void(const ConsoleLogRef& entry)> OnLogCollapse;
  std::function<void(const ConsoleLogRef& dropped, const ConsoleLogRef& added)> OnDiSpawn;

  uint64_t WarningCount = 0;
  uint64_t ErrorCount = 0;
  bool m_recive = true;
  bool m_HideAll = false;
  float inputTime = 0.0f;

  // Called once by DevelopMgr.LoadDebugPanel on the instantiated template.
  void Init();
  void ShowPanel(int i);
  void ShowSmallIcon();
  void ShowFullIcon();
  // The five-finger toggle: everything hidden, or back to the icon.
  void HideAllPanel();

  // The capture of one log message (main thread).
  void OnLogMessageReceived(const std::string& message, const std::string& stackTrace, engine::LogType type);

  static std::string GetColorStr(std::string_view text, ConsoleLogType t);
  std::deque<ConsoleLogRef>& GetConsoleLogDic() { return ConsoleLogParmList; }
  // Null (and an error log) when no stored entry has the id.
  ConsoleLogRef GetConsoleLogParm(uint64_t id) const;
  // label padded with spaces to 12 characters, ":      ", then value.
  static std::string GetInserSpaceString(std::string_view label, std::string_view value);

  const FPSDisplay* fps() const { return fpsDisplay.get(); }

  FIELDS(DevelopPanelMgr, field("tabBtns", &DevelopPanelMgr::tabBtns), field("closeBtn", &DevelopPanelMgr::closeBtn),
         field("tabPanels", &DevelopPanelMgr::tabPanels), field("fullPanel", &DevelopPanelMgr::fullPanel),
         field("smallIcon", &DevelopPanelMgr::smallIcon), field("fpsText", &DevelopPanelMgr::fpsText),
         field("warningText", &DevelopPanelMgr::warningText), field("errorText", &DevelopPanelMgr::errorText),
         field("canvasScaler", &DevelopPanelMgr::canvasScaler))

 protected:
  void Update() override;
  void OnApplicationQuit() override { m_recive = false; }
  void OnDestroy() override;

 private:
  static void SetText(const engine::Ref<engine::Text>& text, const std::string& value);

  std::deque<ConsoleLogRef> ConsoleLogParmList;
  uint64_t id = 0;
  std::unique_ptr<FPSDisplay> fpsDisplay;
  // What the frame-rate line last showed, and where: it is formatted again only
  // when the counter renews (twice a second), not every frame.
  engine::Ref<engine::Text> fpsShownOn_;
  float fpsShown_ = 0.0f;
  int logSubscription_ = 0;
};
ENGINE_COMPONENT_DECL(DevelopPanelMgr)
SINGLETON_DECL(DevelopPanelMgr)

}  // namespace Tovik
