#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/TempDir.hpp"

namespace malltest {

// One customer as the spawner puts him together: the shell with its bubble
// anchor, the actor and its companion, a two-half model of the chapter with
// every clip, and a bubble (made here, not pooled).
struct Customer {
  engine::Ref<Tovik::AiStudent_Move> ai;
  engine::Ref<Tovik::AiBase_Col> col;
  engine::Ref<Tovik::AiBubble> bubble;
  engine::Ref<engine::Transform> model;

  Tovik::AiStudent_Move& Ai() const { return *ai.Resolve(); }
  Tovik::AiBubble& Bubble() const { return *bubble.Resolve(); }
  // The clip last played on the shown direction model.
  std::string Clip() const;
};

// A fresh engine on the simulated clock with small config tables, a new game
// (chapter 1, tutorial over, speech bubbles on) and a log capture.
class MallFixture : public ::testing::Test {
 protected:
  MallFixture();
  ~MallFixture() override;

  void PutTable(std::string_view asset, std::string_view json);
  Tovik::PlayerData& Data() { return *Tovik::PlayerDataMgr::Ins()->data; }
  void SetGuide(Tovik::GuideStep step) { Data().CurGameGuide = static_cast<int32_t>(step); }
  void SetSkill(Tovik::TechType type, float value);
  void SetCelebration(bool running);
  // Makes chapter 2 the current one.
  void PlayChapter2();

  // A model of the current chapter: halves "UpAndRight" and "DownAndLeft"
  // with their two views, skins, heads, six slots of `variants` variants and
  // the right-hand bone; every direction view carries every clip.
  engine::Transform* MakeModel(int variants = 5);
  engine::Object* MakeBubbleObject(std::string_view name = "Bubble");
  Customer MakeCustomer(const engine::Vec3& at = engine::Vec3::zero);
  // A customer whose actor is of type T (the monster, the test actor).
  template <class T>
  engine::Ref<T> MakeActor(Customer& c, const engine::Vec3& at = engine::Vec3::zero);

  void Run(int frames) { engine.Run(frames); }
  size_t Reviews();

 private:
  testsupport::TempDir dir_;

 protected:
  engine::Engine engine;
  engine::LogCapture log;
};

}  // namespace malltest
