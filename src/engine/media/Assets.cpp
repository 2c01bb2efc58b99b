/*
 * Makes the engine's assets and answers lookups on them. Each Create takes an empty asset already
 * registered with the current AssetStore, then fills its private fields, cleaning sizes and
 * lengths on the way; the FromData and FromJson functions convert their input and end in a Create.
 * Engine defaults go through Builtin, which reuses a live asset or makes it anew. Shader lookups
 * first ensure that the engine's own shaders exist, and a material copies its shader's property
 * defaults onto its own value sheet, where later reads and writes go.
 */
#include <cmath>
#include <utility>

#include "engine/assets/BundleFile.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/media/AnimationClip.hpp"
#include "engine/media/AudioClip.hpp"
#include "engine/media/Font.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Shader.hpp"
#include "engine/media/SkeletonData.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/media/Texture.hpp"

namespace engine {

namespace {

// NaN, infinities and negatives all become 0, so stored lengths and sizes can be compared and
// divided into without a test for NaN.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
int NonNegative(int v) { return v > 0 ? v : 0; }

// Built-ins are made on first use and again when content unloaded them.
template <class T, class Make>
T* Builtin(std::string_view key, Make&& make) {
  AssetStore& store = AssetStore::Current();
  // The cast is unchecked, so a key must be used with one asset type only. An unloaded built-in
  // comes back as null here and is made again below.
  if (Asset* a = store.Builtin(key)) return static_cast<T*>(a);
  // make may call Builtin for other keys, as the default materials do for their shaders, so the
  // entry is stored only after it returns.
  T* made = make();
  store.SetBuiltin(key, made);
  return made;
}

}  // namespace

// ---------------------------------------------------------------- Texture

Texture* Texture::Create(std::string name, int width, int height, std::optional<Color> solidColor) {
  auto* t = NewAsset<Texture>();
  t->name = std::move(name);
  // A negative size becomes 0 rather than failing the creation.
  t->width_ = NonNegative(width);
  t->height_ = NonNegative(height);
  t->solidColor_ = solidColor;
  return t;
}

Texture* Texture::FromData(std::string name, const assets::TextureData& data) {
  // No colour in the data stays an empty optional, which is distinct from black.
  std::optional<Color> color;
  if (data.color) color = Color(data.color->r, data.color->g, data.color->b, data.color->a);
  // Sizes beyond int range cannot come from a real texture; clamp rather than wrap.
  auto clampDim = [](uint32_t v) { return v > 0x7fffffffu ? 0x7fffffff : static_cast<int>(v); };
  // 4294967295 is clamped to 2147483647; a plain cast would give -1, which Create would turn into
  // 0.
  return Create(std::move(name), clampDim(data.width), clampDim(data.height), color);
}

// ---------------------------------------------------------------- Sprite

Sprite* Sprite::Create(std::string name, Ref<Texture> texture, const Rect& rect, Vec2 pivot) {
  auto* s = NewAsset<Sprite>();
  s->name = std::move(name);
  s->texture_ = texture;
  // Only the size is cleaned; x and y pass through as given.
  s->rect_ = Rect(rect.x, rect.y, NonNegative(rect.width), NonNegative(rect.height));
  s->pivot_ = pivot;
  return s;
}

Sprite* Sprite::Create(std::string name, float width, float height) {
  // The sprite has no texture, and its rectangle starts at the origin with the given size.
  return Create(std::move(name), nullptr, Rect(0.0f, 0.0f, width, height));
}

Sprite* Sprite::WholeTexture(const Texture& texture) {
  // Name and size are copied now, while the texture itself is held by handle, so unloading it
  // leaves the sprite with its rectangle but no texture.
  return Create(texture.name, Ref<Texture>(&texture),
                Rect(0.0f, 0.0f, static_cast<float>(texture.width()), static_cast<float>(texture.height())));
}

Sprite* Sprite::FromData(std::string name, const assets::SpriteData& data, Ref<Texture> texture) {
  return Create(std::move(name), texture, Rect(data.rect.x, data.rect.y, data.rect.width, data.rect.height),
                Vec2(data.pivotX, data.pivotY));
}

// ---------------------------------------------------------------- Font

Font* Font::Create(std::string name, std::vector<uint8_t> fileBytes) {
  auto* f = NewAsset<Font>();
  f->name = std::move(name);
  // An empty file leaves bytes_ unset instead of pointing at an empty vector, so one null test
  // tells whether there is font data. The bytes are moved, not copied.
  if (!fileBytes.empty()) f->bytes_ = std::make_shared<const std::vector<uint8_t>>(std::move(fileBytes));
  return f;
}

Font* Font::Default() {
  // Repeated calls return the same font until it is unloaded.
  return Builtin<Font>("font", [] { return Create("Default"); });
}

// ---------------------------------------------------------------- AudioClip

AudioClip* AudioClip::Create(std::string name, float lengthSeconds) {
  auto* c = NewAsset<AudioClip>();
  c->name = std::move(name);
  c->length_ = NonNegative(lengthSeconds);
  return c;
}

AudioClip* AudioClip::FromData(const assets::AudioClipData& data) { return Create(data.name, data.length); }

// ---------------------------------------------------------------- AnimationClip

AnimationClip* AnimationClip::Create(std::string name, float lengthSeconds, WrapMode wrapMode) {
  auto* c = NewAsset<AnimationClip>();
  c->name = std::move(name);
  // The clip player depends on this: with a NaN length every comparison in Animation::Update would
  // be false, and a clip playing once would never end.
  c->length_ = NonNegative(lengthSeconds);
  c->wrapMode = wrapMode;
  return c;
}

// ---------------------------------------------------------------- SkeletonData

SkeletonData* SkeletonData::Create(std::string name, std::vector<std::string> skins,
                                   std::vector<Animation> animations) {
  auto* d = NewAsset<SkeletonData>();
  d->name = std::move(name);
  d->skins_ = std::move(skins);
  // Bad durations are silently set to 0 here, whereas FromJson refuses them. Names are not checked
  // for repeats; FindAnimation returns the first.
  for (auto& a : animations) a.duration = NonNegative(a.duration);
  d->animations_ = std::move(animations);
  return d;
}

// Returns null on failure and, if error is given, says why; on success error is left untouched.
// The asset is created only after the whole document has passed, so a failure leaves nothing in
// the store. Absent "skins" or "animations" give empty lists, but one of the wrong type is a
// failure.
SkeletonData* SkeletonData::FromJson(std::string name, std::string_view json, std::string* error) {
  // Reads name by reference, so name may be moved from only in the final return, after the last
  // possible failure.
  auto fail = [&](std::string why) -> SkeletonData* {
    if (error) *error = "skeleton data '" + name + "': " + why;
    return nullptr;
  };
  std::string parseError;
  std::optional<JsonValue> doc = ParseJson(json, &parseError, 64);
  if (!doc) return fail(parseError);
  if (!doc->IsObject()) return fail("the document is not an object");
  std::vector<std::string> skins;
  if (const JsonValue* s = doc->Find("skins")) {
    if (!s->IsArray()) return fail("\"skins\" is not an array");
    for (const JsonValue& item : s->items) {
      if (!item.IsString()) return fail("a skin name is not a string");
      skins.push_back(item.text);
    }
  }
  std::vector<Animation> animations;
  if (const JsonValue* a = doc->Find("animations")) {
    if (!a->IsObject()) return fail("\"animations\" is not an object");
    for (const JsonMember& m : a->members) {
      if (!m.second.IsObject()) return fail("animation '" + m.first + "' is not an object");
      // An animation without a "duration" is accepted with length 0.
      float duration = 0.0f;
      if (const JsonValue* d = m.second.Find("duration")) {
        if (!d->GetFloat(duration) || !std::isfinite(duration) || duration < 0.0f)
          return fail("animation '" + m.first + "' has a bad duration");
      }
      // A repeated key keeps its last value, as the JSON reader does.
      std::erase_if(animations, [&](const Animation& x) { return x.name == m.first; });
      // A repeated key also moves to the end: run, idle, run is stored as idle, run.
      animations.push_back(Animation{m.first, duration});
    }
  }
  return Create(std::move(name), std::move(skins), std::move(animations));
}

// The pointer leads into this asset's own list, so it must not be kept past the asset's life.
const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const Animation& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

bool SkeletonData::HasSkin(std::string_view name) const {
  for (const std::string& s : skins_)
    if (s == name) return true;
  return false;
}

// ---------------------------------------------------------------- Shader

ShaderProperty ShaderProperty::Int(std::string name, int32_t value) {
  ShaderProperty p;
  p.name = std::move(name);
  p.kind = ShaderPropertyKind::Int;
  // Ints share floatValue with floats, which is exact only up to 16777216 in magnitude: 16777217
  // is stored as 16777216.
  p.floatValue = static_cast<float>(value);
  return p;
}
ShaderProperty ShaderProperty::Float(std::string name, float value) {
  ShaderProperty p;
  p.name = std::move(name);
  p.kind = ShaderPropertyKind::Float;
  p.floatValue = value;
  return p;
}
ShaderProperty ShaderProperty::Vector(std::string name, Vec4 value) {
  ShaderProperty p;
  p.name = std::move(name);
  p.kind = ShaderPropertyKind::Vector;
  p.vectorValue = value;
  return p;
}
ShaderProperty ShaderProperty::OfColor(std::string name, Color value) {
  ShaderProperty p;
  p.name = std::move(name);
  p.kind = ShaderPropertyKind::Color;
  // Colours share vectorValue with vectors, as r, g, b, a in x, y, z, w; GetColor reads them back
  // in that order.
  p.vectorValue = Vec4(value.r, value.g, value.b, value.a);
  return p;
}

namespace {
// Declared ahead because Shader::Find needs it before its body, which in turn needs the factories
// below.
void EnsureEngineShaders();
}

Shader* Shader::Find(std::string_view name) {
  // Must precede the search, so an engine shader is found even on the very first call or after it
  // was unloaded.
  EnsureEngineShaders();
  // The search runs in creation order, so the oldest loaded shader wins when names repeat.
  return AssetStore::Current().FindByName<Shader>(name);
}

Shader* Shader::Create(std::string name, std::vector<ShaderProperty> properties) {
  auto* s = NewAsset<Shader>();
  s->name = std::move(name);
  s->properties_ = std::move(properties);
  return s;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

namespace {

void EnsureEngineShaders() {
  // These run on every Find; once the shaders exist, each costs a key lookup. The makers call
  // Shader::Create, since calling Find from here would recurse without end.
  Builtin<Shader>("shader.ui",
                  [] { return Shader::Create("UI/Default", {ShaderProperty::OfColor("_Color", Color::white)}); });
  Builtin<Shader>("shader.sprite",
                  [] { return Shader::Create("Sprites/Default", {ShaderProperty::OfColor("_Color", Color::white)}); });
  // The game's two UI shaders ship with the engine: headless a shader is only
  // its name and properties, so there is nothing to pack.
  Builtin<Shader>("shader.grey", [] {
    return Shader::Create("UI/ImageGreyShader",
                          {ShaderProperty::OfColor("_Color", Color::white), ShaderProperty::Int("_IsGray", 0)});
  });
  Builtin<Shader>("shader.sequence", [] {
    return Shader::Create(
        "UI/SequenceFrameAnimation",
        {ShaderProperty::OfColor("_Color", Color::white), ShaderProperty::Float("_RowCount", 1.0f),
         ShaderProperty::Float("_Speed", 0.0f), ShaderProperty::Int("_Pause", 0), ShaderProperty::Int("_Stop", 0)});
  });
}

}  // namespace

// ---------------------------------------------------------------- Material

Material* Material::Create(const Shader* shader) {
  auto* m = NewAsset<Material>();
  // SetShader fills shaderName_, which the next line copies as the material's name; a null shader
  // therefore gives an empty name.
  m->SetShader(shader);
  m->name = m->shaderName_;
  return m;
}

Material* Material::Create(std::string name, std::string_view shaderName) {
  auto* m = NewAsset<Material>();
  m->SetShader(Shader::Find(shaderName));
  // Must follow SetShader, which clears the name when the shader isn't found. The material then
  // still reports the shader it was asked for.
  m->shaderName_ = std::string(shaderName);
  m->name = std::move(name);
  return m;
}

Material* Material::Instance(const Material& source) {
  auto* m = NewAsset<Material>();
  m->name = source.name + " (Instance)";
  // Fields are copied directly rather than through SetShader, so the instance matches the source
  // even if the shader has been unloaded. It gets its own copy of the values: setting a colour on
  // it leaves the source alone, while the shader stays shared.
  m->shader_ = source.shader_;
  m->shaderName_ = source.shaderName_;
  m->values_ = source.values_;
  return m;
}

Material* Material::DefaultUI() {
  // Find makes the shader first if needed, so the material starts with that shader's defaults on
  // its sheet.
  return Builtin<Material>("material.ui", [] { return Create(Shader::Find("UI/Default")); });
}

Material* Material::DefaultSprite() {
  return Builtin<Material>("material.sprite", [] { return Create(Shader::Find("Sprites/Default")); });
}

// Values already set are kept; the new shader's declared properties that are
// not yet on the sheet join it with their defaults.
void Material::SetShader(const Shader* shader) {
  shader_ = Ref<Shader>(shader);
  // The name is copied, so it outlasts the shader. A null shader clears it but keeps the values.
  shaderName_ = shader ? shader->name : std::string();
  if (!shader) return;
  // A sheet holding a red _Color that moves to "UI/ImageGreyShader" keeps the red and gains
  // _IsGray at 0. Values of the former shader are not removed.
  for (const ShaderProperty& p : shader->properties())
    if (!FindValue(p.name)) values_.push_back(p);
}

// The pointer is good only until values_ next grows.
const ShaderProperty* Material::FindValue(std::string_view name) const {
  for (const ShaderProperty& p : values_)
    if (p.name == name) return &p;
  return nullptr;
}

// Finds or adds a value and sets its kind, whether or not the shader declares the name, so
// HasProperty is true after any setter. A changed kind doesn't convert the old value: SetVector on
// a Float fills vectorValue and GetFloat then returns 0. Callers write through the reference at
// once, before another value can be added.
ShaderProperty& Material::Slot(std::string_view name, ShaderPropertyKind kind) {
  for (ShaderProperty& p : values_)
    if (p.name == name) {
      p.kind = kind;
      return p;
    }
  ShaderProperty& p = values_.emplace_back();
  p.name = std::string(name);
  p.kind = kind;
  return p;
}

bool Material::HasProperty(std::string_view name) const { return FindValue(name) != nullptr; }

void Material::SetInt(std::string_view name, int32_t value) {
  Slot(name, ShaderPropertyKind::Int).floatValue = static_cast<float>(value);
}
void Material::SetFloat(std::string_view name, float value) {
  Slot(name, ShaderPropertyKind::Float).floatValue = value;
}
void Material::SetVector(std::string_view name, Vec4 value) {
  Slot(name, ShaderPropertyKind::Vector).vectorValue = value;
}
void Material::SetColor(std::string_view name, Color value) {
  Slot(name, ShaderPropertyKind::Color).vectorValue = Vec4(value.r, value.g, value.b, value.a);
}

int32_t Material::GetInt(std::string_view name) const {
  const ShaderProperty* p = FindValue(name);
  // Int and Float both live in floatValue, so either can be read by GetInt or GetFloat; vector
  // kinds and missing names give 0.
  if (!p || (p->kind != ShaderPropertyKind::Int && p->kind != ShaderPropertyKind::Float)) return 0;
  return num::TruncToInt(p->floatValue);
}

float Material::GetFloat(std::string_view name) const {
  const ShaderProperty* p = FindValue(name);
  return p && (p->kind == ShaderPropertyKind::Int || p->kind == ShaderPropertyKind::Float) ? p->floatValue : 0.0f;
}

Vec4 Material::GetVector(std::string_view name) const {
  const ShaderProperty* p = FindValue(name);
  // Vector and Color are interchangeable here; a missing name or a number gives a default Vec4.
  return p && (p->kind == ShaderPropertyKind::Vector || p->kind == ShaderPropertyKind::Color) ? p->vectorValue : Vec4();
}

Color Material::GetColor(std::string_view name) const {
  // Goes through GetVector, so a missing colour takes its components from the default Vec4, not
  // from the shader's declared default.
  const Vec4 v = GetVector(name);
  return Color(v.x, v.y, v.z, v.w);
}

}  // namespace engine
