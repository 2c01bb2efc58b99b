#pragma once

#include <cstdint>

namespace engine {

// The whole of a PCG32 generator: its LCG state and its stream increment.
struct PcgState {
  uint64_t state = 0;
  uint64_t inc = 1;
  friend bool operator==(const PcgState&, const PcgState&) = default;
};

// PCG32: XSH-RR output over a 64-bit LCG state.
class Pcg32 {
 public:
  static constexpr uint64_t kDefaultStream = 54;

  Pcg32() { Seed(0, kDefaultStream); }
  explicit Pcg32(uint64_t seed, uint64_t stream = kDefaultStream) { Seed(seed, stream); }

  // The reference seeding: the increment comes from the stream, then the seed is mixed in.
  void Seed(uint64_t seed, uint64_t stream = kDefaultStream) {
    s_.state = 0;
    s_.inc = (stream << 1) | 1u;
    Next();
    s_.state += seed;
    Next();
  }

  uint32_t Next() {
    uint64_t old = s_.state;
    s_.state = old * 6364136223846793005ULL + s_.inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    uint32_t rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
  }

  PcgState State() const { return s_; }
  // The increment must be odd; an even one is made odd, as the generator requires.
  void SetState(const PcgState& s) {
    s_ = s;
    s_.inc |= 1u;
  }

  // The draws below each consume exactly one output, except InsideUnitCircle (two).
  // [a, b): a + floor(r * (b - a) / 2^32); a when b <= a. "From a to b" is Range(a, b + 1).
  int32_t Range(int32_t a, int32_t b) { return MapRange(Next(), a, b); }
  // [a, b], both ends included, in float32.
  float Range(float a, float b) { return MapRange(Next(), a, b); }
  // (r >> 8) / 16777215: 0 and 1 both reachable.
  float Value() { return MapUnit(Next()); }
  struct Point {
    float x = 0.0f;
    float y = 0.0f;
  };
  // Angle 2*pi*u1, radius sqrt(u2).
  Point InsideUnitCircle();

  // How one output maps to each kind of draw.
  static int32_t MapRange(uint32_t r, int32_t a, int32_t b);
  static float MapRange(uint32_t r, float a, float b);
  static float MapUnit(uint32_t r) { return static_cast<float>(r >> 8) / 16777215.0f; }

 private:
  PcgState s_;
};

// The game's one global generator. Engine internals never draw from it, so
// its sequence depends only on the game's own calls.
class Random {
 public:
  static void InitState(uint64_t seed) { Generator().Seed(seed, Pcg32::kDefaultStream); }
  static PcgState State() { return Generator().State(); }
  static void SetState(const PcgState& s) { Generator().SetState(s); }

  static uint32_t NextUInt() { return Generator().Next(); }
  static int32_t Range(int32_t a, int32_t b) { return Generator().Range(a, b); }
  static float Range(float a, float b) { return Generator().Range(a, b); }
  static float Value() { return Generator().Value(); }
  static Pcg32::Point InsideUnitCircle() { return Generator().InsideUnitCircle(); }

 private:
  static Pcg32& Generator();
};

}  // namespace engine
