#pragma once

#include "engine/scene/Object.hpp"
#include "mall/Actors/AiBase_Move.hpp"

namespace malltest {

// Whether his model for facing up is the one shown.
inline bool FacesUp(const Tovik::AiBase_Move& ai) {
  const engine::Object* up = ai.dirUpObj.Resolve();
  return up && up->activeSelf();
}

}  // namespace malltest
