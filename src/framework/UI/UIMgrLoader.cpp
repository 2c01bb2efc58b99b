/*
 * Brings up the UI root and hands control to its UI manager. A root already in the scene is used
 * as it is; otherwise the template text is parsed into a source object, that is cloned, and the
 * clone becomes the root. A template that can't be read or parsed is logged, and the manager is
 * then not started.
 */
#include "framework/UI/UIMgrLoader.hpp"

#include <optional>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Extension/TransformExtension.hpp"
#include "framework/UI/UIMgr.hpp"

void UIMgrLoader::Init() {
  if (engine::Object::Find("UIRoot")) {
    Tovik::UIMgr::Ins()->Init();
    return;
  }
  const std::string path(kUIRootPath);
  std::optional<std::string> json = engine::Resources::LoadText(path);
  if (!json) {
    engine::Log::Error("UIRoot: no template at " + path);
    return;
  }
  engine::TemplateOptions options;
  options.source = path;
  engine::TemplateResult loaded = engine::LoadTemplate(*json, options);
  engine::Object* source = loaded.root.Resolve();
  if (!source) {
    engine::Log::Error("UIRoot: the template is refused\n" + engine::DescribeFindings(loaded.findings, path));
    return;
  }
  engine::Object* root = engine::Instantiate(source);
  // The source has served once the clone exists; destroying it immediately, not later, means it is
  // gone before the manager's Init runs.
  engine::DestroyImmediate(source);
  root->name = "UIRoot";
  Tovik::TransformExtension::Identity(root->transform());
  if (auto* mgr = root->GetComponent<Tovik::UIMgr>())
    mgr->Init();
  else
    engine::Log::Error("UIRoot: the template carries no UIMgr");
}
