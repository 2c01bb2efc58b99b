// What the framework's managers read from the config tables, installed when
// this library loads (the framework cannot link the tables).
#include "framework/Startup/GameServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "tables/gen/EvaluationSystem.hpp"

namespace Tovik {
namespace {

const bool kInstalled = [] {
  GameServices& services = GameServices::Get();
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
