#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Drops the error-level lines a start-up logs by design or for want of a
// template not built yet: the language manager's two lines, and every line
// naming a panel whose template has not landed. Each panel leaves the list
// when its template lands.
void EraseExpectedStartUpErrors(std::vector<std::string>& errors);

}  // namespace testsupport
