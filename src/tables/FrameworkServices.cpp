// What the framework's managers read from the config tables, installed when
// this library loads (the framework cannot link the tables).
#include <string>

#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "tables/gen/EvaluationSystem.hpp"

namespace Tovik {
namespace {

const bool kInstalled = [] {
  GameServices& services = GameServices::Get();
  // The constants record loads with the asset manager (step 6), before the
  // save needs it. Without it every constant would read 0, so start-up stops
  // there: the load has logged the line naming the asset.
  services.Startup(StartupStep::AssetMgr) = [assets = services.Startup(StartupStep::AssetMgr)] {
    if (assets) assets();
    std::string error;
    if (!Const_DataGetter::Load(&error)) throw StartupStopped(error);
  };
  services.EvaluationRowCount = [] { return EvaluationSystem_DataGetter::GetArrayLenth(-1); };
  services.MaxHangUpTime = []() -> std::optional<int> {
    if (!Const_DataGetter::Load()) return std::nullopt;
    return Const_DataGetter::Data().MaxHangUpTime;
  };
  services.ChapterNameRef = [](int chapterID) { return ChapterMap_DataGetter::GetDataByID(chapterID).MapNae; };
  return true;
}();

}  // namespace
}  // namespace Tovik
