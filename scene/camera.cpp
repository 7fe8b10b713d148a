/*
 * Fills a material's diffuse colour by reference; factor 1 avoids blending toward white.
 */
#include "scene/camera.h"

#include "render/render.h"

Material::Material(int ref) {
  float rgb[3];
  zubcolor_diffuseMaterial(ref, rgb, 1.f, ZubRefColorOptions{0, nullptr});
  diffuse = QVector4D(rgb[0], rgb[1], rgb[2], 1.f);
}
