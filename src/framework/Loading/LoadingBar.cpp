/*
 * Computes and draws one frame of a loading bar whose value, rate and particle position belong to
 * the caller. Advance moves the value, Show puts it on whichever widgets are given, and
 * LoadChapterScene is for the frame in which Advance returns true.
 */
#include "framework/Loading/LoadingBar.hpp"

#include <algorithm>
#include <string>

#include "engine/base/Numbers.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Scene.hpp"

namespace Tovik {

bool LoadingBarStep::Advance(float& curLoadedValue, float& rate) {
  // With a fixed step of 0.02, a value of 0 moves by 1% of the remainder to 1, and 50 moves by 4%
  // to 52.
  rate = curLoadedValue < 30.0f ? 0.5f : 2.0f;
  // The physics step setting, not the frame's duration: a fixed fraction per frame.
  curLoadedValue += (100.0f - curLoadedValue) * std::clamp(engine::Time::fixedDeltaTime() * rate, 0.0f, 1.0f);
  // The easing only approaches 100, so the last stretch is snapped.
  if (curLoadedValue < 99.99f) return false;
  curLoadedValue = 100.0f;
  return true;
}

void LoadingBarStep::Show(float curLoadedValue, engine::Image* fill, engine::Text* text, engine::Transform* particle,
                          engine::Vec3& particPos, float distance) {
  if (fill) fill->SetFillAmount(curLoadedValue / 100.0f);
  if (text) text->SetText("Loading..." + std::to_string(engine::num::TruncToInt(curLoadedValue)) + "%");
  particPos.x = distance * (curLoadedValue / 100.0f);
  if (particle) particle->SetLocalPosition(particPos);
}

void LoadingBarStep::LoadChapterScene(int sceneID) {
  engine::SceneManager::LoadScene("Chapter_" + std::to_string(sceneID));
}

}  // namespace Tovik
