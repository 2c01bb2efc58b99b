#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The full path of an executable found on PATH, or "" when there is none.
std::string FindProgram(const char* name);

// Runs a command line of words (each quoted for the shell), stderr joined to
// stdout; returns the exit status (-1 when it did not exit normally) and the output.
int RunCommand(const std::vector<std::string>& words, std::string& output);

}  // namespace testsupport
