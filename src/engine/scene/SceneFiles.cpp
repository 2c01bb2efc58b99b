/*
 * Turns a folder of JSON files into named scenes. Registration only lists the files; the closure
 * stored for each one reads, builds and reports when the scene is loaded, so edits to a file show
 * up at its next load.
 */
#include "engine/scene/SceneFiles.hpp"

#include <optional>

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Files.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

std::vector<std::string> RegisterSceneFiles(const std::filesystem::path& folder, AssetResolver resolveAsset) {
  std::vector<std::string> names;
  for (const std::string& file : files::List(folder)) {
    const std::filesystem::path path = folder / file;
    if (path.extension() != ".json") continue;
    std::string name = path.stem().string();
    // Everything is captured by value because the closure outlives this call and its loop
    // variables.
    SceneManager::RegisterScene(name, [path, name, resolveAsset] {
      const std::string source = path.filename().string();
      std::optional<std::string> text = files::ReadAllText(path);
      if (!text) {
        Log::Error("scene '" + name + "': cannot read " + path.string());
        return;
      }
      std::vector<TemplateFinding> findings = BuildScene(*text, {source, resolveAsset});
      // The text is parsed a second time just to compare names. A mismatch is only a warning, and
      // the file's stem stays the name the scene is loaded by.
      if (std::optional<JsonValue> doc = ParseJson(*text); doc && doc->IsObject())
        if (const JsonValue* named = doc->Find("scene"); named && named->IsString() && named->text != name)
          findings.push_back(
              {FindingLevel::Warning, "", "the file of scene '" + name + "' names it '" + named->text + "'"});
      // BuildScene has already removed its objects when there are errors, so only the report is
      // left to do.
      if (HasErrors(findings))
        Log::Error("scene '" + name + "' refused:\n" + DescribeFindings(findings, source));
      else if (!findings.empty())
        Log::Warning(DescribeFindings(findings, source));
    });
    // Moved last, after the registration and the closure have taken their copies.
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace engine
