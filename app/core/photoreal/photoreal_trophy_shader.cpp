/*
 * Paints one sprite over a rectangle, recolouring the parts a second image marks. The per-pixel
 * and the per-row entry both gather the shader's inputs into a Setup, turn pixel positions into
 * 0..1 coordinates and hand those to shade, so the two share their colour rules. Registration ties
 * both to the asset name.
 */
#include "app/core/photoreal/photoreal_trophy_shader.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace qor {

namespace {

// The grey the sprites' tinted parts are drawn in: at this brightness a
// masked pixel shows the tint itself.
constexpr float kMidGrey = 0.55f;

// Borrows the QImage's pixels without owning them, so the shader's image must outlive it. Null
// bits mean there is nothing to read.
struct Texture {
  const uchar* bits = nullptr;
  qsizetype stride = 0;
  int width = 0;
  int height = 0;
};

Texture textureOf(const FragmentShader& shader, int index) {
  const QImage* image = shader.imageSampler(index);
  if (!image || image->format() != QImage::Format_RGBA8888 || image->isNull()) return {};
  return {image->constBits(), image->bytesPerLine(), image->width(), image->height()};
}

// Premultiplied bilinear read at u, v (0..1, clamped to the image).
std::array<float, 4> sampleBilinear(const Texture& t, float u, float v) {
  // A sampler that textureOf turned down reads as transparent, which makes shade return an empty
  // pixel for the sprite.
  if (!t.bits) return {0, 0, 0, 0};
  // Pixel centres lie at half steps, hence the 0.5: at width 4, u = 0.5 gives 1.5, an even blend
  // of columns 1 and 2.
  const float sx = std::clamp(u * float(t.width) - 0.5f, 0.0f, float(t.width - 1));
  const float sy = std::clamp(v * float(t.height) - 0.5f, 0.0f, float(t.height - 1));
  const int x0 = int(sx);
  const int y0 = int(sy);
  const int x1 = std::min(x0 + 1, t.width - 1);
  const int y1 = std::min(y0 + 1, t.height - 1);
  const float fx = sx - float(x0);
  const float fy = sy - float(y0);
  const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  const uchar* p[4] = {t.bits + y0 * t.stride + 4 * x0, t.bits + y0 * t.stride + 4 * x1,
                       t.bits + y1 * t.stride + 4 * x0, t.bits + y1 * t.stride + 4 * x1};
  std::array<float, 4> out{0, 0, 0, 0};
  // Colour is weighted by alpha before it is summed, so transparent neighbours don't bleed their
  // hidden colour into the sprite's edges.
  for (int i = 0; i < 4; ++i) {
    const float a = float(p[i][3]) / 255.0f;
    out[0] += w[i] * a * float(p[i][0]) / 255.0f;
    out[1] += w[i] * a * float(p[i][1]) / 255.0f;
    out[2] += w[i] * a * float(p[i][2]) / 255.0f;
    out[3] += w[i] * a;
  }
  return out;
}

// Has to run before std::clamp, which would let a NaN through.
float finiteOr(float f, float fallback) { return std::isfinite(f) ? f : fallback; }

struct Setup {
  Texture sprite;
  Texture mask;
  float tint[3] = {1, 1, 1};
  float strength = 1;
};

Setup setupOf(const FragmentShader& s) {
  Setup u;
  u.sprite = textureOf(s, 0);
  u.mask = textureOf(s, 1);
  for (int i = 0; i < 3; ++i) u.tint[i] = std::clamp(finiteOr(s.floatUniform(2 + i), 1.0f), 0.0f, 1.0f);
  // An unusable strength falls back to 0, no tint, while an unusable tint channel falls back to 1.
  u.strength = std::clamp(finiteOr(s.floatUniform(5), 0.0f), 0.0f, 1.0f);
  return u;
}

FragmentColor shade(const Setup& s, float u, float v) {
  const std::array<float, 4> c = sampleBilinear(s.sprite, u, v);
  const float a = std::clamp(c[3], 0.0f, 1.0f);
  // Leaves before the division by alpha below, which turns the premultiplied sum back into
  // straight colour.
  if (a <= 0) return {};
  float rgb[3] = {c[0] / a, c[1] / a, c[2] / a};
  // The mask is opaque: its premultiplied red is its value.
  const float m = s.mask.bits ? std::clamp(sampleBilinear(s.mask, u, v)[0], 0.0f, 1.0f) * s.strength : 0.0f;
  if (m > 0) {
    // Brightness by the Rec. 709 weights. A grey of 0.275 gives light 0.5 and so half the tint;
    // white gives about 1.82, which lifts even a black tint to about 0.65.
    const float lum = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
    const float light = lum / kMidGrey;
    for (int i = 0; i < 3; ++i) {
      // Above the mid grey the light lifts the tint towards white, as a sheen would.
      const float lit = light <= 1 ? s.tint[i] * light : s.tint[i] + (1 - s.tint[i]) * (light - 1) * 0.8f;
      rgb[i] += (std::clamp(lit, 0.0f, 1.0f) - rgb[i]) * m;
    }
  }
  return {std::clamp(rgb[0], 0.0f, 1.0f), std::clamp(rgb[1], 0.0f, 1.0f), std::clamp(rgb[2], 0.0f, 1.0f), a};
}

}  // namespace

FragmentColor photorealTrophyPixel(const FragmentInput& in) {
  const Setup s = setupOf(in.shader);
  // At least 1, so an empty size doesn't divide by zero.
  const float w = std::max(1.0f, float(in.size.width()));
  const float h = std::max(1.0f, float(in.size.height()));
  return shade(s, float(in.fragCoord.x()) / w, float(in.fragCoord.y()) / h);
}

// Reads the uniforms once for the row and samples at pixel centres; v is the same along the row.
void photorealTrophyRow(const FragmentRow& row) {
  const Setup s = setupOf(row.shader);
  const float w = std::max(1.0f, float(row.size.width()));
  const float h = std::max(1.0f, float(row.size.height()));
  const float v = (float(row.y) + 0.5f) / h;
  for (int x = 0; x < row.width; ++x) row.out[x] = shade(s, (float(x) + 0.5f) / w, v);
}

void registerPhotorealTrophyProgram() {
  FragmentProgram::registerAsset(photorealTrophyAsset(), photorealTrophyPixel, photorealTrophyRow);
}

}  // namespace qor
