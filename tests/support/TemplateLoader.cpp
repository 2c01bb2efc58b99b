/*
 * Instantiates a template found through LoadObjPfefab, so each call also raises loads, and an
 * unknown name gives null.
 */
#include "support/TemplateLoader.hpp"

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Transform.hpp"

namespace testsupport {

engine::Transform* TemplateLoader::LoadGameobj(std::string_view name) {
  engine::Object* tpl = LoadObjPfefab(name);
  engine::Object* made = tpl ? engine::Instantiate(tpl) : nullptr;
  return made ? made->transform() : nullptr;
}

}  // namespace testsupport
