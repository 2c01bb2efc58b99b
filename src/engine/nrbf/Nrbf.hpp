#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "engine/nrbf/Codecs.hpp"
#include "engine/nrbf/Document.hpp"
#include "engine/nrbf/PlatformCodecs.hpp"
#include "engine/nrbf/Schema.hpp"
#include "engine/nrbf/Stream.hpp"

// Whole object graphs to and from one stream.
namespace engine::nrbf {

template <HasSchema T>
const Registry& RegistryOf() {
  static const Registry registry(Codec<std::shared_ptr<T>>::Info());
  return registry;
}

// The complete stream of the graph rooted at root: header, the root as object
// 1, every reachable object once (breadth first), end record. Throws
// FormatError for a value the format cannot hold (a string that is not UTF-8).
// Made in w, which is reset first; w.out.bytes() holds the stream afterwards.
// A writer kept from call to call keeps its buffers, so writing a graph of
// unchanged size again allocates nothing.
template <HasSchema T>
void SerializeInto(StreamWriter& w, const T& root) {
  RegistryOf<T>();  // proves the types acyclic before anything is written
  w.Reset();
  w.Header();
  w.Identify(&root);  // id 1
  Codec<std::shared_ptr<T>>::WriteBody(w, root, 1);
  w.Drain();
  w.End();
}

// The same stream in a buffer of its own.
template <HasSchema T>
std::vector<uint8_t> Serialize(const T& root) {
  StreamWriter w;
  SerializeInto(w, root);
  return w.out.Take();
}

enum class ReadStatus : uint8_t {
  Ok,
  WrongType,  // a sound stream whose root is another known class or not a class
  Error,      // anything else; error says what
};

template <class T>
struct ReadResult {
  ReadStatus status = ReadStatus::Error;
  std::shared_ptr<T> value;
  std::string error;
  explicit operator bool() const { return status == ReadStatus::Ok; }
};

template <HasSchema T>
ReadResult<T> Deserialize(std::span<const uint8_t> bytes, const Limits& limits = {}) {
  ReadResult<T> result;
  try {
    const Registry& registry = RegistryOf<T>();
    Document doc = Document::Parse(bytes, limits);
    const Object& root = doc.objects[doc.root];
    if (root.kind != ObjectKind::Class) {
      result.status = ReadStatus::WrongType;
      return result;
    }
    std::string rootName = NormalizeTypeName(doc.metas[root.meta].name);
    if (rootName != registry.root().normalized) {
      if (IsKnownClassName(rootName)) {
        result.status = ReadStatus::WrongType;
      } else {
        result.error = "unknown class '" + std::string(doc.metas[root.meta].name) + "'";
      }
      return result;
    }
    // A generous bound on what references may multiply; see Binder::Charge.
    Binder binder(doc, registry, bytes.size() * 16 + (size_t{1} << 20));
    Value rootValue;
    rootValue.kind = ValueKind::Object;
    rootValue.count = doc.root;
    Codec<std::shared_ptr<T>>::Read(binder, rootValue, result.value, Where{});
    result.status = ReadStatus::Ok;
  } catch (const FormatError& e) {
    result.value = nullptr;
    result.error = e.what();
  } catch (const std::bad_alloc&) {
    result.value = nullptr;
    result.error = "out of memory";
  }
  return result;
}

}  // namespace engine::nrbf
