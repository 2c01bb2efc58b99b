/*
 * Runs the fountain's countdown and stores each batch in the player data until a tap collects it.
 * Start reads the row for the current level and, after a short delay, works out how much of the
 * cycle is left. Update counts down only once GuideOver has set isBeginDownTime. The row is held
 * as a copy, so UpdateFountion has to run again after a level change.
 */
#include "mall/Scene/PenQuanJewelUI.hpp"

#include <climits>

#include "engine/core/Calls.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Records/TechType.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/TechTreeFruit.hpp"

namespace Tovik {

namespace {

void SetShown(const engine::Ref<engine::Object>& obj, bool on) {
  if (engine::Object* o = obj.Resolve()) o->SetActive(on);
}

int FountainCD() { return Const_DataGetter::Data().FountainCD; }

}  // namespace

void PenQuanJewelUI::UpdateFountion() {
  Fountain_proper = Fountain_DataGetter::GetDataByID(PlayerDataMgr::Ins()->GetFountainLevel());
}

// Evaluated only when called, so it must be called again once the tutorial moves on.
void PenQuanJewelUI::GuideOver() { isBeginDownTime = static_cast<int>(PlayerDataMgr::Ins()->GetCurGuideRate()) > 4; }

bool PenQuanJewelUI::IsOpen() {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  const SaveDict<int32_t, bool> flags = pd->GetGuideRateDic();
  const bool* flag = flags ? flags->Find(static_cast<int32_t>(GuideStep::unlockTechnical)) : nullptr;
  if (flag && *flag) return true;
  const auto tech = static_cast<TechType>(TechTreeFruit_DataGetter::GetDataByID(1).Effect);
  return pd->GetSkillBonusCount(tech) > 0.0f;
}

void PenQuanJewelUI::Start() {
  UpdateFountion();
  engine::Transform* self = transform();
  timeUI = self->childCount() > 0 ? self->GetChild(0)->object() : nullptr;
  SetShown(timeUI, false);
  const engine::Ref<PenQuanJewelUI> me(this);
  engine::CallLater(this, kStartDelay, [me] {
    PenQuanJewelUI* ui = me.Resolve();
    if (!ui) return;
    ui->GuideOver();
    const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
    const engine::DateTime last = data ? data->PenQuanDataTime : TimeHelp::Now();
    const int e = TimeHelp::TimeDuration(last, TimeHelp::Now(), INT_MAX);
    // With a cycle of 600, 200 away leaves 400 to wait, while 700 away gives -1 and the next
    // counting Update pays one batch at once. Without a save, last is the present, so a full cycle
    // starts.
    ui->downTime = e > FountainCD() ? -1.0f : static_cast<float>(FountainCD() - e);
  });
  if (PlayerDataMgr::Ins()->GetCurCapaityJewel() > 0 && IsOpen()) SetShown(timeUI, true);
}

void PenQuanJewelUI::Update() {
  if (!isBeginDownTime) return;
  downTime -= engine::Time::deltaTime();
  if (downTime > 0.0f) return;
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  if (pd->data) pd->data->PenQuanDataTime = TimeHelp::Now();
  // Restarts a full cycle and drops any overshoot, which keeps a long absence to one batch.
  downTime = static_cast<float>(FountainCD());
  if (IsOpen()) SetShown(timeUI, true);
  // The batch is added even while the fountain is not open; just the marker waits for IsOpen.
  pd->SetCurCapaityJewel(pd->GetCurCapaityJewel() + Fountain_proper.ProducingWather);
}

void PenQuanJewelUI::OnClickFountain() {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  const int amount = pd->GetCurCapaityJewel();
  if (amount <= 0) {
    UIMgr::Ins()->ShowUI("FountainPanel");
    return;
  }
  // A tap before the fountain is open keeps the stock for later.
  if (!IsOpen()) return;
  SetShown(timeUI, false);
  pd->SetfashionFruit(amount, true);
  pd->SetCurCapaityJewel(0);
}

ENGINE_COMPONENT_DEFINE(PenQuanJewelUI, engine::Component, "Tovik")
SINGLETON_DEFINE(PenQuanJewelUI)

}  // namespace Tovik
