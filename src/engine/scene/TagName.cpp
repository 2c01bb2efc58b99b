#include "engine/scene/TagName.hpp"

#include <mutex>
#include <ostream>
#include <set>

namespace engine {

namespace {

struct TagTable {
  std::mutex lock;  // scenes may be built off the main thread
  std::set<std::string, std::less<>> texts{"Untagged"};
};

TagTable& Table() {
  static TagTable* table = new TagTable;  // never destroyed: objects outlive static teardown
  return *table;
}

}  // namespace

const std::string& TagName::Untagged() {
  static const std::string& untagged = Intern("Untagged");
  return untagged;
}

const std::string& TagName::Intern(std::string_view text) {
  TagTable& t = Table();
  const std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.texts.find(text);
  if (it == t.texts.end()) it = t.texts.emplace(text).first;
  return *it;
}

std::ostream& operator<<(std::ostream& out, const TagName& tag) { return out << tag.str(); }

}  // namespace engine
