#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class GridLayoutGroup;
class Image;
class Text;
class Object;
class Transform;
}  // namespace engine

namespace Tovik {
class ComButton;
}

// A window's widgets listed once as X(type, field): the reference members and
// their field entries (each entry with its leading comma, after a first field).
#define PLAZA_PANEL_REF(T, n) engine::Ref<T> n;
#define PLAZA_PANEL_FIELD(T, n) , field(#n, &EngineFieldsOwner_::n)

// What every room and facility window shares: the look of a purchase
// button, template rows copied on demand, the seat grid and the
// once-a-second refresh.
namespace Tovik::kit {

// Shows or hides the object of a widget that may be missing.
void SetShown(engine::Object* object, bool on);
template <class C>
void SetShown(const engine::Ref<C>& widget, bool on) {
  if constexpr (std::is_same_v<C, engine::Object>)
    SetShown(widget.Resolve(), on);
  else if (C* c = widget.Resolve())
    SetShown(c->object(), on);
}
// Sets the text of a widget that may be missing.
void SetText(engine::Text* text, const std::string& value);
// A text composed from language rows (a caption followed by ":"): set now and
// again at every change of language, for as long as the widget lives.
void BindComposed(engine::Text* text, std::function<std::string()> compose);
// The current chapter's number, for the chapter's icon bundles.
int CurChapter();

// A purchase button's look: the max sign at the cap, else normal when the
// price can be paid and grey when not. Grey buttons still click.
void SetBuyLook(ComButton* button, bool atCap, bool affordable);
// An unlock's look: orange when the price can be paid, grey when not. A
// button without an orange sprite shows normal rather than keep a stale grey.
void SetUnlockLook(ComButton* button, bool affordable);

// The seat grid of a window by its seat count: 4 seats in 2 columns, 5 and 6
// in 3, 8 in 4, each with its spacing; any other count leaves the grid as it is.
// Answers whether the count is one the grid knows.
bool ArrangeSeatGrid(engine::GridLayoutGroup* grid, int seatCount);

// The ten-item upgrade row of the service facilities: one item per
// upgradable part, each with its markers.
inline constexpr int kRowItemCount = 10;

// The marker objects of one row item; any may be missing.
struct RowItemMarkers {
  engine::Object* choose = nullptr;  // selection frame
  engine::Object* up = nullptr;      // can-upgrade marker
  engine::Object* lv = nullptr;      // level label
  engine::Text* lvText = nullptr;
  engine::Object* canUnlock = nullptr;  // can-unlock marker
  engine::Object* lock = nullptr;
  engine::Object* lockIcon = nullptr;  // predecessor still locked
  engine::Object* max = nullptr;
  engine::Image* icon = nullptr;
};
// What an item shows: level 0 is locked; at the top only the max marker.
struct RowItemState {
  bool chosen = false;
  int level = 0;
  int top = 0;
  bool nextAffordable = false;    // gold covers the next level
  int previousLevel = 1;          // the item before it (an open one for item 0)
  bool unlockAffordable = false;  // gold covers the unlock
};
void ShowRowItem(const RowItemMarkers& m, const RowItemState& s);
// A locked-able item whose predecessor is still locked cannot be selected.
inline bool RowItemChoosable(bool lockable, int previousLevel) { return !lockable || previousLevel != 0; }

// Rows made from a template row: the template is row 0, the others are copies
// under the template's parent, made when first asked for.
class RowList {
 public:
  void SetTemplate(engine::Object* row);
  // Row i, copying the template until there are i + 1 rows; null without a template.
  engine::Object* Get(size_t i);
  size_t size() const { return rows_.size(); }
  // Every row made so far, inactive.
  void HideAll();

 private:
  std::vector<engine::Ref<engine::Object>> rows_;
};

// A call seconds from now on scaled time, owned by the object: it never runs
// once the owner is destroyed (a pointer a window places after 0.2 s dies
// with the window). The handle kills it early.
engine::Sequence DelayedCall(engine::Object* owner, float seconds, std::function<void()> call);

// The accumulated frame timer of a window's refresh: answers true once the
// sum passes one second, and starts again from zero.
class SecondTicker {
 public:
  bool Add(float deltaTime) {
    curtime += deltaTime;
    if (curtime <= 1.0f) return false;
    curtime = 0.0f;
    return true;
  }
  float curtime = 0.0f;
};

}  // namespace Tovik::kit
