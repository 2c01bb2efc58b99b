#include <string>

#include "engine/base/Log.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgrDetail.hpp"
#include "tables/gen/FruitLevelData.hpp"
#include "tables/gen/TechTreeFruit.hpp"

namespace Tovik {

namespace {

engine::OrderedMap<TechType, float>& EffectMap() {
  if (!TechSkillEff::skillEffList) TechSkillEff::skillEffList = std::make_shared<engine::OrderedMap<TechType, float>>();
  return *TechSkillEff::skillEffList;
}

// Saved row indices are outside input: one the table does not have would
// otherwise set the first row's kind.
bool HasTechRow(int index) { return index >= 0 && index < TechTreeFruit_DataGetter::GetArrayLenth(-1); }

TechType KindOf(int index) { return static_cast<TechType>(TechTreeFruit_DataGetter::GetDataByIndex(index, -1).Effect); }

// The effect entry of a technology row's kind from the level data of that kind.
void SetEffect(int index, int levelIndex) {
  const TechType kind = KindOf(index);
  EffectMap().InsertOrAssign(
      kind, FruitLevelData_DataGetter::GetDataBySameID(static_cast<int>(kind), levelIndex, -1).SkillEffect);
}

}  // namespace

SaveRef<TechSkillSave> PlayerDataMgr::GetTechSkillSave() {
  if (!data) return nullptr;
  if (!data->techSkillSave) data->techSkillSave = std::make_shared<TechSkillSave>(kNewRecord);
  if (!data->techSkillSave->skillList) data->techSkillSave->skillList = detail::NewDict<int32_t, int32_t>();
  return data->techSkillSave;
}

int PlayerDataMgr::GetTechSkillLv(int index) {
  SaveRef<TechSkillSave> tech = GetTechSkillSave();
  return tech ? *tech->skillList->TryEmplace(index, 0).first : 0;
}

void PlayerDataMgr::UnlockTechSkill(int index) {
  SaveRef<TechSkillSave> tech = GetTechSkillSave();
  if (!tech) return;
  tech->skillList->InsertOrAssign(index, 1);
  SetEffect(index, 0);
}

void PlayerDataMgr::UpTechSkill(int index) {
  SaveRef<TechSkillSave> tech = GetTechSkillSave();
  if (!tech) return;
  int32_t& level = *tech->skillList->TryEmplace(index, 0).first;
  level = detail::SaturatingAdd(level, 1);
  SetEffect(index, level - 1);
}

void PlayerDataMgr::InitSkillBonus() {
  TechSkillEff::skillEffList = std::make_shared<engine::OrderedMap<TechType, float>>();
  SaveRef<TechSkillSave> tech = GetTechSkillSave();
  if (!tech) return;
  // A copy: the table getters never touch the save, but the map is the save's.
  const engine::OrderedMap<int32_t, int32_t> levels = *tech->skillList;
  for (const auto& [index, level] : levels) {
    if (!HasTechRow(index)) {
      engine::Log::Error("科技不存在:" + std::to_string(index));
      continue;
    }
    if (level > 0) {
      SetEffect(index, level - 1);
    } else {
      EffectMap().InsertOrAssign(KindOf(index), 0.0f);
    }
  }
}

float PlayerDataMgr::GetSkillBonusCount(TechType techType) {
  if (!TechSkillEff::skillEffList) return 0.0f;
  const float* value = TechSkillEff::skillEffList->Find(techType);
  return value ? *value : 0.0f;
}

}  // namespace Tovik
