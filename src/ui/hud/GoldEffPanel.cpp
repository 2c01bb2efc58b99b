/*
 * Plays resource fly-ins: an optional amount label that fades out, and a burst of pooled icons
 * that scatter from the centre and then fly to their target. SetEffShow prepares the overlay and
 * spawns the pieces; from there each GoldItem runs itself through two chained tweens and ends in
 * Land, which returns it to the pool. Two icon numbers carry extra duties on landing: one starts
 * the particle effect, the last refreshes the HeadPanel counter. Pooled objects keep their old
 * state, so each start resets what the previous flight changed.
 */
#include "ui/hud/GoldEffPanel.hpp"

#include <string>
#include <utility>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/CurrentMoney.hpp"
#include "ui/hud/HeadPanel.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

constexpr const char* kIconBundle = "GoldIcon";
constexpr const char* kBalloonSprite = "money_5";
constexpr float kBurstSeconds = 0.8f;

const bool kInstalled = [] {
  // Lets callers start the effect with only a UIBase: a panel of another type is ignored, and a
  // null num selects the version without an amount label.
  SystemsServices::Get().GoldEffPanel_SetEffShow = [](UIBase& panel, RestId id, const engine::BigInteger* num) {
    auto* p = dynamic_cast<GoldEffPanel*>(&panel);
    if (!p) return;
    if (num)
      p->SetEffShow(id, *num);
    else
      p->SetEffShow(id);
  };
  return true;
}();

engine::Sprite* KindIcon(RestId id) {
  return AssetMgr::Ins()->LoadTexture(kIconBundle, CurrentMoney_DataGetter::GetDataByID(static_cast<int>(id)).icon);
}

// Gives null when there is no UIMgr, so callers need only one check.
template <class T>
T* Loaded() {
  UIMgr* ui = UIMgr::Ins();
  return ui ? ui->GetUIByAllUIDic<T>() : nullptr;
}

}  // namespace

// ---- the amount label

void AddResAnim::OnInit(RestId id, const engine::BigInteger& num) {
  if (engine::Image* icon = iocn_img.Resolve()) icon->sprite = KindIcon(id);
  kit::SetText(num_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(num));
  // A label from the pool still has alpha 0 from its last fade, so scale and alpha are restored
  // before the new fade starts.
  transform()->SetLocalScale(engine::Vec3::one);
  if (engine::CanvasGroup* group = alpha.Resolve()) {
    group->alpha = 1.0f;
    engine::Tweens::Fade(group, 0.0f, fadeTime).SetUnscaled();
  }
  begin = true;
}

void AddResAnim::Update() {
  if (!begin) return;
  engine::CanvasGroup* group = alpha.Resolve();
  // The end of the fade is found by polling alpha. Without a CanvasGroup there is nothing to wait
  // for, and the label goes back at its first Update.
  if (group && group->alpha > 0.0f) return;
  // Cleared before the despawn so that a pooled label does not despawn again.
  begin = false;
  PoolMgr::Ins()->Despawn(transform());
}

// ---- one flying icon

engine::Vec3 GoldItem::GetLocalPosition() {
  const engine::Pcg32::Point p = engine::Random::InsideUnitCircle();
  // Normalizing keeps only the direction, so the distance alone sets the radius: direction (0.6,
  // 0.8), distance 200 and sign -1 give (-120, -160, 0).
  const engine::Vec2 direction = engine::Vec2(p.x, p.y).normalized();
  const float distance = engine::Random::Range(150.0f, 350.0f);
  const float sign = engine::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
  return engine::Vec3(direction.x * distance * sign, direction.y * distance * sign, 0.0f);
}

engine::Vec3 GoldItem::GetLocalScale() {
  const float s = engine::Random::Range(0.8f, 1.5f);
  scale_ = engine::Vec3(s, s, s);
  return scale_;
}

