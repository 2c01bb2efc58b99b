#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "playerdata/PlayerDataMgr.hpp"

// Helpers shared by the PlayerDataMgr.*.cpp files.
namespace Tovik::detail {

// Runs one part of the installed services. The part is copied first, so it
// may replace the services while it runs.
template <class Sig, class... Args>
void Notify(std::function<Sig> PlayerDataServices::*part, Args&&... args) {
  std::function<Sig> fn = PlayerDataMgr::Services().*part;
  if (fn) fn(std::forward<Args>(args)...);
}

// Saved balances are outside input: a sum past the type's range stops at its
// end instead of wrapping around.
template <class T>
T SaturatingAdd(T a, T b) {
  T sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class E>
SaveList<E> NewList() {
  return std::make_shared<engine::nrbf::List<E>>();
}

template <class K, class V>
SaveDict<K, V> NewDict() {
  return std::make_shared<engine::OrderedMap<K, V>>();
}

}  // namespace Tovik::detail
