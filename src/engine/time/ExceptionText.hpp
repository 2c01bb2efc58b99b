#pragma once

#include <exception>
#include <functional>
#include <string>

#include "engine/base/Handle.hpp"

namespace engine {

// Names a callback's owner for error logs: returns "<Type>.<callback> on '<path>'".
using DescribeOwnerFn = std::function<std::string(Handle owner)>;

namespace timedetail {

// The log line for an exception that escaped a scheduled callback. Falls back
// to the generic subject when there is no hook, no owner, or the hook fails.
std::string ExceptionText(const DescribeOwnerFn& describeOwner, Handle owner, const char* fallbackSubject,
                          std::exception_ptr error);

}  // namespace timedetail
}  // namespace engine
