#pragma once

#include <string>

namespace Tovik {

// The whole file as UTF-8 text, a leading byte-order mark dropped. Throws
// std::filesystem::filesystem_error when it cannot be read.
std::string ReadTextFile(const std::string& path);

// Writes the bytes to a temporary file beside path, flushes it to disk and
// renames it over path, so readers see the old file or the whole new one.
// False with a reason on failure (the temporary file is removed).
bool WriteTextAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);

}  // namespace Tovik
