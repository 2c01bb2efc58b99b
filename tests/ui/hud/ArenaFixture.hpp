#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "framework/UI/UIBase.hpp"
#include "systems/SystemsServices.hpp"
#include "ui/hud/HudFixture.hpp"

namespace hudtest {

// The chapter game with the arena open: robots made, an arena name, the
// tips that the panels open collected, and the config tables' cached rows
// writable for a case (the cache is dropped afterwards, so the next test
// reads the shipped rows again).
class ArenaGame : public HudGame {
 protected:
  ArenaGame();
  ~ArenaGame() override;

  // The cached rows of a table, to change for one test.
  template <class Row>
  static std::vector<Row>& Rows(const std::vector<Row>& cached) {
    return const_cast<std::vector<Row>&>(cached);
  }

  std::vector<std::string> tips;

 private:
  Tovik::SystemsServices savedSlots_;
  engine::Ref<engine::Object> tipsOverlay_;
};

}  // namespace hudtest
