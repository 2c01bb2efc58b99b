#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

// A full record gives up its oldest half; their entries are kept as spares.
template <class T>
void DropOldestHalf(std::vector<T>& log, std::vector<T>& spares, std::size_t cap) {
  if (log.size() < cap) return;
  const std::size_t half = cap / 2;
  if (spares.capacity() < half) spares.reserve(half);
  for (std::size_t i = 0; i < half; ++i) spares.push_back(std::move(log[i]));
  log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(half));
}

// RecordCall for entries that own texts: the entry is written in place by
// fill, over one the record dropped earlier when there is one, so a record
// that has filled allocates nothing for texts no longer than the ones before.
template <class T, class Fill>
void RecordCallInPlace(std::vector<T>& log, std::vector<T>& spares, std::size_t cap, Fill&& fill) {
  DropOldestHalf(log, spares, cap);
  if (spares.empty()) {
    fill(log.emplace_back());
    return;
  }
  log.push_back(std::move(spares.back()));
  spares.pop_back();
  fill(log.back());
}

// A player's record of call texts, read as the list of texts. The texts of
// dropped calls are kept and written over by later calls, and a call is
// written from its parts in place: every walker's player records each clip it
// plays, and the record costs no allocation once it has filled.
class CallRecord {
 public:
  explicit CallRecord(std::size_t cap = 64) : cap_(cap < 2 ? 2 : cap) {}

  // Appends the call whose text is the parts joined.
  template <class... Parts>
  void Add(const Parts&... parts) {
    std::string& text = Next((std::size_t{0} + ... + std::string_view(parts).size()));
    (text.append(std::string_view(parts)), ...);
  }

  // Read as the plain list of texts, oldest first.
  operator const std::vector<std::string>&() const { return calls_; }

 private:
  // A text longer than the next spare's buffer takes a spare whose buffer
  // holds it, when one has: a rare long call (a serve clip's name) then
  // reuses the few buffers grown for it instead of growing one more.
  std::string& Next(std::size_t length) {
    // Dropped first, so the search below sees the texts just given up.
    DropOldestHalf(calls_, spares_, cap_);
    if (!spares_.empty() && spares_.back().capacity() < length)
      for (std::string& spare : spares_)
        if (spare.capacity() >= length) {
          spare.swap(spares_.back());
          break;
        }
    RecordCallInPlace(calls_, spares_, cap_, [](std::string& text) { text.clear(); });
    return calls_.back();
  }

  std::size_t cap_;
  std::vector<std::string> calls_;
  std::vector<std::string> spares_;
};

// The parts overload of the players' record lines.
template <class... Parts>
void RecordCall(CallRecord& log, const Parts&... parts) {
  log.Add(parts...);
}

}  // namespace engine
