#include "systems/Store/FrontFixture.hpp"

#include "engine/scene/Object.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/UiFixture.hpp"
#include "systems/Tips/TipsMgr.hpp"

namespace fronttest {

FrontFixture::FrontFixture() : savedSystems_(Tovik::SystemsServices::Get()), savedGame_(Tovik::GameServices::Get()) {
  Mgr().data = NewGame();
  Tovik::LanguageData texts;
  for (int row = 1; row <= 14; ++row) texts._languageData[42].push_back("t42-" + std::to_string(row));
  Tovik::LanguageMgr::languageData = texts;
  // The tips overlay, already open, so the tips reach the recording slot.
  Tovik::TipsMgr::Ins()->tipsPanel = engine::Object::Create("TipsPanel")->AddComponent<uifw::TipsPanel>();
  Tovik::SystemsServices::Get().TipsPanel_OpenTips = [this](UIBase&, Tovik::TipsType type, const std::string& dec) {
    EXPECT_EQ(type, Tovik::TipsType::CommonTips);
    tips.push_back(dec);
  };
  Tovik::GameServices::Get().SendEvent = [this](const std::string& name, const std::string& key,
                                                const std::string& value) {
    events.push_back(name + " " + key + " " + value);
  };
  // The analytics sender's idle watch would slow game time to a crawl at once
  // under the small test constants.
  Tovik::GameServices::Get().MaxHangUpTime = nullptr;
  log.Clear();
}

FrontFixture::~FrontFixture() {
  Tovik::SystemsServices::Get() = savedSystems_;
  Tovik::GameServices::Get() = savedGame_;
  Tovik::LanguageMgr::languageData.reset();
}

std::vector<std::string> FrontFixture::Errors() const {
  std::vector<std::string> errors;
  for (const std::string& line : Lines())
    if (line.rfind("E ", 0) == 0) errors.push_back(line);
  return errors;
}

}  // namespace fronttest
