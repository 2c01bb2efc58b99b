#pragma once

#include <cstddef>
#include <cstdint>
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

// A player's record of call texts, read as the list of texts. The texts lie
// back to back in one buffer with their ends beside them, so a record makes
// two buffers in its life (sized at the first call for a full record of texts
// as long as its first, grown only by longer ones, then keeping their room)
// instead of one per text: every walker's players record each clip they
// play, and the crowd's players are many and fill slowly. The list of texts
// is made when it is read (tests do), from the texts as they are.
class CallRecord {
 public:
  explicit CallRecord(std::size_t cap = 64) : cap_(cap < 2 ? 2 : cap) {}

  // Appends the call whose text is the parts joined.
  template <class... Parts>
  void Add(const Parts&... parts) {
    if (ends_.size() >= cap_) DropOldestHalf();
    if (ends_.capacity() < cap_) {
      ends_.reserve(cap_);
      // A player's calls are mostly alike in length (its clips' names): room
      // for a full record of texts like the first is taken at once, not in
      // the half dozen doublings that filling it would take.
      text_.reserve(cap_ * (std::string_view(parts).size() + ... + 0));
    }
    (text_.append(std::string_view(parts)), ...);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    listed_ = false;
  }

  // Read as the plain list of texts, oldest first.
  operator const std::vector<std::string>&() const {
    if (!listed_) {
      list_.clear();
      std::size_t from = 0;
      for (const std::uint32_t end : ends_) {
        list_.emplace_back(text_, from, end - from);
        from = end;
      }
      listed_ = true;
    }
    return list_;
  }

 private:
  void DropOldestHalf() {
    const std::size_t half = cap_ / 2;
    const std::uint32_t cut = ends_[half - 1];
    text_.erase(0, cut);
    ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(half));
    for (std::uint32_t& end : ends_) end -= cut;
  }

  std::size_t cap_;
  std::string text_;
  std::vector<std::uint32_t> ends_;
  mutable std::vector<std::string> list_;
  mutable bool listed_ = true;
};

// The parts overload of the players' record lines.
template <class... Parts>
void RecordCall(CallRecord& log, const Parts&... parts) {
  log.Add(parts...);
}

}  // namespace engine
