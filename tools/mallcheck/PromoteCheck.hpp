#pragma once

#include <vector>

#include "mallcheck/MallCheck.hpp"

namespace mallcheck {

// The promote rooms, their views and models, the lane-roll effects and the
// runway with its view and model; the model list advancer 2 draws from.
std::vector<Finding> CheckPromote(const ChapterContent& content);

// After a chapter has started: the promote and runway managers found are the authored ones.
void CheckAuthoredPromote(std::vector<Finding>& out);

}  // namespace mallcheck
