/*
 * Gives each panel test an engine with the game's UI root and serves panel templates built from
 * short JSON. The constructor installs FakeAssets in the asset manager and starts the root;
 * AddPanel then writes a template and AddTemplate stores its handle where the UI manager's loads
 * look. The call log, task tip and wait list are static, so they are reset around each test.
 */
#include "framework/UI/UiFixture.hpp"

#include "engine/platform/Paths.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/UIMgrLoader.hpp"

namespace uifw {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

UiTest::UiTest() {
  const std::filesystem::path data = PLAZA_DATA_DIR;
  engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
  Calls().clear();
  Tovik::TaskTipsState::taskTipsByteStr.clear();
  Tovik::TaskTipsState::taskTipsType = Tovik::TaskType::None;
  // The harness's stand-in root gives way to the game's own, made from its template.
  engine::DestroyImmediate(ui.root());
  Tovik::AssetMgr* assets = Tovik::AssetMgr::Ins();
  // Keeps the asset manager, and the loader set on it, through tests that load another scene.
  engine::KeepAlive(assets->object());
  assets->assetLoader = std::make_unique<FakeAssets>();
  UIMgrLoader::Init();
}

UiTest::~UiTest() {
  Tovik::UIMgr::ClearWaitList();
  Tovik::TaskTipsState::taskTipsByteStr.clear();
  Tovik::TaskTipsState::taskTipsType = Tovik::TaskType::None;
  engine::Paths::Configure({});
}

void UiTest::AddTemplate(std::string_view key, std::string_view json) {
  engine::TemplateOptions options;
  options.source = std::string(key);
  engine::TemplateResult result = engine::LoadTemplate(json, options);
  ASSERT_TRUE(result.root.IsAlive()) << engine::DescribeFindings(result.findings, key);
  // The key serves as both bundle and asset name. Registering it again replaces the handle, but
  // panels already made stay as they are.
  Assets().assets[{std::string(key), std::string(key)}] = result.root.handle();
}

void UiTest::AddPanel(std::string_view className, std::string_view fieldsJson, std::string_view extra) {
  const std::string name(className);
  std::string json = R"({"name": ")" + name + R"(", "layer": "UI",
      "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 200]},
      "components": [{"type": "UiTest.)" +
                     name + R"(", "fields": )" + std::string(fieldsJson) + "}]";
  // The comma is added here, so extra must be bare JSON members without a leading comma.
  if (!extra.empty()) json += ", " + std::string(extra);
  json += "}";
  AddTemplate(Tovik::UIMgr::Key(name), json);
}

// The unchecked cast holds only while the loader installed by the constructor is in place.
FakeAssets& UiTest::Assets() { return *static_cast<FakeAssets*>(Tovik::AssetMgr::Ins()->assetLoader.get()); }

engine::Object* UiTest::Layer(std::string_view name) const {
  engine::Object* root = engine::Object::Find("UIRoot");
  engine::Transform* t = root ? root->transform()->Find("Canvas/" + std::string(name)) : nullptr;
  return t ? t->object() : nullptr;
}

ENGINE_COMPONENT_DEFINE(RecordingPanel, UIBase, "UiTest")

}  // namespace uifw
