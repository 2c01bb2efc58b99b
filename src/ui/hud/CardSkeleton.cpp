/*
 * Picks a card's idle loop by its ID and plays it on a skeleton view.
 */
#include "ui/hud/CardSkeleton.hpp"

#include "engine/media/SkeletonGraphic.hpp"
#include "framework/Spine/SpineHelp_SkeletonGraphic.hpp"
#include "tables/gen/PictorialBook.hpp"

namespace Tovik {

std::string_view CardLoopName(int cardId) {
  if (cardId <= 2000) return "daiji";
  if (cardId == 2001) return "Idle";
  return "animation";
}

void PlayCardSkeleton(SpineHelp_SkeletonGraphic* view, const PictorialBook_PropertyBase& card) {
  if (!view) return;
  // The skeleton data is loaded before the animation is set, because the loop name belongs to this
  // card's skeleton; a null view is skipped.
  view->LoadSkeletonData(card.spineABName, card.spineName);
  if (engine::SkeletonGraphic* graphic = view->skeletonGraphic.Resolve())
    graphic->SetAnimation(0, CardLoopName(card.ID), true);
}

}  // namespace Tovik
