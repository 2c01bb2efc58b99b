#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/nrbf/Format.hpp"

namespace engine::nrbf {

// Appends the stream's little-endian fields to a growing buffer.
class ByteWriter {
 public:
  std::vector<uint8_t>& bytes() { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  size_t size() const { return bytes_.size(); }
  // Starts a new stream in the same buffer.
  void Clear() {
    bytes_.clear();
    records_ = 0;
  }

  void U8(uint8_t v) { bytes_.push_back(v); }
  void Record(RecordType t) {
    bytes_.push_back(static_cast<uint8_t>(t));
    ++records_;
  }
  // Records begun so far, the header included.
  size_t records() const { return records_; }
  void I32(int32_t v) { Put(&v, 4); }
  void U32(uint32_t v) { Put(&v, 4); }
  void I64(int64_t v) { Put(&v, 8); }
  void U64(uint64_t v) { Put(&v, 8); }
  void F32(float v) { Put(&v, 4); }
  void F64(double v) { Put(&v, 8); }
  void Bool(bool v) { bytes_.push_back(v ? 1 : 0); }

  // A length-prefixed string: the byte length in 7-bit groups, then the UTF-8 bytes.
  void Lps(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      bytes_.push_back(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    bytes_.push_back(static_cast<uint8_t>(n));
    Put(s.data(), s.size());
  }

  void Put(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);  // little-endian host
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t records_ = 0;
};

}  // namespace engine::nrbf
