#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace Tovik {

// The tutorial's dialog box: a speaker portrait and a line that types itself,
// one UTF-16 unit each time more than 0.05 s of game time has gathered (at
// most one a frame), so nothing types while the game is paused.
class DialogBoxItem : public engine::Component {
 public:
  static constexpr float kUnitSeconds = 0.05f;

  engine::Ref<engine::Text> GuideDec_Text;
  engine::Ref<engine::Text> girlName_text;
  engine::Ref<engine::Text> otherRoleName_text;
  engine::Ref<engine::Object> GirlRole_obj;
  engine::Ref<engine::Object> otherRole_obj;
  // Shown once the line is complete.
  engine::Ref<engine::Object> arrow;
  bool begin = false;
  float nowTime = 0;
  std::string descText;
  int i = 0;

  // roleId 1 is the girl; phiz is not used.
  void BeginSetTextDec(const std::string& dec, int roleId, int phiz);
  // True when the line was already complete; otherwise it is completed now.
  bool StopPrintText();

  FIELDS(DialogBoxItem, field("GuideDec_Text", &DialogBoxItem::GuideDec_Text),
         field("girlName_text", &DialogBoxItem::girlName_text),
         field("otherRoleName_text", &DialogBoxItem::otherRoleName_text),
         field("GirlRole_obj", &DialogBoxItem::GirlRole_obj), field("otherRole_obj", &DialogBoxItem::otherRole_obj),
         field("arrow", &DialogBoxItem::arrow))

 protected:
  void Awake() override;
  void Update() override;

 private:
  // For each UTF-16 unit of the line, the UTF-8 bytes shown once it is typed:
  // a character outside the basic plane appears whole at its second unit.
  std::vector<size_t> shownBytes_;
};
ENGINE_COMPONENT_DECL(DialogBoxItem)

}  // namespace Tovik
