#pragma once

#include <functional>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/math/Vector.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "mall/Scene/TagMgr.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

enum class RoomState : int32_t;

// The construction sign of the next room to build: shows the price, turns red
// while stars or gold are short and decides what a tap does (a tip, or the
// build). Taken from the pool "WaitOpen" by the room kind, hidden by its own build.
class WaitOpen : public engine::Component {
 public:
  static constexpr float kRefreshSeconds = 0.5f;

  TagType m_tagType = TagType::StartTag;
  int m_buildIndex = 0;
  int m_id = 0;
  // What a tap does, called with (m_buildIndex, m_id); rebuilt at every refresh.
  std::function<void(int, int)> RoomUnLockCallBack;
  engine::Ref<engine::Object> CanUnLock;
  engine::Ref<engine::Object> CoinShort;
  engine::Ref<engine::Text> UnlockTxt_text;
  engine::Ref<engine::Text> UnlockGold_text;
  engine::Ref<engine::Image> goldIcon;
  std::vector<engine::Ref<engine::Sprite>> goldImg;  // [0] gold, [1] star
  engine::Vec3 waitPoint{0.0f, 1.0f, 0.0f};
  float curtime = 0;
  std::vector<int32_t> photoRoomName{47, 21};
  std::vector<int32_t> TStageName{48, 1};

  void InitWaitOpen(TagType tagType, int buildIndex);
  // A room's sign while it waits to be built: the pooled "WaitOpen" (made on
  // first use, reused after), shown, bound to the room and put at `at`.
  static void ShowForRoom(engine::Ref<engine::Transform>& sign, TagType tagType, int buildIndex,
                          const engine::Vec3& at);
  // The room opened: its sign goes back to the pool.
  static void ReturnToPool(engine::Ref<engine::Transform>& sign);
  void Refresh();
  void OnClickWaitOpen();
  // The build itself, once paid: the sound, then by kind.
  void ShowSceneBuild();

  FIELDS(WaitOpen, field("CanUnLock", &WaitOpen::CanUnLock), field("CoinShort", &WaitOpen::CoinShort),
         field("UnlockTxt_text", &WaitOpen::UnlockTxt_text), field("UnlockGold_text", &WaitOpen::UnlockGold_text),
         field("goldIcon", &WaitOpen::goldIcon), field("goldImg", &WaitOpen::goldImg),
         field("waitPoint", &WaitOpen::waitPoint), field("photoRoomName", &WaitOpen::photoRoomName),
         field("TStageName", &WaitOpen::TStageName))

 protected:
  void Update() override;

 private:
  // What the sign's kind reads from its config row.
  struct Needs {
    bool known = false;
    int stars = 0;
    engine::BigInteger price;
    std::vector<int32_t> name;  // a language (table, row) pair
    std::string icon;
  };
  Needs ReadNeeds() const;
  void ShowTips(const std::string& tipsText) const;
  void Build(const engine::BigInteger& price);
  // A shop room the building list has already paid for.
  bool PreBought() const;
};
ENGINE_COMPONENT_DECL(WaitOpen)

}  // namespace Tovik
