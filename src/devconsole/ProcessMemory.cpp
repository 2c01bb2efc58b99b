/*
 * Turns the system's status text and the allocator's counters into byte counts. Read loads the
 * text and hands it to ParseStatus, which picks three lines by name and converts each with
 * KiloBytes. The allocator figures are filled in afterwards and do not depend on whether the text
 * could be parsed.
 */
#include "devconsole/ProcessMemory.hpp"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Tovik {

namespace {

// "  123 kB" -> 125952; none for anything else, or a value that would overflow.
std::optional<int64_t> KiloBytes(std::string_view text) {
  // from_chars does not skip leading blanks, so they are cut off first.
  size_t at = text.find_first_not_of(" \t");
  if (at == std::string_view::npos) return std::nullopt;
  text.remove_prefix(at);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The upper bound is tested before the multiplication below, which could otherwise overflow.
  if (ec != std::errc() || value < 0 || value > INT64_MAX / 1024) return std::nullopt;
  // What follows the digits must be exactly the unit once blanks are trimmed: "12.5 kB" leaves ".5
  // kB" and is refused.
  std::string_view unit(end, static_cast<size_t>(text.data() + text.size() - end));
  at = unit.find_first_not_of(" \t");
  unit = at == std::string_view::npos ? std::string_view() : unit.substr(at);
  while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
  if (unit != "kB") return std::nullopt;
  return value * 1024;
}

}  // namespace

std::optional<ProcessMemory> ProcessMemory::ParseStatus(std::string_view status) {
  ProcessMemory m;
  bool haveResident = false;
  while (!status.empty()) {
    const size_t eol = status.find('\n');
    const std::string_view line = status.substr(0, eol);
    status = eol == std::string_view::npos ? std::string_view() : status.substr(eol + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    int64_t* target = nullptr;
    if (name == "VmRSS")
      target = &m.residentSize;
    else if (name == "RssAnon")
      target = &m.privateResident;
    else if (name == "VmSize")
      target = &m.virtualSize;
    if (!target) continue;
    const std::optional<int64_t> bytes = KiloBytes(line.substr(colon + 1));
    // An unreadable value leaves its field as it was; for VmRSS it also leaves haveResident unset.
    if (!bytes) continue;
    *target = *bytes;
    if (target == &m.residentSize) haveResident = true;
  }
  if (!haveResident) return std::nullopt;
  m.supported = true;
  return m;
}

ProcessMemory ProcessMemory::Read() {
  std::ifstream file("/proc/self/status");
  std::ostringstream text;
  if (file) text << file.rdbuf();
  // A file that did not open gives an empty text, and so the default value with supported false.
  ProcessMemory m = ParseStatus(text.str()).value_or(ProcessMemory{});
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  // hblkhd counts blocks mapped directly, outside the arena, so both figures add it.
  m.heapInUse = static_cast<int64_t>(info.uordblks + info.hblkhd);
  m.heapSize = static_cast<int64_t>(info.arena + info.hblkhd);
#endif
  return m;
}

}  // namespace Tovik
