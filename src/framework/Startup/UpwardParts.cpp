/*
 * Collects one lister function per table of parts and calls them on request, so the answer
 * reflects what is installed at that moment. Registration and reading share one mutex-guarded
 * registry.
 */
#include "framework/Startup/UpwardParts.hpp"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include "engine/base/Log.hpp"

namespace Tovik {

namespace {

struct Registry {
  std::mutex lock;
  std::vector<std::pair<std::string_view, UpwardParts::Lister>> tables;
};

Registry& State() {
  // Built on first use, because registrations can arrive from static initialisers before this
  // file's own would have run.
  static Registry registry;
  return registry;
}

}  // namespace

void UpwardParts::Register(std::string_view table, Lister emptyParts) {
  Registry& r = State();
  std::lock_guard guard(r.lock);
  const auto same = [&](const auto& entry) { return entry.first == table; };
  if (std::none_of(r.tables.begin(), r.tables.end(), same)) r.tables.emplace_back(table, emptyParts);
}

std::vector<UpwardParts::Table> UpwardParts::Tables() {
  std::vector<std::pair<std::string_view, Lister>> tables;
  {
    std::lock_guard guard(State().lock);
    // Copied so that the listers run without the lock; one that called Register would otherwise
    // lock the same non-recursive mutex twice.
    tables = State().tables;
  }
  std::vector<Table> out;
  out.reserve(tables.size());
  for (const auto& [name, list] : tables) out.push_back({name, list()});
  return out;
}

void UpwardParts::LogEmptyParts() {
  for (const Table& table : Tables()) {
    if (table.emptyParts.empty()) continue;
    std::string line = std::string(table.name) + ": parts nobody installed:";
    for (std::string_view part : table.emptyParts) {
      line += ' ';
      line += part;
    }
    engine::Log::Warning(line);
  }
}

}  // namespace Tovik
