#pragma once

#include <vector>

#include "mallcheck/MallCheck.hpp"

namespace mallcheck {

// The toilets' and the photo studio's rooms, level views, models, chairs and
// flash: every child their rooms and views index.
std::vector<Finding> CheckToiletsAndPhoto(const ChapterContent& content);

}  // namespace mallcheck
