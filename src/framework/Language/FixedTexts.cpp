/*
 * Collects declared text pairs in one mutex-guarded list, which All returns as a copy.
 */
#include "framework/Language/FixedTexts.hpp"

#include <mutex>

namespace Tovik {

namespace {

struct Registry {
  std::mutex lock;
  std::vector<FixedTexts::Entry> entries;
};

Registry& State() {
  // Created on first use, so Declare works from static initialisers whatever order they run in.
  static Registry registry;
  return registry;
}

}  // namespace

bool FixedTexts::Declare(std::string_view owner, std::vector<FixedText> texts) {
  Registry& r = State();
  std::lock_guard guard(r.lock);
  for (const FixedText& text : texts) r.entries.push_back({std::string(owner), text});
  return true;
}

std::vector<FixedTexts::Entry> FixedTexts::All() {
  std::lock_guard guard(State().lock);
  return State().entries;
}

}  // namespace Tovik
