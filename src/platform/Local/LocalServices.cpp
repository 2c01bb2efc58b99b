#include "platform/Local/LocalServices.hpp"

#include <memory>
#include <utility>

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Resources.hpp"

namespace Tovik::Local {

namespace {

// Re-posts itself each frame until its time has come, so the wait runs on
// unscaled time and holds at time scale 0 like any answer from outside.
void PostWhenDue(engine::Engine* engine, double due, std::shared_ptr<std::function<void()>> answer) {
  engine->PostToMain([engine, due, answer] {
    // Compared before engine is used: after a restart the pointer may dangle, and the answer
    // belongs to the old run anyway.
    if (engine::Engine::Current() != engine) return;
    // The tiny tolerance keeps a rounding error from costing one more frame. Asked at 10.0 with a
    // delay of 0.3, the answer is due at 10.3: a frame at 10.29 posts again, one at 10.31 runs it.
    if (engine->clocks().unscaledTime + 1e-9 < due) {
      PostWhenDue(engine, due, answer);
      return;
    }
    const std::function<void()> run = *answer;
    if (run) run();
  });
}

std::optional<LocalServicesSetting>& Cached() {
  static std::optional<LocalServicesSetting> cached;
  return cached;
}

// Negative numbers and other types are ignored, so an adLoadDelay of -1 leaves the default 0.5.
void ReadNumber(const engine::JsonValue& doc, const char* key, double& out) {
  double value = 0;
  if (const engine::JsonValue* v = doc.Find(key); v && v->GetDouble(value) && value >= 0) out = value;
}

void ReadText(const engine::JsonValue& doc, const char* key, std::string& out) {
  if (const engine::JsonValue* v = doc.Find(key); v && v->IsString()) out = v->text;
}

}  // namespace

void AnswerLater(double delaySeconds, std::function<void()> answer) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine || !answer) return;
  const double due = engine->clocks().unscaledTime + (delaySeconds > 0 ? delaySeconds : 0.0);
  PostWhenDue(engine, due, std::make_shared<std::function<void()>>(std::move(answer)));
}

std::optional<std::filesystem::path> StatePath(std::string_view name) {
  const std::filesystem::path root = engine::Paths::persistentDataPath() / "LocalServices";
  std::optional<std::filesystem::path> path = engine::files::SafeJoin(root, name);
  if (!path) {
    engine::Log::Error("LocalServices: refused state name " + std::string(name));
    return std::nullopt;
  }
  // The name may hold subfolders: for "Cloud/a.bin" the folder made is LocalServices/Cloud.
  if (!engine::files::CreateDirs(path->parent_path())) {
    engine::Log::Error("LocalServices: cannot create " + path->parent_path().string());
    return std::nullopt;
  }
  return path;
}

bool WriteState(const std::filesystem::path& path, std::string_view text) {
  std::string error;
  if (engine::files::WriteAtomic(path, text, &error)) return true;
  engine::Log::Error("LocalServices: cannot write " + path.string() + ": " + error);
  return false;
}

const LocalServicesSetting& LocalServicesSetting::Get() {
  std::optional<LocalServicesSetting>& cached = Cached();
  if (cached) return *cached;
  // Defaults go into the cache before loading, so a missing or broken asset is not tried again on
  // later calls.
  cached.emplace();
  std::optional<std::string> text = engine::Resources::LoadText("ModulesAssets/LocalServices");
  if (!text) return *cached;
  std::string error;
  std::optional<engine::JsonValue> doc = engine::ParseJson(*text, &error, 8);
  if (!doc || !doc->IsObject()) {
    engine::Log::Error("LocalServices: the settings asset is not a JSON object: " + error);
    return *cached;
  }
  LocalServicesSetting& s = *cached;
  ReadNumber(*doc, "bridgeAnswerDelay", s.bridgeAnswerDelay);
  ReadNumber(*doc, "consentAnswerDelay", s.consentAnswerDelay);
  ReadNumber(*doc, "adsInitDelay", s.adsInitDelay);
  ReadNumber(*doc, "adLoadDelay", s.adLoadDelay);
  ReadNumber(*doc, "adRewardDelay", s.adRewardDelay);
  ReadNumber(*doc, "storeAnswerDelay", s.storeAnswerDelay);
  ReadNumber(*doc, "cloudAnswerDelay", s.cloudAnswerDelay);
  ReadText(*doc, "storeCurrency", s.storeCurrency);
  ReadText(*doc, "storeCurrencySymbol", s.storeCurrencySymbol);
  if (const engine::JsonValue* prices = doc->Find("storePrices"); prices && prices->IsObject())
    for (const engine::JsonMember& m : prices->members)
      if (m.second.IsString()) s.storePrices[m.first] = m.second.text;
  ReadText(*doc, "userName", s.userName);
  ReadText(*doc, "userId", s.userId);
  return s;
}

// A price given as a JSON number is skipped on loading, so its product costs the default here as
// well.
std::string LocalServicesSetting::PriceOf(const std::string& productId) const {
  auto it = storePrices.find(productId);
  return it == storePrices.end() ? kDefaultPrice : it->second;
}

void LocalServicesSetting::Set(std::optional<LocalServicesSetting> setting) { Cached() = std::move(setting); }

// Serial 0 stands for no world; PerEngine compares serials, so a change in this value resets its
// state.
uint64_t CurrentWorldSerial() {
  const engine::World* world = engine::World::Current();
  return world ? world->serial() : 0;
}

}  // namespace Tovik::Local