void GoldItem::IsStart(RestId id, engine::Transform* position, int index) {
  object()->SetActive(true);
  if (engine::CanvasGroup* group = alpha.Resolve()) group->alpha = 1.0f;
  beginHide = false;
  // The sprite is looked up only when the kind changes; a pooled icon that flew gold before and
  // flies gold again keeps its picture.
  if (static_cast<int>(id) != _id) {
    _id = static_cast<int>(id);
    engine::Sprite* sprite =
        id == RestId::balloon ? AssetMgr::Ins()->LoadTexture(kIconBundle, kBalloonSprite) : KindIcon(id);
    if (engine::Image* icon = Iocn_img.Resolve()) icon->sprite = sprite;
  }
  if (!position) {
    HomePagePanel* home = Loaded<HomePagePanel>();
    position = home ? home->GetAddResEndPos(id) : nullptr;
  }
  // Kept as a reference and resolved when the burst ends, so the icon heads for where the target
  // is then.
  posCom = position;
  transform()->SetLocalScale(GetLocalScale());
  const engine::Ref<GoldItem> self(this);
  // The second flight starts inside the completion of the first, and each callback resolves the
  // item again because it may be gone by then.
  engine::Tweens::LocalMove(transform(), GetLocalPosition(), kBurstSeconds).SetUnscaled().OnComplete([self, id, index] {
    GoldItem* item = self.Resolve();
    if (!item) return;
    item->beginHide = true;
    item->HideCurtime = 0.0f;
    // With the default hideTime of 0.45 the landing takes 0.2 to 0.65 seconds, which spreads out
    // the arrivals.
    const float duration = engine::Random::Range(0.2f, item->hideTime + 0.2f);
    engine::Transform* target = item->posCom.Resolve();
    // Without a target the icon stays where it is, but the tween still runs, so Land is reached
    // and the icon returns to its pool.
    const engine::Vec3 end = target ? target->position() : item->transform()->position();
    engine::Tweens::Move(item->transform(), end, duration).SetUnscaled().OnComplete([self, id, index] {
      if (GoldItem* landed = self.Resolve()) landed->Land(id, index);
    });
  });
}

// The index is the spawn number from Burst, not the order of landing, since the flight times are
// random.
void GoldItem::Land(RestId id, int index) {
  if (index == 1)
    if (GoldEffPanel* panel = Loaded<GoldEffPanel>()) panel->PlayEff(id);
  if (index == kLastIndex) {
    if (HeadPanel* bar = Loaded<HeadPanel>()) {
      if (id == RestId::jewel) bar->SetJewel();
      if (id == RestId::gold) bar->SetGold();
    }
  }
  beginHide = false;
  PoolMgr::Ins()->Despawn(transform());
}

void GoldItem::Update() {
  if (!beginHide) return;
  HideCurtime += engine::Time::deltaTime();
  // At the default hideTime the fade begins 0.25 seconds into the landing and then takes 0.1 off
  // alpha per frame, about ten frames from full to nothing.
  if (HideCurtime <= hideTime - 0.2f) return;
  if (engine::CanvasGroup* group = alpha.Resolve()) group->alpha -= 0.1f;
}

// ---- the overlay

void GoldEffPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<GoldEffPanelData>(uiDataBase)) mPanelData = std::move(data);
}

void GoldEffPanel::Begin() {
  // Moves the overlay behind its siblings in order, so it draws over them.
  transform()->SetAsLastSibling();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_goldanim);
  transform()->SetLocalPosition(engine::Vec3::zero);
}

void GoldEffPanel::Burst(RestId id) {
  // kIcons must stay one above GoldItem::kLastIndex, or no icon, or one before the last, triggers
  // the counter refresh in Land.
  for (int index = 0; index < kIcons; ++index) {
    engine::Transform* icon = PoolMgr::Ins()->Spawn(GoldItem::kPoolName, center_trans.Resolve());
    // An empty spawn ends the burst; icons already started still finish their flights.
    if (!icon) return;
    icon->SetLocalPosition(engine::Vec3::zero);
    if (auto* item = icon->object()->GetComponent<GoldItem>()) item->IsStart(id, nullptr, index);
  }
}

void GoldEffPanel::SetEffShow(RestId id, const engine::BigInteger& num) {
  Begin();
  if (engine::Transform* label = PoolMgr::Ins()->Spawn(AddResAnim::kPoolName, Num_trans.Resolve())) {
    label->SetLocalScale(engine::Vec3::one);
    label->SetLocalPosition(engine::Vec3::zero);
    if (auto* anim = label->object()->GetComponent<AddResAnim>()) anim->OnInit(id, num);
  }
  Burst(id);
}

void GoldEffPanel::SetEffShow(RestId id) {
  Begin();
  Burst(id);
}

// Kinds other than gold, jewel and star have no particle effect and are skipped.
void GoldEffPanel::PlayEff(RestId id) {
  engine::ParticleSystem* eff = nullptr;
  if (id == RestId::gold) eff = gold_eff.Resolve();
  if (id == RestId::jewel) eff = jewel_eff.Resolve();
  if (id == RestId::star) eff = star_eff.Resolve();
  if (eff) eff->Play();
}

ENGINE_COMPONENT_DEFINE(AddResAnim, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(GoldItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(GoldEffPanel, UIBase, "Tovik")

}  // namespace Tovik
