#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The byte length of the well-formed UTF-8 sequence at text[i] (no overlong
// forms, no surrogates, nothing past U+10FFFF), or 0 when it is not one.
size_t Utf8SequenceAt(std::string_view text, size_t i);

// The text with every byte that starts no well-formed sequence replaced by
// U+FFFD, cut after maxCodePoints code points. Text from outside (player
// input, older saves) passes through here before it is stored.
std::string ToValidUtf8(std::string_view text, size_t maxCodePoints = SIZE_MAX);

// Appends the code point's UTF-8 bytes; the caller has already refused
// surrogates and values past U+10FFFF.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
