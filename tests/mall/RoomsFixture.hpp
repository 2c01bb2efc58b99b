#pragma once

#include <memory>
#include <string>

#include "MallFixture.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "support/mall/MallBuilder.hpp"

namespace malltest {

// The builder mall on the mall fixture, with the chapter's saves made by hand.
class RoomsFixture : public MallFixture {
 protected:
  RoomsFixture();

  // The chances' percentages and the queue timeout (seconds).
  void SetConstants(int toPhoto, int toVending, int toWc, float queueTimeout = 0.5f);
  void SetShopRooms(int n);
  void SetPhotoStudio(bool on);
  void SetVending(bool on);
  void SetWc(bool on);
  void SetTStage(bool on);
  void SetPromote2(bool on);

  Tovik::AiBase_Move* NewAi(const engine::Vec3& at = engine::Vec3::zero);
  // The points he is walking now.
  std::vector<engine::Vec3> Walk(const Tovik::AiBase_Move* ai) const;

  std::vector<Customer> customers;
};

}  // namespace malltest
