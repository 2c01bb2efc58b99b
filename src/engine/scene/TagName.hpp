#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

// An object's tag. Every object carries one and the mall has tens of
// thousands of objects but a handful of distinct tags, so the text is held
// once in a process-wide table and an object keeps a pointer to it. Reads
// are the plain string; assignment looks the text up (and adds it once).
class TagName {
 public:
  TagName() : text_(&Untagged()) {}
  explicit TagName(std::string_view text) : text_(&Intern(text)) {}
  TagName& operator=(std::string_view text) {
    text_ = &Intern(text);
    return *this;
  }

  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }  // NOLINT(google-explicit-constructor): reads as a string
  bool empty() const { return text_->empty(); }

  friend bool operator==(const TagName& a, const TagName& b) { return a.text_ == b.text_; }
  friend bool operator==(const TagName& a, std::string_view b) { return *a.text_ == b; }
  // Messages join it like the string it reads as.
  friend std::string operator+(std::string a, const TagName& b) { return a.append(*b.text_); }
  friend std::string operator+(const char* a, const TagName& b) { return std::string(a).append(*b.text_); }
  friend std::string operator+(const TagName& a, std::string_view b) { return std::string(*a.text_).append(b); }
  friend std::ostream& operator<<(std::ostream& out, const TagName& tag);

  static const std::string& Untagged();

 private:
  // The table's entry for text; entries live for the process and never move.
  static const std::string& Intern(std::string_view text);

  const std::string* text_;
};

}  // namespace engine
