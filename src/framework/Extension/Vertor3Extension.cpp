/*
 * Turns a MyVertor3 record into an engine vector, field by field, and accepts a null pointer.
 */
#include "framework/Extension/Vertor3Extension.hpp"

#include "engine/base/Log.hpp"

namespace Tovik {

engine::Vec3 Vertor3Extension::CoverToVector3(const MyVertor3* myVertor3) {
  if (myVertor3 == nullptr) {
    engine::Log::Error("未知错误 MyVertor3为空");
    return engine::Vec3();
  }
  return engine::Vec3(myVertor3->x, myVertor3->y, myVertor3->z);
}

}  // namespace Tovik
