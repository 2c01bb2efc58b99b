#include "engine/time/ExceptionText.hpp"

#include <exception>

namespace engine::timedetail {

std::string ExceptionText(const DescribeOwnerFn& describeOwner, Handle owner, const char* fallbackSubject,
                          std::exception_ptr error) {
  std::string what;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  std::string subject;
  if (describeOwner && !owner.IsNull()) {
    // A failing hook must not take the frame down with it: fall back to the generic text.
    try {
      subject = describeOwner(owner);
    } catch (...) {
      subject.clear();
    }
  }
  if (subject.empty()) subject = fallbackSubject;
  return "Exception in " + subject + ": " + what;
}

}  // namespace engine::timedetail
