/*
 * Checks how media assets are created, looked up and unloaded. The static factories return raw
 * pointers to assets that live in the current engine's AssetStore, while Ref and Handle refer to
 * them indirectly and resolve to null after UnloadAsset. Links between assets, such as sprite to
 * texture or material to shader, go through such handles, so one side can disappear while the
 * other stays usable. Most tests use the fixture's engine; the test across engines makes its own
 * to control when each one ends.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/assets/BundleFile.hpp"
#include "engine/media/AnimationClip.hpp"
#include "engine/media/AudioClip.hpp"
#include "engine/media/Font.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Shader.hpp"
#include "engine/media/SkeletonData.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/media/Texture.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

using Assets = testsupport::EngineFixture;

TEST_F(Assets, UnloadInvalidatesEveryHandleAtOnceAndAReusedSlotStaysNull) {
  Texture* tex = Texture::Create("atlas", 64, 32);
  Ref<Texture> ref(tex);
  Ref<Asset> untyped(tex);
  // Counted after Create, so the unload must lower it by exactly one even though two handles name
  // the texture.
  const size_t before = AssetStore::Current().LiveCount();
  UnloadAsset(ref);
  EXPECT_EQ(ref.Resolve(), nullptr);
  EXPECT_EQ(untyped.Resolve(), nullptr);
  EXPECT_EQ(AssetStore::Current().LiveCount(), before - 1);
  UnloadAsset(ref);  // already gone: nothing happens
  // The next asset may take the freed slot; the old handle never names it.
  Texture* next = Texture::Create("other", 1, 1);
  // A handle holding only a slot index would resolve to the new texture if the slot were reused.
  EXPECT_EQ(ref.Resolve(), nullptr);
  EXPECT_EQ(Ref<Texture>(next).Resolve(), next);
  // Here engine is the fixture's member, which hides the namespace of the same name.
  engine.Step();  // the unloaded asset's memory goes here
}

TEST_F(Assets, ATypedLookupOfAnUntypedHandleRefusesAnotherKind) {
  Font* font = Font::Create("thai");
  EXPECT_EQ(ResolveAssetAs<Font>(font->handle()), font);
  // A kind mismatch gives null instead of a pointer cast to the wrong type, so callers holding
  // untyped handles must check the result.
  EXPECT_EQ(ResolveAssetAs<Sprite>(font->handle()), nullptr);
  // A default-constructed handle names no asset.
  EXPECT_EQ(ResolveAssetAs<Font>(Handle{}), nullptr);
}

TEST_F(Assets, WholeTextureSpriteIsCentredAndNewOnEveryCall) {
  Texture* tex = Texture::Create("icon", 128, 64);
  Sprite* a = Sprite::WholeTexture(*tex);
  Sprite* b = Sprite::WholeTexture(*tex);
  // Nothing is cached per texture: a caller that wants to share a sprite must keep the pointer.
  EXPECT_NE(a, b);
  EXPECT_NE(a->handle(), b->handle());
  EXPECT_EQ(a->name, "icon");
  EXPECT_EQ(a->rect(), Rect(0, 0, 128, 64));
  // The pivot is a fraction of the rect, not pixels; in pixels the centre would be (64, 32).
  EXPECT_EQ(a->pivot(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(a->width(), 128.0f);
  EXPECT_EQ(a->height(), 64.0f);
  EXPECT_EQ(a->texture().Resolve(), tex);
  // A sprite outlives its texture's unload with a dead texture handle.
  UnloadAsset(tex);
  EXPECT_EQ(a->texture().Resolve(), nullptr);
  // The width still reads 128 with the texture gone, so it cannot depend on resolving the texture
  // handle.
  EXPECT_EQ(a->width(), 128.0f);
}

TEST_F(Assets, BundleDataBecomesAssets) {
  assets::TextureData td;
  td.width = 4;
  td.height = 2;
  td.color = assets::Color{1, 0, 0, 1};
  Texture* tex = Texture::FromData("red", td);
  EXPECT_EQ(tex->width(), 4);
  // ASSERT stops the test here, because the next line dereferences the optional colour.
  ASSERT_TRUE(tex->solidColor());
  EXPECT_EQ(*tex->solidColor(), Color(1, 0, 0, 1));

  assets::SpriteData sd;
  // The data names its texture, but FromData is also handed the texture object itself as its last
  // argument.
  sd.texture = "red";
  sd.rect = {1, 0, 2, 2};
  sd.pivotX = 0;
  sd.pivotY = 1;
  Sprite* s = Sprite::FromData("red_0", sd, tex);
  EXPECT_EQ(s->rect(), Rect(1, 0, 2, 2));
  EXPECT_EQ(s->pivot(), Vec2(0, 1));

  AudioClip* clip = AudioClip::FromData(assets::AudioClipData{"click2", 0.25f});
  EXPECT_EQ(clip->name, "click2");
  EXPECT_EQ(clip->length(), 0.25f);
}

TEST_F(Assets, LengthsAndSizesNeverGoNegative) {
  EXPECT_EQ(AudioClip::Create("a", -1.0f)->length(), 0.0f);
  // Every ordered comparison with NaN is false, so a plain "less than zero" check would let it
  // through.
  EXPECT_EQ(AudioClip::Create("b", std::numeric_limits<float>::quiet_NaN())->length(), 0.0f);
  EXPECT_EQ(AnimationClip::Create("c", -0.5f)->length(), 0.0f);
  EXPECT_EQ(Texture::Create("d", -4, 3)->width(), 0);
  assets::TextureData huge;
  // The largest 32-bit unsigned value would turn into -1 if it were simply converted to a signed
  // int.
  huge.width = 0xffffffffu;
  EXPECT_GE(Texture::FromData("e", huge)->width(), 0);
}

TEST_F(Assets, ShaderFindKnowsTheEngineShadersAndRegisteredOnes) {
  EXPECT_NE(Shader::Find("UI/Default"), nullptr);
  EXPECT_NE(Shader::Find("Sprites/Default"), nullptr);
  // The game's UI shaders ship with the engine, with the properties the game sets.
  const Shader* grey = Shader::Find("UI/ImageGreyShader");
  ASSERT_NE(grey, nullptr);
  ASSERT_NE(grey->FindProperty("_IsGray"), nullptr);
  EXPECT_EQ(grey->FindProperty("_IsGray")->kind, ShaderPropertyKind::Int);
  const Shader* sequence = Shader::Find("UI/SequenceFrameAnimation");
  ASSERT_NE(sequence, nullptr);
  // A missing property is reported as Vector, which is not the expected kind, so the check fails
  // with the name printed instead of dereferencing null.
  for (const char* p : {"_RowCount", "_Speed"})
    EXPECT_EQ(sequence->FindProperty(p) ? sequence->FindProperty(p)->kind : ShaderPropertyKind::Vector,
              ShaderPropertyKind::Float)
        << p;
  for (const char* p : {"_Pause", "_Stop"})
    EXPECT_EQ(sequence->FindProperty(p) ? sequence->FindProperty(p)->kind : ShaderPropertyKind::Vector,
              ShaderPropertyKind::Int)
        << p;

  EXPECT_EQ(Shader::Find("Custom/Outline"), nullptr);
  // Create makes the shader findable by name, and unloading it takes the name out again.
  Shader* outline = Shader::Create("Custom/Outline", {ShaderProperty::Int("_Width", 0)});
  EXPECT_EQ(Shader::Find("Custom/Outline"), outline);
  UnloadAsset(outline);
  EXPECT_EQ(Shader::Find("Custom/Outline"), nullptr);
}

TEST_F(Assets, MaterialStartsFromShaderDefaultsAndKeepsPropertiesByName) {
  // This shader reuses the name of one the engine ships, so the checks below compare with the seq
  // pointer, not with a lookup by name.
  Shader* seq = Shader::Create("UI/SequenceFrameAnimation",
                               {ShaderProperty::Float("_RowCount", 1), ShaderProperty::Float("_Speed", 0),
                                ShaderProperty::Int("_Pause", 0), ShaderProperty::Int("_Stop", 0)});
  Material* m = Material::Create(seq);
  EXPECT_EQ(m->name, "UI/SequenceFrameAnimation");
  EXPECT_EQ(m->shader().Resolve(), seq);
  EXPECT_TRUE(m->HasProperty("_Pause"));
  EXPECT_FALSE(m->HasProperty("_Other"));
  EXPECT_EQ(m->GetFloat("_RowCount"), 1.0f);

  m->SetFloat("_Speed", 2.5f);
  m->SetInt("_Pause", 1);
  // Neither _Offset nor _Tint is declared by the shader; the material still stores them under
  // their names.
  m->SetVector("_Offset", Vec4(1, 2, 3, 4));
  m->SetColor("_Tint", Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(m->GetFloat("_Speed"), 2.5f);
  EXPECT_EQ(m->GetInt("_Pause"), 1);
  EXPECT_EQ(m->GetInt("_Speed"), 2);  // ints and floats read as each other, truncated
  EXPECT_EQ(m->GetVector("_Offset"), Vec4(1, 2, 3, 4));
  EXPECT_EQ(m->GetColor("_Tint"), Color(0.5f, 0.25f, 1, 1));
  // Reading an absent property, or one of an incompatible type, yields zero and no error.
  EXPECT_EQ(m->GetInt("_Missing"), 0);
  EXPECT_EQ(m->GetFloat("_Offset"), 0.0f);  // a vector is not a float

  // A renderer's own copy starts equal and then goes its own way.
  Material* inst = Material::Instance(*m);
  EXPECT_EQ(inst->name, "UI/SequenceFrameAnimation (Instance)");
  // Changing the copy must leave the original's _Pause at 1, while the untouched _Speed keeps the
  // value copied from it.
  inst->SetInt("_Pause", 0);
  EXPECT_EQ(m->GetInt("_Pause"), 1);
  EXPECT_EQ(inst->GetFloat("_Speed"), 2.5f);

  // The shader's name stays readable once the shader is unloaded.
  UnloadAsset(seq);
  EXPECT_EQ(m->shader().Resolve(), nullptr);
  // The material must hold the name itself, since the shader handle no longer resolves.
  EXPECT_EQ(m->shaderName(), "UI/SequenceFrameAnimation");
}

TEST_F(Assets, DefaultsAreOnePerEngineAndComeBackAfterAnUnload) {
  Material* ui = Material::DefaultUI();
  EXPECT_EQ(Material::DefaultUI(), ui);
  EXPECT_EQ(ui->shader().Resolve(), Shader::Find("UI/Default"));
  EXPECT_NE(Material::DefaultSprite(), ui);
  Font* font = Font::Default();
  EXPECT_EQ(font->name, "Default");
  EXPECT_EQ(Font::Default(), font);
  // The handle is taken before the unload to show that it stays null and does not move on to the
  // replacement default.
  Ref<Material> old(ui);
  UnloadAsset(ui);
  EXPECT_NE(Material::DefaultUI(), nullptr);
  EXPECT_EQ(old.Resolve(), nullptr);
}

TEST(AssetsAcrossEngines, ANewEngineStartsWithAnEmptyStore) {
  {
    // The inner scope destroys this engine before the next one is built, so nothing may carry over
    // between their stores.
    Engine e;
    Texture::Create("a", 1, 1);
    EXPECT_EQ(AssetStore::Current().LiveCount(), 1u);
  }
  Engine e;
  // The count is checked before any lookup; the engine's own shaders can still be found although
  // the store starts at zero.
  EXPECT_EQ(AssetStore::Current().LiveCount(), 0u);
  EXPECT_EQ(Shader::Find("UI/Default")->name, "UI/Default");
}

TEST_F(Assets, SkeletonJsonIsReadOrRefusedWithTheAssetNamed) {
  struct Case {
    const char* json;
    bool ok;
  };
  // Both keys are optional, and so is an animation's duration, but a value that is present must
  // have the right type. 1e39 is refused because it exceeds the largest float, about 3.4e38. The
  // last row is cut-off JSON, which must fail like the others and not crash.
  const Case cases[] = {
      {R"({})", true},
      {R"({"skins":["default"],"animations":{"Idle":{}}})", true},
      {R"([])", false},
      {R"({"skins":"default"})", false},
      {R"({"skins":[1]})", false},
      {R"({"animations":[]})", false},
      {R"({"animations":{"a":1}})", false},
      {R"({"animations":{"a":{"duration":-1}}})", false},
      {R"({"animations":{"a":{"duration":"1"}}})", false},
      {R"({"animations":{"a":{"duration":1e39}}})", false},
      {R"({"skins":[)", false},
  };
  for (const Case& c : cases) {
    std::string error;
    SkeletonData* d = SkeletonData::FromJson("car", c.json, &error);
    EXPECT_EQ(d != nullptr, c.ok) << c.json << ": " << error;
    if (!c.ok) {
      // The message has to name the asset so that a bad file can be traced when many are loaded.
      EXPECT_NE(error.find("skeleton data 'car'"), std::string::npos) << c.json;
    }
  }
}

TEST_F(Assets, SkeletonDataKeepsSkinsAndAnimationLengths) {
  SkeletonData* d = SkeletonData::FromJson(
      "car", R"({"skins":["default","red"],"animations":{"daiji":{"duration":1.5},"Idle":{"duration":0.8}}})");
  // The pointer is used on the following lines, so a failed parse must end the test here.
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->HasSkin("red"));
  EXPECT_FALSE(d->HasSkin("blue"));
  ASSERT_NE(d->FindAnimation("daiji"), nullptr);
  EXPECT_EQ(d->FindAnimation("daiji")->duration, 1.5f);
  // 0.8 has no exact binary form, so a length kept in double precision would not equal 0.8f.
  EXPECT_EQ(d->FindAnimation("Idle")->duration, 0.8f);
  EXPECT_EQ(d->FindAnimation("Run"), nullptr);
}

}  // namespace
