#pragma once

// Little-endian byte reading and writing for the bundle container. The reader
// never reads past its span: every call checks the remaining size first and
// leaves the position unchanged on failure.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets::detail {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

  bool U8(uint8_t& out) { return Uint(out); }
  bool U16(uint16_t& out) { return Uint(out); }
  bool U32(uint32_t& out) { return Uint(out); }
  bool U64(uint64_t& out) { return Uint(out); }
  // A finite float; NaN and infinities are refused.
  bool F32(float& out) {
    uint32_t bits;
    if (Remaining() < 4) return false;
    size_t keep = pos_;
    Uint(bits);
    const float f = std::bit_cast<float>(bits);
    if (!std::isfinite(f)) {
      pos_ = keep;
      return false;
    }
    out = f;
    return true;
  }
  bool Bytes(size_t n, std::span<const uint8_t>& out) {
    if (Remaining() < n) return false;
    out = data_.subspan(pos_, n);
    pos_ += n;
    return true;
  }
  // u16 length, then that many bytes.
  bool Str(std::string& out) {
    const size_t keep = pos_;
    uint16_t n;
    std::span<const uint8_t> b;
    if (!U16(n) || !Bytes(n, b)) {
      pos_ = keep;
      return false;
    }
    out.assign(reinterpret_cast<const char*>(b.data()), b.size());
    return true;
  }

 private:
  template <class T>
  bool Uint(T& out) {
    if (Remaining() < sizeof(T)) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t{data_[pos_ + i]} << (8 * i);
    out = static_cast<T>(v);
    pos_ += sizeof(T);
    return true;
  }

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

class ByteWriter {
 public:
  void U8(uint8_t v) { Uint(v); }
  void U16(uint16_t v) { Uint(v); }
  void U32(uint32_t v) { Uint(v); }
  void U64(uint64_t v) { Uint(v); }
  void F32(float v) { Uint(std::bit_cast<uint32_t>(v)); }
  void Bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  void Bytes(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }
  // The caller has checked that s fits a u16 length.
  void Str(std::string_view s) {
    U16(static_cast<uint16_t>(s.size()));
    Bytes(s);
  }
  std::vector<uint8_t>& Out() { return out_; }

 private:
  template <class T>
  void Uint(T v) {
    for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<uint8_t>(uint64_t{v} >> (8 * i)));
  }

  std::vector<uint8_t> out_;
};

}  // namespace engine::assets::detail
