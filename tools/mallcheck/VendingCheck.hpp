#pragma once

#include <vector>

#include "mallcheck/MallCheck.hpp"

namespace mallcheck {

// The vending machine's and the VIP room's rules: their rooms as their kinds
// read them, the machine's look, its two assets loaded by name, its anchors.
std::vector<Finding> CheckVendingAndVip(const ChapterContent& content);

// After a chapter has started: the machine's and the VIP room's managers are
// the authored ones.
void CheckAuthoredVendingAndVip(std::vector<Finding>& out);

}  // namespace mallcheck
