#pragma once

#include <string>
#include <vector>

#include "framework/Startup/GameServices.hpp"
#include "playerdata/PlayerDataFixture.hpp"
#include "systems/SystemsServices.hpp"

namespace fronttest {

// A new game in the manager, table 42 of the language texts as "t42-<row>",
// a live tips overlay whose common tips are recorded, and recording
// analytics. The systems and game services tables are restored afterwards.
class FrontFixture : public pdtest::PlayerDataFixture {
 protected:
  FrontFixture();
  ~FrontFixture() override;

  // Each common tip as its text.
  std::vector<std::string> tips;
  // Each analytics event as "name key value".
  std::vector<std::string> events;
  // The error lines of the log.
  std::vector<std::string> Errors() const;

 private:
  Tovik::SystemsServices savedSystems_;
  Tovik::GameServices savedGame_;
};

}  // namespace fronttest
