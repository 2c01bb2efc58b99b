/*
 * Gives each test a running console: the constructor opens the key-value store, loads the template
 * from its JSON and calls MakeConsole, which shows the template and hands the result to the
 * installed start-up function. The template is kept for the fixture's lifetime, so MakeConsole can
 * be called again in the middle of a test to get a fresh console. After RestartStore such a
 * console sees just what the store wrote out. The store must be open before a console starts, and
 * the destructor closes it again.
 */
#include "ConsoleFixture.hpp"

#include <fstream>
#include <sstream>

#include "engine/platform/KeyValueStore.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/World.hpp"
#include "framework/Startup/DevelopMgr.hpp"
#include "framework/Startup/GameServices.hpp"

namespace devconsole {

ConsoleTest::ConsoleTest() {
  EXPECT_TRUE(engine::KeyValueStore::Shared().Open(prefs.path()));
  templ = engine::Ref<engine::Object>(LoadConsoleTemplate());
  MakeConsole();
}

ConsoleTest::~ConsoleTest() { engine::KeyValueStore::Shared().Close(); }

engine::Object* ConsoleTest::LoadConsoleTemplate() {
  const std::string path =
      std::string(PLAZA_DATA_DIR) + "/resources/" + std::string(Tovik::DevelopMgr::kDevelopPanelPath) + ".json";
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  engine::TemplateOptions options;
  options.source = path;
  engine::TemplateResult result = engine::LoadTemplate(text.str(), options);
  EXPECT_FALSE(engine::HasErrors(result.findings)) << engine::DescribeFindings(result.findings, path);
  return result.root.Resolve();
}

void ConsoleTest::MakeConsole() {
  // The old panel goes at once rather than at the end of a frame, so lookups by path cannot land
  // on its widgets.
  if (engine::Object* old = ui.panel()) engine::DestroyImmediate(old);
  engine::Object* console = ui.Show(templ.Resolve(), "Tips");
  ASSERT_NE(console, nullptr);
  const std::function<void(engine::Object*)> start = Tovik::GameServices::Get().StartDevelopPanel;
  ASSERT_TRUE(start) << "the console library installs its start-up";
  start(console);
}

void ConsoleTest::RestartStore() {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  store.Close();
  ASSERT_TRUE(store.Open(prefs.path()));
}

Tovik::DevelopPanelMgr& ConsoleTest::Mgr() const { return *ui.panel()->GetComponent<Tovik::DevelopPanelMgr>(); }

Tovik::DevelopConsolePanel* ConsoleTest::Console() const {
  engine::Object* window = ui.Find(kConsole);
  return window ? window->GetComponent<Tovik::DevelopConsolePanel>() : nullptr;
}

void ConsoleTest::Open(int tab) {
  // The icon is tapped just when it is visible, so Open also works as a plain tab change on an
  // unfolded panel.
  if (ui.IsVisible("Icon")) {
    ASSERT_TRUE(ui.Tap("Icon"));
  }
  ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Tab" + std::to_string(tab)));
}

std::vector<std::string> ConsoleTest::ListedRows() const {
  std::vector<std::string> out;
  const engine::Object* rows = ui.Find(kRows);
  if (!rows) return out;
  const engine::Transform* t = rows->transform();
  for (size_t i = 0; i < t->childCount(); ++i) {
    const engine::Object* row = t->GetChild(i)->object();
    // Pooled rows stay in the hierarchy while inactive; counting them would report messages that
    // are not listed.
    if (!row->activeSelf()) continue;
    if (const auto* text = row->GetComponent<engine::Text>()) out.push_back(text->text);
  }
  return out;
}

void ConsoleTest::ClearCaptured() {
  Mgr().GetConsoleLogDic().clear();
  Mgr().WarningCount = 0;
  Mgr().ErrorCount = 0;
}

}  // namespace devconsole
