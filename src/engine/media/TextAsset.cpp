/*
 * Builds a text asset by moving the given name and bytes into it.
 */
#include "engine/media/TextAsset.hpp"

namespace engine {

TextAsset* TextAsset::Create(std::string name, std::string bytes) {
  TextAsset* t = NewAsset<TextAsset>();
  t->name = std::move(name);
  t->bytes_ = std::make_shared<const std::string>(std::move(bytes));
  return t;
}

}  // namespace engine
