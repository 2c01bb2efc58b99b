#pragma once

#include <string>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "framework/Records/TechType.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"
#include "ui/hud/HudFixture.hpp"

namespace hudtest {

// The chapter game for the event and reward windows: the tips they open and
// the adverts they ask for are collected (each advert answers with the
// outcome set here), the player's power and bonuses are set per case, and
// the config tables' cached rows are writable for a case (every cache is
// dropped afterwards, so the next test reads the shipped rows again).
class EventGame : public HudGame {
 protected:
  EventGame();
  ~EventGame() override;

  template <class Row>
  static std::vector<Row>& Rows(const std::vector<Row>& cached) {
    return const_cast<std::vector<Row>&>(cached);
  }
  template <class T>
  static T& Writable(const T& cached) {
    return const_cast<T&>(cached);
  }

  // The player's whole power: one card of that power and no other.
  void SetPower(int power);
  void SetSkill(Tovik::TechType type, float value);
  void SetGold(const engine::BigInteger& gold);
  engine::BigInteger Gold();
  void SetJewels(int64_t jewels);
  int64_t Jewels();
  void SetAdsFree(bool on);
  // Game time passes, so the advert gate takes the next request.
  void Pass(float seconds);

  std::vector<std::string> tips;
  // Adverts asked for, and what the next one answers.
  int adverts = 0;
  std::vector<Tovik::StoreType> storeShows;  // the store pages asked for
  Tovik::EADShowResult advertAnswer = Tovik::EADShowResult::Success;
  engine::LogCapture log;

 private:
  Tovik::SystemsServices savedSlots_;
};

}  // namespace hudtest
