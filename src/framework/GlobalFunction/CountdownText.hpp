#pragma once

#include <climits>
#include <string>

namespace Tovik {

// A countdown's "hh:mm:ss" text, handed on every frame but formatted only
// when its whole second changes.
class CountdownText {
 public:
  const std::string& Of(float seconds);

 private:
  int second_ = INT_MIN;
  std::string text_;
};

}  // namespace Tovik
