#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace Tovik {

// What one layer of the tutorial shows next: dialog lines, or a walk of the
// hand through targets that it presses for the player.
struct GuideProcess {
  // A hand target, looked up when the hand shows (a panel the last press
  // opened exists by then); null while it does not exist.
  using Target = std::function<engine::Transform*()>;

  // One entry per line: the line's format arguments.
  std::vector<std::vector<std::string>> dialog;
  std::vector<Target> handPosArr;
  std::vector<std::function<void()>> clickHandBtnEvent;
  std::vector<float> waitTimeShow;
  // true: a scene object (the hand goes over it); false: a UI element.
  std::vector<bool> isWordPos;

  void OnInit() {
    dialog.clear();
    handPosArr.clear();
    clickHandBtnEvent.clear();
    waitTimeShow.clear();
    isWordPos.clear();
  }
  void AddDialogBoxGuide(int count) {
    for (int i = 0; i < count; ++i) dialog.emplace_back();
  }
  void AddDialogBoxGuide(std::vector<std::string> process) { dialog.push_back(std::move(process)); }
  void AddHandGuide(Target target, std::function<void()> press, float wait, bool wordPos) {
    handPosArr.push_back(std::move(target));
    clickHandBtnEvent.push_back(std::move(press));
    waitTimeShow.push_back(wait);
    isWordPos.push_back(wordPos);
  }
  size_t HandCount() const {
    return std::min({handPosArr.size(), clickHandBtnEvent.size(), waitTimeShow.size(), isWordPos.size()});
  }
};

}  // namespace Tovik
