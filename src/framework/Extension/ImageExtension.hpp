#pragma once

#include "engine/media/Shader.hpp"
#include "engine/ui/Graphic.hpp"

namespace Tovik {

// Greying of image widgets through the grey UI shader. The setters answer the image.
class ImageExtension {
 public:
  static constexpr const char* kGrayShaderName = "UI/ImageGreyShader";

  // The grey shader, looked up on first use and kept while it stays loaded.
  static engine::Shader* GrayShader();
  // Gives the image a grey material (a new one unless it already draws with
  // the grey shader) with _IsGray at -1. A missing image logs "图片丢失！", a
  // missing shader "找不到置灰材质".
  static engine::Image* SetSpriteGray(engine::Image* image);
  // Back to the default material. A missing image logs "图片丢失！".
  static engine::Image* SetSpriteNormal(engine::Image* image);
};

}  // namespace Tovik
