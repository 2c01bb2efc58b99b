/*
 * Captures log messages into a bounded store, counts warnings and errors, and runs the overlay's
 * icon, tabs and frame rate display. Init subscribes to the log; messages from other threads are
 * posted to the main thread, so the store is touched there alone. Each message is then merged with
 * a repeat or added as a new entry, and the console window hears of it through one of three
 * callbacks. Update does nothing until Init has run, and OnDestroy ends the subscription.
 */
#include "devconsole/DevelopPanelMgr.hpp"

#include <algorithm>
#include <string>

#include "engine/base/MainThread.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/World.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/UiSystem.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "framework/Singleton/WorldRef.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

namespace {

constexpr size_t kLabelWidth = 12;

// The input the player's fingers reach: the UI system's when one runs, else the engine's.
const engine::Input* LiveInput() {
  if (engine::UiSystem* ui = engine::UiSystem::Current()) return &ui->input();
  if (engine::Engine* e = engine::Engine::Current()) return &e->input();
  return nullptr;
}

}  // namespace

void DevelopPanelMgr::Init() {
  // fpsDisplay doubles as the mark of a finished Init; a second call would subscribe and wire
  // every button again.
  if (fpsDisplay) return;
  m_recive = true;
  const engine::Ref<DevelopPanelMgr> self(this);
  // The subscription outlives a world torn down without callbacks: it must
  // never reach an object of a later engine through a reused handle.
  WorldRef<DevelopPanelMgr> live;
  live.Store(this);
  // The handler needs its own subscription number to remove itself, but that number exists only
  // once Subscribe returns. The shared cell is captured now and filled right after.
  auto subscription = std::make_shared<int>(0);
  logSubscription_ = engine::Log::Subscribe(
      [live, subscription](const std::string& message, const std::string& stackTrace, engine::LogType type) {
        // A worker's message normally arrives through the engine's post queue;
        // one delivered on its own thread is posted here: the list is the main thread's.
        if (!engine::MainThread::IsCurrent()) {
          // Message and trace are captured by value, since the references may be dead when the
          // posted call runs. The manager is resolved only then, on the main thread.
          engine::PostToMain([live, message, stackTrace, type] {
            if (DevelopPanelMgr* panel = live.Resolve()) panel->OnLogMessageReceived(message, stackTrace, type);
          });
          return;
        }
        const engine::World* current = engine::World::Current();
        if (current && current->serial() != live.world) {
          // Its engine is gone (a torn-down world runs no OnDestroy).
          engine::Log::Unsubscribe(*subscription);
          return;
        }
        if (DevelopPanelMgr* panel = live.Resolve()) panel->OnLogMessageReceived(message, stackTrace, type);
      });
  *subscription = logSubscription_;
  if (AutoMachCanvasScaler* scaler = canvasScaler.Resolve()) scaler->Init(false);
  SetText(warningText, "0");
  SetText(errorText, "0");
  fpsDisplay = std::make_unique<FPSDisplay>();
  if (DevelopUIDrag* icon = smallIcon.Resolve())
    icon->ClickAction.AddListener([self] {
      if (DevelopPanelMgr* panel = self.Resolve()) panel->ShowFullIcon();
    });
  for (size_t i = 0; i < tabBtns.size(); ++i)
    if (engine::Button* tab = tabBtns[i].Resolve())
      tab->onClick.AddListener([self, i] {
        if (DevelopPanelMgr* panel = self.Resolve()) panel->ShowPanel(static_cast<int>(i));
      });
  // Picks the first window while setting up, so the full panel has content when the icon first
  // opens it.
  ShowPanel(0);
  if (engine::Button* close = closeBtn.Resolve())
    close->onClick.AddListener([self] {
      if (DevelopPanelMgr* panel = self.Resolve()) panel->ShowSmallIcon();
    });
  ShowSmallIcon();
}

void DevelopPanelMgr::ShowPanel(int i) {
  // Exactly the window at index i ends up active; an index outside the array hides them all.
  for (size_t k = 0; k < tabPanels.size(); ++k)
    if (engine::Object* window = tabPanels[k].Resolve()) window->SetActive(static_cast<int>(k) == i);
}

void DevelopPanelMgr::ShowSmallIcon() {
  if (DevelopUIDrag* icon = smallIcon.Resolve()) icon->object()->SetActive(true);
  if (engine::Object* panel = fullPanel.Resolve()) panel->SetActive(false);
}

void DevelopPanelMgr::ShowFullIcon() {
  if (DevelopUIDrag* icon = smallIcon.Resolve()) icon->object()->SetActive(false);
  if (engine::Object* panel = fullPanel.Resolve()) panel->SetActive(true);
}

// Switches between nothing visible and the small icon. The full panel is not reopened on the way
// back, even if it was open when everything was hidden.
void DevelopPanelMgr::HideAllPanel() {
  if (m_HideAll) {
    ShowSmallIcon();
  } else {
    if (DevelopUIDrag* icon = smallIcon.Resolve()) icon->object()->SetActive(false);
    if (engine::Object* panel = fullPanel.Resolve()) panel->SetActive(false);
  }
  m_HideAll = !m_HideAll;
}

