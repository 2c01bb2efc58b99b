#pragma once

#include <string_view>

namespace Tovik {

class PictorialBook_PropertyBase;
class SpineHelp_SkeletonGraphic;

// The loop a card's skeleton plays: the first series' cards and the
// second's up to 2000 "daiji", card 2001 "Idle", every other "animation".
std::string_view CardLoopName(int cardId);
// Loads the card's skeleton into the view and loops its animation.
void PlayCardSkeleton(SpineHelp_SkeletonGraphic* view, const PictorialBook_PropertyBase& card);

}  // namespace Tovik
