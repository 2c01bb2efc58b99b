/*
 * Converts between C++ objects and JSON by picking a Field specialisation from the static type of
 * each member. The two object functions walk the member list of the Schema and leave each value to
 * Field; containers call Field for their elements, and a shared_ptr to a declared class calls back
 * into the object functions, so nesting simply recurses. Writing builds an nlohmann tree, while
 * reading starts from a parsed engine::JsonValue. A value of the wrong kind throws Error, and the
 * members read before it keep their new values, so a caller has to discard the half-filled object.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/OrderedMap.hpp"
#include "engine/nrbf/Schema.hpp"

// JSON text of a declared class, from the same member declaration the save
// streams use: an object with one key per member, in declared order. A key
// the text lacks keeps the member's default; keys no member has are skipped.
namespace Tovik::jsonfields {

using Out = nlohmann::ordered_json;

// Its own type so that ObjectFromJson can catch exactly these and prefix the member name; other
// exceptions pass through unchanged.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Left undefined on purpose of the dispatch: a member whose type matches no specialisation below
// fails to compile instead of being skipped at run time.
template <class F>
struct Field;

// Declared ahead because the shared_ptr specialisation calls the object functions, and those in
// turn call Field.
template <class T>
Out ObjectToJson(const T& obj);
template <class T>
void ObjectFromJson(const engine::JsonValue& v, T& obj);

inline void Require(bool ok, const char* what) {
  if (!ok) throw Error(std::string("expected ") + what);
}

template <>
struct Field<bool> {
  static Out To(bool v) { return v; }
  static void From(const engine::JsonValue& v, bool& out) {
    Require(v.IsBool(), "true or false");
    out = v.boolean;
  }
};

template <>
struct Field<int32_t> {
  static Out To(int32_t v) { return v; }
  static void From(const engine::JsonValue& v, int32_t& out) {
    int32_t value = 0;
    Require(v.GetInt32(value), "a 32-bit integer");
    out = value;
  }
};

template <>
struct Field<int64_t> {
  static Out To(int64_t v) { return v; }
  static void From(const engine::JsonValue& v, int64_t& out) {
    int64_t value = 0;
    Require(v.GetInt64(value), "a 64-bit integer");
    out = value;
  }
};

template <>
struct Field<uint32_t> {
  static Out To(uint32_t v) { return v; }
  static void From(const engine::JsonValue& v, uint32_t& out) {
    int64_t value = 0;
    // The range is checked in 64 bits before narrowing: 4294967295 passes, while 4294967296 and -1
    // are refused. The cast alone would turn -1 into 4294967295.
    bool ok = v.GetInt64(value) && value >= 0 && value <= UINT32_MAX;
    Require(ok, "an unsigned 32-bit integer");
    out = static_cast<uint32_t>(value);
  }
};

template <class R>
requires std::is_floating_point_v<R>
struct Field<R> {
  static Out To(R v) { return v; }
  static void From(const engine::JsonValue& v, R& out) {
    R value{};
    bool ok;
    if constexpr (std::is_same_v<R, float>) {
      ok = v.GetFloat(value);
    } else {
      ok = v.GetDouble(value);
    }
    Require(ok, "a number");
    out = value;
  }
};

// Written as a string of decimal digits (a JSON number could not hold every
// value through the writer); read from that or from an integer literal.
template <>
struct Field<engine::BigInteger> {
  static Out To(const engine::BigInteger& v) { return v.ToString(); }
  static void From(const engine::JsonValue& v, engine::BigInteger& out) {
    std::optional<engine::BigInteger> parsed;
    if (v.IsString() || v.IsIntegerLiteral()) parsed = engine::BigInteger::Parse(v.text);
    // Reached both by a value of another kind, null included, and by text that Parse turns down;
    // out is untouched in either case.
    if (!parsed) throw Error("expected a decimal integer");
    out = std::move(*parsed);
  }
};

template <class E>
requires std::is_enum_v<E>
struct Field<E> {
  static Out To(E v) { return static_cast<int32_t>(v); }
  static void From(const engine::JsonValue& v, E& out) {
    int32_t raw = 0;
    Require(v.GetInt32(raw), "an enumeration value");
    // The number is not compared with the declared enumerators, so a value that has no name is
    // still taken over.
    out = static_cast<E>(raw);
  }
};

template <>
struct Field<std::string> {
  static Out To(const std::string& v) { return v; }
  static void From(const engine::JsonValue& v, std::string& out) {
    // Null and "" both read as an empty string here; a member that must tell them apart uses the
    // optional specialisation below.
    if (v.IsNull()) return out.clear();
    Require(v.IsString(), "a string");
    out = v.text;
  }
};

template <>
struct Field<std::optional<std::string>> {
  static Out To(const std::optional<std::string>& v) { return v ? Out(*v) : Out(nullptr); }
  static void From(const engine::JsonValue& v, std::optional<std::string>& out) {
    if (v.IsNull()) return out.reset();
    Require(v.IsString(), "a string");
    out = v.text;
  }
};

template <class T>
requires requires { engine::nrbf::Schema<T>::kMembers; }
// Takes part only when the Schema of T declares kMembers. Objects are written in place without
// identity, so one object held by two members is written twice and comes back as two separate
// objects.
struct Field<std::shared_ptr<T>> {
  static Out To(const std::shared_ptr<T>& v) { return v ? ObjectToJson(*v) : Out(nullptr); }
  static void From(const engine::JsonValue& v, std::shared_ptr<T>& out) {
    if (v.IsNull()) return out.reset();
    // Filled aside and moved in at the end, so an Error from a nested member leaves the pointer in
    // out as it was.
    auto made = std::make_shared<T>();
    ObjectFromJson(v, *made);
    out = std::move(made);
  }
};

// Shared body of the List and Array specialisations. A null pointer is written as null and an
// empty container as [], and reading keeps that difference.
template <class C>
struct SequenceField {
  using E = typename C::value_type;
  static Out To(const std::shared_ptr<C>& v) {
    if (!v) return nullptr;
    Out a = Out::array();
    for (const auto& e : *v) a.push_back(Field<E>::To(e));
    return a;
  }
  static void From(const engine::JsonValue& v, std::shared_ptr<C>& out) {
    if (v.IsNull()) return out.reset();
    if (!v.IsArray()) throw Error("expected an array");
    auto made = std::make_shared<C>();
    made->resize(v.items.size());
    for (size_t i = 0; i < v.items.size(); ++i) {
      E e{};
      Field<E>::From(v.items[i], e);
      (*made)[i] = std::move(e);
    }
    out = std::move(made);
  }
};

template <class E>
struct Field<std::shared_ptr<engine::nrbf::List<E>>> : SequenceField<engine::nrbf::List<E>> {};
template <class E>
struct Field<std::shared_ptr<engine::nrbf::Array<E>>> : SequenceField<engine::nrbf::Array<E>> {};

// Keys are the member-name text of the key: decimal for numbers and enumerations.
template <class K, class V>
struct Field<std::shared_ptr<engine::OrderedMap<K, V>>> {
  using Map = engine::OrderedMap<K, V>;
  // An enumeration is converted to an integer first because std::to_string does not accept a
  // scoped one: an enumerator of value 3 gives the key "3".
  static std::string KeyText(const K& k) {
    if constexpr (std::is_same_v<K, std::string>) {
      return k;
    } else if constexpr (std::is_enum_v<K>) {
      return std::to_string(static_cast<int64_t>(k));
    } else {
      return std::to_string(k);
    }
  }
  // Reverses KeyText by parsing the key itself as JSON, so that numeric keys get the same range
  // checks as values. With int32_t keys "7" gives 7, "abc" is refused as not a number, and
  // "4294967296" is refused by Field<int32_t>.
  static K KeyOf(const std::string& text) {
    if constexpr (std::is_same_v<K, std::string>) {
      return text;
    } else {
      std::optional<engine::JsonValue> number = engine::ParseJson(text);
      using Raw = std::conditional_t<std::is_enum_v<K>, int32_t, K>;
      Raw raw{};
      if (!number || !number->IsNumber()) throw Error("a key that is not a number: " + text);
      Field<Raw>::From(*number, raw);
      return static_cast<K>(raw);
    }
  }
  static Out To(const std::shared_ptr<Map>& v) {
    if (!v) return nullptr;
    Out o = Out::object();
    for (const auto& [k, value] : *v) o[KeyText(k)] = Field<V>::To(value);
    return o;
  }
  static void From(const engine::JsonValue& v, std::shared_ptr<Map>& out) {
    if (v.IsNull()) return out.reset();
    if (!v.IsObject()) throw Error("expected an object");
    auto made = std::make_shared<Map>();
    for (const auto& [key, item] : v.members) {
      V value{};
      Field<V>::From(item, value);
      // Should two key texts yield the same key, the later value replaces the earlier one.
      made->InsertOrAssign(KeyOf(key), std::move(value));
    }
    out = std::move(made);
  }
};

template <class T>
Out ObjectToJson(const T& obj) {
  Out o = Out::object();
  // The comma fold runs left to right, which together with ordered_json gives the declared key
  // order. decay_t strips the reference and const from the member expression, since Field is
  // specialised on plain types.
  std::apply(
      [&](const auto&... m) {
        ((o[std::string(m.name)] = Field<std::decay_t<decltype(obj.*(m.field))>>::To(obj.*(m.field))), ...);
      },
      engine::nrbf::Schema<T>::kMembers);
  return o;
}

template <class T>
void ObjectFromJson(const engine::JsonValue& v, T& obj) {
  if (!v.IsObject()) throw Error("expected an object for " + std::string(engine::nrbf::Schema<T>::kName));
  std::apply(
      [&](const auto&... m) {
        (
            [&] {
              const engine::JsonValue* item = v.Find(m.name);
              // Returns from the lambda of this one member only; the fold goes on with the next.
              if (!item) return;
              try {
                Field<std::decay_t<decltype(obj.*(m.field))>>::From(*item, obj.*(m.field));
              } catch (const Error& e) {
                // Each level puts its member name in front, so the message becomes a path: a bad
                // count inside member hero reads "hero: count: expected a 32-bit integer".
                // Sequences add no index.
                throw Error(std::string(m.name) + ": " + e.what());
              }
            }(),
            ...);
      },
      engine::nrbf::Schema<T>::kMembers);
}

}  // namespace Tovik::jsonfields
