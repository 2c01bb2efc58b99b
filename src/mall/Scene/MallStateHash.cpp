/*
 * Folds the save and then the active customers into one 64-bit value, byte by byte. The result
 * depends on order, so FindAll must list the customers in the same order for two runs to agree.
 */
#include "mall/Scene/MallStateHash.hpp"

#include <vector>

#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"

namespace Tovik {
namespace {

// Xor, then multiply, as in FNV-1a; unsigned overflow simply wraps.
uint64_t Mix(uint64_t h, const void* bytes, size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
// Hashes the raw bytes of the value, so pass types without padding. That is why the position goes
// in as three separate floats.
template <class T>
uint64_t Mix(uint64_t h, const T& v) {
  return Mix(h, &v, sizeof v);
}

}  // namespace

uint64_t MallStateHash() {
  uint64_t h = 1469598103934665603ull;
  if (const auto& data = PlayerDataMgr::Ins()->data) {
    const std::vector<uint8_t> bytes = BinarySerializ::ObjDeserializeToBytes(*data);
    h = Mix(h, bytes.data(), bytes.size());
  }
  for (const AiStudent_Move* ai : engine::FindAll<AiStudent_Move>()) {
    if (!ai->object()->activeInHierarchy()) continue;
    const engine::Vec3 p = ai->transform()->position();
    h = Mix(h, p.x);
    h = Mix(h, p.y);
    h = Mix(h, p.z);
    h = Mix(h, ai->m_curIndex);
    h = Mix(h, ai->queueIndex);
    h = Mix(h, ai->sitIndex);
    h = Mix(h, ai->roomIndex);
    h = Mix(h, ai->inRoomType);
    h = Mix(h, ai->aiState);
  }
  return h;
}

}  // namespace Tovik