void DevelopPanelMgr::OnLogMessageReceived(const std::string& message, const std::string& stackTrace,
                                           engine::LogType type) {
  if (!m_recive) return;
  // Type, text and trace all count, so the same text logged as a warning and as an error stays two
  // entries. The key uses the raw text, before colour tags are added.
  const std::string key =
      EncryptHelp::GetMD5HashFromString(std::string(engine::LogTypeName(type)) + message + stackTrace);
  // Finds the oldest match. Repeats below the collapse threshold are stored as entries of their
  // own with the same key, yet the count keeps growing on this first one.
  const auto same = std::find_if(ConsoleLogParmList.begin(), ConsoleLogParmList.end(),
                                 [&](const ConsoleLogRef& e) { return e->md5 == key; });
  if (same != ConsoleLogParmList.end()) {
    // A shared copy keeps the entry alive even if the callback empties the store.
    const ConsoleLogRef entry = *same;
    entry->count += 1;
    if (entry->count >= kCollapseCount) {
      // The callback is copied before the call so that replacing OnLogCollapse from inside it
      // cannot destroy the function being run.
      std::function<void(const ConsoleLogRef&)> collapse = OnLogCollapse;
      if (collapse) collapse(entry);
      // A collapsed repeat adds no entry and leaves the warning and error counters alone.
      return;
    }
  }

  auto log = std::make_shared<ConsoleLogParm>();
  switch (type) {
    case engine::LogType::Warning:
      log->logType = ConsoleLogType::Warning;
      // Stops at the cap, so the number shown no longer grows from there.
      WarningCount = std::min(WarningCount + 1, kMaxShownCount);
      SetText(warningText, std::to_string(WarningCount));
      break;
    case engine::LogType::Log:
      log->logType = ConsoleLogType::Normal;
      break;
    case engine::LogType::Error:
    case engine::LogType::Assert:
    case engine::LogType::Exception:
      log->logType = ConsoleLogType::Error;
      ErrorCount = std::min(ErrorCount + 1, kMaxShownCount);
      SetText(errorText, std::to_string(ErrorCount));
      break;
    default:
      log->logType = ConsoleLogType::Normal;
      break;
  }
  log->message = GetColorStr(message, log->logType);
  log->stackTrace = GetColorStr(stackTrace, ConsoleLogType::Normal);
  log->md5 = key;
  // Ids keep rising and are not reused after a drop, so a row cannot be matched to a different
  // entry by its id.
  log->id = id++;

  ConsoleLogParmList.push_back(log);
  // Tested after the push, so the store settles one below the limit: with a limit of 100, the
  // 100th entry pushes out the first and 99 remain.
  if (ConsoleLogParmList.size() < MaxLogCount) {
    std::function<void(const ConsoleLogRef&)> receive = OnLogReceive;
    if (receive) receive(log);
  } else {
    // Held here because pop_front releases the store's share, and the callback still receives the
    // entry.
    const ConsoleLogRef oldest = ConsoleLogParmList.front();
    ConsoleLogParmList.pop_front();
    std::function<void(const ConsoleLogRef&, const ConsoleLogRef&)> dropped = OnDiSpawn;
    if (dropped) dropped(oldest, log);
  }
}

std::string DevelopPanelMgr::GetColorStr(std::string_view text, ConsoleLogType t) {
  switch (t) {
    case ConsoleLogType::Normal:
      return "<color=white>" + std::string(text) + "</color>";
    case ConsoleLogType::Warning:
      return "<color=yellow>" + std::string(text) + "</color>";
    case ConsoleLogType::Error:
      return "<color=red>" + std::string(text) + "</color>";
  }
  return {};
}

ConsoleLogRef DevelopPanelMgr::GetConsoleLogParm(uint64_t wanted) const {
  for (const ConsoleLogRef& e : ConsoleLogParmList)
    if (e->id == wanted) return e;
  // This error is itself a log message and goes through the same capture.
  engine::Log::Error("找不到ID: " + std::to_string(wanted));
  return nullptr;
}

std::string DevelopPanelMgr::GetInserSpaceString(std::string_view label, std::string_view value) {
  std::string line(label);
  // Characters, not bytes: the labels are mostly Chinese.
  const size_t length = engine::Utf8Length(label);
  // "游戏名" has 3 characters and gets 9 spaces, where its 9 bytes would give only 3.
  // "StreamingAssetsPath", with 19, is neither padded nor cut.
  if (length < kLabelWidth) line.append(kLabelWidth - length, ' ');
  line += ":      ";
  line += value;
  return line;
}

void DevelopPanelMgr::Update() {
  if (!fpsDisplay) return;
  // Unscaled time keeps the measured rate independent of the game's time scale.
  fpsDisplay->Update(engine::Time::unscaledDeltaTime());
  const float fps = fpsDisplay->GetFPS();
  // The text is rewritten only when the value changes or fpsText points to another widget, which
  // would not show the value yet.
  if (!(fpsShownOn_ == fpsText) || fps != fpsShown_) {
    SetText(fpsText, engine::numtext::G7(fps));
    fpsShownOn_ = fpsText;
    fpsShown_ = fps;
  }
  const engine::Input* input = LiveInput();
  // The interval keeps one five-finger touch from toggling on each frame; fingers held longer
  // toggle again once it has passed.
  if (input && input->touchCount() >= 5 && engine::Time::time() - inputTime > kHideAllInterval) {
    HideAllPanel();
    inputTime = engine::Time::time();
  }
}

void DevelopPanelMgr::OnDestroy() {
  if (logSubscription_ != 0) engine::Log::Unsubscribe(logSubscription_);
  // Zero stands for no subscription, so a second call does not unsubscribe again.
  logSubscription_ = 0;
}

void DevelopPanelMgr::SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Resolve()) t->SetText(value);
}

namespace {

// Runs during static initialisation and installs the start hook; Init is reached through it, not
// through Awake. A null instance, or one without this component, is ignored.
const bool kInstalled = [] {
  GameServices::Get().StartDevelopPanel = [](engine::Object* instance) {
    if (DevelopPanelMgr* panel = instance ? instance->GetComponent<DevelopPanelMgr>() : nullptr) panel->Init();
  };
  return true;
}();

}  // namespace

ENGINE_COMPONENT_DEFINE(DevelopPanelMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(DevelopPanelMgr)

}  // namespace Tovik
