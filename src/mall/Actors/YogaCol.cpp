/*
 * Dresses the model by switching on one hair object and giving the skin renderers one shared
 * material.
 */
#include "mall/Actors/YogaCol.hpp"

namespace Tovik {

void YogaCol::OnInit(int skinIndex, int hairindex) {
  const int shown = hairindex == -1 ? skinIndex + 5 : hairindex;
  for (size_t i = 0; i < hair.size(); ++i)
    if (engine::Object* h = hair[i].Resolve()) h->SetActive(static_cast<int>(i) == shown);
  const engine::Material* mat =
      skinIndex >= 0 && static_cast<size_t>(skinIndex) < skinMat.size() ? skinMat[skinIndex].Resolve() : nullptr;
  // A skinIndex outside skinMat leaves the renderers as they were, although the hair has been
  // switched by then.
  if (!mat) return;
  for (const engine::Ref<engine::SpriteRenderer>& r : skin)
    if (engine::SpriteRenderer* renderer = r.Resolve()) renderer->SetSharedMaterial(mat);
}

ENGINE_COMPONENT_DEFINE(YogaCol, engine::Component, "Tovik")

}  // namespace Tovik
