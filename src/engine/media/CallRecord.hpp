#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The stand-in players record their calls for tests to read. A pooled
// customer plays clips for hours, so a record keeps only its recent calls:
// at `cap` entries the older half goes, which keeps appends amortised O(1).
// A full mall holds some 700 players, so the default is short: a test reads
// back a few dozen calls at most.
template <class T>
void RecordCall(std::vector<T>& log, std::type_identity_t<T> entry, std::size_t cap = 64) {
  if (log.size() >= cap) log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(cap / 2));
  log.push_back(std::move(entry));
}

}  // namespace engine
