#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/base/OrderedMap.hpp"
#include "engine/base/Random.hpp"
#include "framework/Extension/MathExtension.hpp"

namespace Tovik {

// Collection helpers. Draws come from the game's one generator, one output
// per drawn index. Maps are insertion-ordered, since Find, Merge and the
// weighted key draw answer by the map's order.
class CollectionExtention {
 public:
  // A uniformly drawn element; an empty list throws std::out_of_range.
  template <class T>
  static T GetRandomItem(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("GetRandomItem: the list is empty");
    return list[static_cast<size_t>(engine::Random::Range(0, Count(list)))];
  }

  // Shuffles in place (Fisher-Yates, one draw per position from the last
  // down), so every order is equally likely.
  template <class T>
  static std::vector<T>& RandomArray(std::vector<T>& numArray) {
    for (int32_t i = Count(numArray) - 1; i > 0; --i) {
      std::swap(numArray[static_cast<size_t>(i)], numArray[static_cast<size_t>(engine::Random::Range(0, i + 1))]);
    }
    return numArray;
  }

  // A shuffled copy, every order equally likely; the input is unchanged.
  template <class T>
  static std::vector<T> RandomList(const std::vector<T>& list) {
    std::vector<T> out = list;
    RandomArray(out);
    return out;
  }

  // The pairs of all the maps, folded from the left; a pair found twice
  // counts once. A key with two different values throws std::invalid_argument.
  template <class K, class V>
  static engine::OrderedMap<K, V> Merge(const engine::OrderedMap<K, V>& dictionary,
                                        const std::vector<engine::OrderedMap<K, V>>& dictionaries) {
    engine::OrderedMap<K, V> merged = dictionary;
    for (const auto& next : dictionaries) {
      for (const auto& [key, value] : next) {
        const V* present = merged.Find(key);
        if (present == nullptr) {
          merged.InsertOrAssign(key, value);
        } else if (!(*present == value)) {
          throw std::invalid_argument("Merge: a key holds two different values");
        }
      }
    }
    return merged;
  }

  // Adds the absent keys of addInDict; a present key takes the new value only with isOverride.
  template <class K, class V>
  static engine::OrderedMap<K, V>& AddRange(engine::OrderedMap<K, V>& dict, const engine::OrderedMap<K, V>& addInDict,
                                            bool isOverride) {
    if (&dict == &addInDict) return dict;  // every key is present and the values are its own
    for (const auto& [key, value] : addInDict) {
      if (isOverride || !dict.Contains(key)) dict.InsertOrAssign(key, value);
    }
    return dict;
  }

  // Runs action on each element in order (elements added meanwhile are visited too).
  template <class T, class F>
  static std::vector<T>& ForEach(std::vector<T>& selfArray, F action) {
    for (size_t i = 0; i < selfArray.size(); ++i) action(selfArray[i]);
    return selfArray;
  }

  // The first (firstOrEnd) or the last pair, in the map's order, for which func holds; none otherwise.
  template <class K, class V, class F>
  static std::optional<std::pair<K, V>> Find(const engine::OrderedMap<K, V>& selfDict, F func, bool firstOrEnd) {
    std::optional<std::pair<K, V>> found;
    for (const auto& [key, value] : selfDict) {
      if (!func(key, value)) continue;
      found.emplace(key, value);
      if (firstOrEnd) break;
    }
    return found;
  }

  template <class K, class V, class F>
  static engine::OrderedMap<K, V> FindAll(const engine::OrderedMap<K, V>& selfDict, F func) {
    engine::OrderedMap<K, V> out;
    for (const auto& [key, value] : selfDict) {
      if (func(key, value)) out.InsertOrAssign(key, value);
    }
    return out;
  }

  // A key drawn by its weight, in the map's order. A failed draw (an empty
  // map, or weights summing to 0) is logged by the draw and then throws
  // std::runtime_error.
  template <class K>
  static K GetRandomWithPower(const engine::OrderedMap<K, int32_t>& powersDict) {
    std::vector<K> keys;
    std::vector<int32_t> weights;
    keys.reserve(powersDict.size());
    weights.reserve(powersDict.size());
    for (const auto& [key, weight] : powersDict) {
      keys.push_back(key);
      weights.push_back(weight);
    }
    const int index = MathExtension::GetIndexByWeight(weights, -1);
    if (index < 0) throw std::runtime_error("GetRandomWithPower: no key could be drawn");
    return keys[static_cast<size_t>(index)];
  }

 private:
  template <class T>
  static int32_t Count(const std::vector<T>& list) {
    // A draw takes an int range; longer lists draw among their first 2^31 - 1 entries.
    return list.size() > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(list.size());
  }
};

}  // namespace Tovik
