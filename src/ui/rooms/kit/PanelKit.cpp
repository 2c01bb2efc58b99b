/*
 * Supplies the small building blocks that the room windows share: null-tolerant setters, button
 * looks, row-item markers, a seat grid, delayed calls and a reusable list of rows. Most helpers
 * accept a null target and do nothing, so a layout may leave out a widget. RowList keeps its
 * template as row 0 and grows by cloning it on demand.
 */
#include "ui/rooms/kit/PanelKit.hpp"

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik::kit {

void ShowRowItem(const RowItemMarkers& m, const RowItemState& s) {
  SetShown(m.choose, s.chosen);
  SetShown(m.lv, true);
  // Hidden first and shown again only at the top level, so a reused item doesn't keep an old mark.
  SetShown(m.max, false);
  if (s.level > 0) {
    if (m.icon) ImageExtension::SetSpriteNormal(m.icon);
    SetShown(m.canUnlock, false);
    SetShown(m.lock, false);
    SetShown(m.lockIcon, false);
    SetText(m.lvText, std::to_string(s.level));
    // At the top, the level number gives way to the max mark: with top 5, level 4 shows "4" and
    // level 5 shows only the max mark.
    const bool atTop = s.level == s.top;
    SetShown(m.up, !atTop && s.nextAffordable);
    if (atTop) {
      SetShown(m.lv, false);
      SetShown(m.max, true);
    }
    return;
  }
  SetShown(m.up, false);
  SetShown(m.lv, false);
  SetShown(m.lock, true);
  // An item can be unlocked only after the one before it. If that one is still at 0, the icon
  // turns grey and no unlock hint appears, even when the price is affordable.
  if (s.previousLevel != 0) {
    SetShown(m.canUnlock, s.unlockAffordable);
  } else {
    if (m.icon) ImageExtension::SetSpriteGray(m.icon);
    SetShown(m.canUnlock, false);
  }
  SetShown(m.lockIcon, s.previousLevel <= 0);
}

void SetShown(engine::Object* object, bool on) {
  if (object) object->SetActive(on);
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void BindComposed(engine::Text* text, std::function<std::string()> compose) {
  if (!text || !compose) return;
  // The callback is kept by LanguageMgr and may outlive the text, so it holds a Ref and checks it
  // on each run.
  const engine::Ref<engine::Text> ref(text);
  LanguageMgr::SetTranstion(text, [ref, compose = std::move(compose)] {
    if (engine::Text* t = ref.Resolve()) t->SetText(compose());
  });
}

int CurChapter() {
  PlayerDataMgr* mgr = PlayerDataMgr::Ins();
  // Falls back to chapter 1 while no player data is loaded.
  return mgr && mgr->data ? mgr->data->curChapter : 1;
}

void SetBuyLook(ComButton* button, bool atCap, bool affordable) {
  if (!button) return;
  // The cap outranks the price: a finished item shows the max look even when the player could pay.
  if (atCap)
    button->SetMaxLevSprite();
  else if (affordable)
    button->SetNormal();
  else
    button->SetGray();
}

void SetUnlockLook(ComButton* button, bool affordable) {
  if (!button) return;
  if (!affordable)
    button->SetGray();
  else if (button->m_orangSprite.IsAlive())
    button->ShowOtherColorBtn();
  else
    button->SetNormal();
}

bool ArrangeSeatGrid(engine::GridLayoutGroup* grid, int seatCount) {
  struct Shape {
    int seats;
    int columns;
    float x;
  };
  // Seat count, columns and horizontal gap. Six seats give 3 columns, so two rows, with gaps of 21
  // across and 25 down.
  static constexpr Shape kShapes[] = {{4, 2, 61.0f}, {5, 3, 35.0f}, {6, 3, 21.0f}, {8, 4, 26.7f}};
  for (const Shape& s : kShapes) {
    if (s.seats != seatCount) continue;
    if (grid) {
      grid->constraint = engine::GridConstraint::FixedColumnCount;
      grid->constraintCount = s.columns;
      grid->spacing = engine::Vec2(s.x, 25.0f);
    }
    // True means the count has a shape, even if grid was null. An unlisted count such as 7 returns
    // false and leaves the grid as it was.
    return true;
  }
  return false;
}

engine::Sequence DelayedCall(engine::Object* owner, float seconds, std::function<void()> call) {
  // Without an owner to link to or a function to call, an empty sequence is returned and nothing
  // is scheduled.
  if (!owner || !call) return {};
  engine::Sequence seq = engine::Tweens::NewSequence();
  seq.AppendInterval(seconds).SetLink(owner).OnComplete(std::move(call));
  return seq;
}

void RowList::SetTemplate(engine::Object* row) {
  rows_.clear();
  // The template itself counts as row 0, so it is used for display as well as for cloning.
  if (row) rows_.emplace_back(row);
}

engine::Object* RowList::Get(size_t i) {
  if (rows_.empty()) return nullptr;
  engine::Object* first = rows_.front().Resolve();
  if (!first) return nullptr;
  // Creates the missing rows up to i: with only the template present, Get(3) makes three clones.
  // They stay in the list for later calls.
  while (rows_.size() <= i) {
    engine::Object* copy = engine::Instantiate(first, first->transform()->parent());
    if (!copy) return nullptr;
    rows_.emplace_back(copy);
  }
  return rows_[i].Resolve();
}

// Rows are switched off but kept for reuse. Get doesn't switch them on again, so the caller has to
// show each row it fills.
void RowList::HideAll() {
  for (const engine::Ref<engine::Object>& row : rows_)
    if (engine::Object* o = row.Resolve()) o->SetActive(false);
}

}  // namespace Tovik::kit
