/*
 * Computes the dressed jersey on the CPU, pixel by pixel, from four sampler images: a position
 * map, a shading plate, the kit texture and a props plate. The position map says which kit point a
 * plate pixel shows; that colour is made linear, lit, rolled off, encoded again and overlaid with
 * the props. Animation frames are cells of one grid, and two of them can be cross-faded. The row
 * and pixel entry points both read the uniforms into a Setup and share the same shading.
 */
#include "app/core/photoreal/photoreal_jersey_shader.h"

#include "app/core/photoreal/photoreal_plates.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace qor {

namespace {

// The values are the indices passed to imageSampler, so their order must match the order in which
// the images are bound.
enum Sampler { kUv, kShade, kKit, kProps, kSamplers };

// 8-bit sRGB to linear light.
const std::array<float, 256>& linearOfByte() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const double c = double(i) / 255.0;
      t[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}

constexpr int kEncodeSteps = 4096;

const std::array<float, kEncodeSteps + 1>& displayOfLinear() {
  static const std::array<float, kEncodeSteps + 1> table = [] {
    std::array<float, kEncodeSteps + 1> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const double c = double(i) / kEncodeSteps;
      t[i] = float(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
    }
    return t;
  }();
  return table;
}

float encode(float linear) {
  if (!(linear > 0)) return 0;  // NaN too
  if (linear >= 1) return 1;
  // Rounds to the nearest step: 0.5 reads entry 2048. Just under 1 the index can reach 4096, hence
  // the table's one extra entry.
  return displayOfLinear()[size_t(linear * kEncodeSteps + 0.5f)];
}

// A sampler's RGBA8888 bytes, read in place; the region of one grid cell.
struct Texture {
  // Borrowed from the shader's image, which must outlive this struct; null means there is no
  // usable image.
  const uchar* bits = nullptr;
  qsizetype stride = 0;
  int width = 0;
  int height = 0;

  const uchar* pixel(int x, int y) const { return bits + y * stride + 4 * x; }
};

Texture textureOf(const FragmentShader& shader, int index) {
  const QImage* image = shader.imageSampler(index);
  // Pixel reads assume four bytes in R, G, B, A order, so any other format counts as absent.
  if (!image || image->format() != QImage::Format_RGBA8888) return {};
  return {image->constBits(), image->bytesPerLine(), image->width(), image->height()};
}

// The four pixels around a point and their weights, clamped to a cell.
struct Bilinear {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  float fx = 0, fy = 0;

  // u, v: 0..1 within the cell [left, right) x [top, bottom) of pixels.
  static Bilinear at(float u, float v, int left, int right, int top, int bottom) {
    Bilinear b;
    // Pixel centres lie at half positions, hence the 0.5: in a cell from 0 to 4, u = 0.5 gives
    // 1.5, an even mix of pixels 1 and 2.
    const float sx = float(left) + u * float(right - left) - 0.5f;
    const float sy = float(top) + v * float(bottom - top) - 0.5f;
    // Clamping to the cell keeps the neighbouring frame of the grid out of the mix. The cell must
    // be at least one pixel wide and high.
    const float cx = std::clamp(sx, float(left), float(right - 1));
    const float cy = std::clamp(sy, float(top), float(bottom - 1));
    b.x0 = int(cx);
    b.y0 = int(cy);
    b.x1 = std::min(b.x0 + 1, right - 1);
    b.y1 = std::min(b.y0 + 1, bottom - 1);
    b.fx = cx - float(b.x0);
    b.fy = cy - float(b.y0);
    return b;
  }
  std::array<float, 4> weights() const {
    // Order is top left, top right, bottom left, bottom right; callers list their four pixels the
    // same way. The weights sum to 1.
    return {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  }
};

struct Cell {
  int left = 0, right = 1, top = 0, bottom = 1;
};

// The pixel span of grid cell `frame` in an image of the grid.
Cell cellOf(const Texture& t, int frame, int cols, int rows) {
  // Frames run row by row: with 4 columns, frame 7 is column 3 of row 1.
  const int col = frame % cols;
  const int row = std::min(frame / cols, rows - 1);
  Cell c;
  c.left = int(std::floor(double(t.width) * col / cols));
  // Neighbouring cells share an edge even when the width does not divide: 10 pixels in 4 columns
  // puts column 1 at 2 to 5. The max keeps one pixel when there are more columns than pixels.
  c.right = std::max(c.left + 1, int(std::floor(double(t.width) * (col + 1) / cols)));
  c.top = int(std::floor(double(t.height) * row / rows));
  c.bottom = std::max(c.top + 1, int(std::floor(double(t.height) * (row + 1) / rows)));
  c.right = std::min(c.right, t.width);
  c.bottom = std::min(c.bottom, t.height);
  return c;
}

using Premul = std::array<float, 4>;  // r, g, b premultiplied, a

struct Setup {
  std::array<Texture, kSamplers> t;
  float invDiffuse = 1, invSheen = 1, exposure = 1;
  float sheenShare = 0, sheenTint = 0, gain = 1, knee = 1;
  float blend = 0;
  int cols = 1, rows = 1, frame = 0, next = 0;
  bool blendFrames = false;
  float grain = 0;
  float plateW = 1, plateH = 1;
};

int wholeUniform(float f, int lo, int hi) {
  // The range is tested before the cast, since converting an out-of-range float to int is
  // undefined.
  if (!(f >= float(lo))) return lo;  // NaN too
  if (f >= float(hi)) return hi;
  return int(f);
}

Setup setupOf(const FragmentShader& s) {
  Setup u;
  for (int i = 0; i < kSamplers; ++i) u.t[size_t(i)] = textureOf(s, i);
  const auto f = [&s](int i) { return s.floatUniform(i); };
  u.plateW = std::max(1.0f, f(2));
  u.plateH = std::max(1.0f, f(3));
  u.invDiffuse = f(4);
  u.invSheen = f(5);
  u.exposure = f(6);
  u.sheenShare = f(7);
  u.sheenTint = std::clamp(f(8), 0.0f, 1.0f);
  u.gain = f(9);
  u.knee = f(10);
  u.blend = std::clamp(f(11), 0.0f, 1.0f);
  u.cols = wholeUniform(f(12), 1, 4096);
  u.rows = wholeUniform(f(13), 1, 4096);
  // At most 4096 * 4096, which fits an int, and at least 1, so the frame range below is never
  // empty.
  const int cells = u.cols * u.rows;
  u.frame = wholeUniform(f(14), 0, cells - 1);
  u.next = wholeUniform(f(15), 0, cells - 1);
  // Skips the second frame, which would double the work per pixel, when slot 16 is above zero, the
  // weight is negligible or both frames are the same.
  u.blendFrames = !(f(16) > 0) && u.blend > 1e-3f && u.next != u.frame;
  u.grain = f(17);
  return u;
}

// A fixed grain per plate pixel: the weave does not crawl as frames change.
float grainAt(int x, int y) {
  quint32 n = quint32(x) * 374761393u + quint32(y) * 668265263u;
  n = (n ^ (n >> 13)) * 1274126177u;
  return float((n ^ (n >> 16)) & 0xFFFF) / 65535.0f;
}

float rollOff(float x, float knee) {
  // Without a knee below 1 this is a plain clip at 1.
  if (!(knee < 1)) return std::min(x, 1.0f);
  if (!(x > knee)) return x;
  const float room = 1 - std::max(knee, 0.0f);
  // Starts at the knee and approaches 1 without a jump: with knee 0.8, an input of 1.0 gives 1 -
  // 0.2 * exp(-1), about 0.93.
  return 1 - room * std::exp(-(x - knee) / room);
}

// The kit's colour at a side's (u, v), premultiplied, bilinear over the
// whole texture; the front is the left half, the back the right.
Premul kitAt(const Texture& kit, bool back, float u, float v) {
  if (!kit.bits) return {0.5f, 0.5f, 0.5f, 1};
  // Within the side's half, so that a side never bleeds into the other.
  const int half = std::max(1, kit.width / 2);
  // An odd width gives the back the extra column: 5 pixels split into 0 to 2 and 2 to 5. A texture
  // one pixel wide serves both sides.
  const int left = back ? std::min(half, kit.width - 1) : 0;
  const int right = back ? kit.width : half;
  const Bilinear b = Bilinear::at(std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f), left, std::max(left + 1, right),
                                  0, kit.height);
  const std::array<float, 4> w = b.weights();
  const uchar* px[4] = {kit.pixel(b.x0, b.y0), kit.pixel(b.x1, b.y0), kit.pixel(b.x0, b.y1), kit.pixel(b.x1, b.y1)};
  Premul out{};
  for (size_t i = 0; i < 4; ++i) {
    const float a = px[i][3] / 255.0f;
    // Colour is weighted by alpha before mixing, so the hidden colour of transparent pixels does
    // not leak into edges.
    for (size_t c = 0; c < 3; ++c) out[c] += w[i] * a * (px[i][c] / 255.0f);
    out[3] += w[i] * a;
  }
  return out;
}

// The dressed plate of one frame at plate fraction (px, py), premultiplied.
Premul dressed(const Setup& s, int frame, float px, float py) {
  Premul out{};
  const Texture& uvT = s.t[kUv];
  if (uvT.bits) {
    const Cell c = cellOf(uvT, frame, s.cols, s.rows);
    const Bilinear b = Bilinear::at(px, py, c.left, c.right, c.top, c.bottom);
    const std::array<float, 4> w = b.weights();
    const uchar* p[4] = {uvT.pixel(b.x0, b.y0), uvT.pixel(b.x1, b.y0), uvT.pixel(b.x0, b.y1), uvT.pixel(b.x1, b.y1)};
    // Coverage weights; the side is the one of the strongest pixel, and only
    // pixels of that side give the position.
    float cover = 0;
    size_t strongest = 0;
    float strongestWeight = -1;
    for (size_t i = 0; i < 4; ++i) {
      const float wa = w[i] * (p[i][3] / 255.0f);
      cover += wa;
      if (wa > strongestWeight) {
        strongestWeight = wa;
        strongest = i;
      }
    }
    if (cover > 1e-4f) {
      // The blue byte of the position map selects the side, 128 and above being the back; red and
      // green hold u and v.
      const bool back = p[strongest][2] >= 128;
      float su = 0, sv = 0, sw = 0;
      for (size_t i = 0; i < 4; ++i) {
        // Averaging front and back positions would land on an unrelated point of the kit.
        if ((p[i][2] >= 128) != back) continue;
        const float wa = w[i] * (p[i][3] / 255.0f);
        su += wa * p[i][0];
        sv += wa * p[i][1];
        sw += wa;
      }
      // sw is above zero here: the strongest pixel is on the chosen side and has a positive weight
      // once cover passes the threshold.
      const float u = su / sw / 255.0f;
      const float v = sv / sw / 255.0f;

      // Without a shading plate the cloth is evenly lit and has no sheen.
      float diffuse = 1, sheen = 0;
      const Texture& shT = s.t[kShade];
      if (shT.bits) {
        const Cell sc = cellOf(shT, frame, s.cols, s.rows);
        const Bilinear sb = Bilinear::at(px, py, sc.left, sc.right, sc.top, sc.bottom);
        const std::array<float, 4> sw4 = sb.weights();
        const uchar* q[4] = {shT.pixel(sb.x0, sb.y0), shT.pixel(sb.x1, sb.y0), shT.pixel(sb.x0, sb.y1),
                             shT.pixel(sb.x1, sb.y1)};
        float d = 0, g = 0;
        for (size_t i = 0; i < 4; ++i) {
          d += sw4[i] * q[i][0];
          g += sw4[i] * q[i][1];
        }
        diffuse = d / 255.0f * s.invDiffuse;
        sheen = g / 255.0f * s.invSheen;
      }

      const Premul kit = kitAt(s.t[kKit], back, u, v);
      // Where the texture holds nothing the cloth is a plain light fabric.
      const std::array<float, 256>& lin = linearOfByte();
      const float ka = kit[3];
      // Varies the diffuse light around 1: a grain of 0.1 gives factors from 0.9 to 1.1.
      const float weave =
          1 + s.grain * (2 * grainAt(int(px * s.plateW), int(py * s.plateH)) - 1);
      for (size_t ch = 0; ch < 3; ++ch) {
        const float straight = ka > 1e-4f ? kit[ch] / ka : 0.0f;
        // Mixes in display values: colour 0.2 at alpha 0.5 gives 0.1 + 0.425 = 0.525, which the
        // next line rounds to byte 134 for the table.
        const float srgb = straight * ka + 0.85f * (1 - ka);
        const float base = lin[size_t(std::clamp(srgb, 0.0f, 1.0f) * 255.0f + 0.5f)] * s.gain;
        // At a sheenTint of 0 the sheen stays white; at 1 it takes the cloth's own colour.
        const float tint = 1 - s.sheenTint + s.sheenTint * base;
        float light = (base * diffuse * weave + sheen * s.sheenShare * tint) * s.exposure;
        // Cover multiplies the encoded value, so the result is premultiplied in display space like
        // the props laid over it.
        out[ch] = encode(rollOff(light, s.knee)) * cover;
      }
      out[3] = std::min(cover, 1.0f);
    }
  }

  const Texture& prT = s.t[kProps];
  if (prT.bits) {
    const Cell c = cellOf(prT, frame, s.cols, s.rows);
    const Bilinear b = Bilinear::at(px, py, c.left, c.right, c.top, c.bottom);
    const std::array<float, 4> w = b.weights();
    const uchar* p[4] = {prT.pixel(b.x0, b.y0), prT.pixel(b.x1, b.y0), prT.pixel(b.x0, b.y1), prT.pixel(b.x1, b.y1)};
    Premul prop{};
    for (size_t i = 0; i < 4; ++i) {
      const float a = p[i][3] / 255.0f;
      for (size_t ch = 0; ch < 3; ++ch) prop[ch] += w[i] * a * (p[i][ch] / 255.0f);
      prop[3] += w[i] * a;
    }
    // Source-over on premultiplied values, alpha included. It also runs where there is no cloth,
    // so props can stand outside the jersey.
    for (size_t ch = 0; ch < 4; ++ch) out[ch] = prop[ch] + out[ch] * (1 - prop[3]);
  }
  return out;
}

FragmentColor shadePixel(const Setup& s, float px, float py) {
  Premul c = dressed(s, s.frame, px, py);
  if (s.blendFrames) {
    const Premul n = dressed(s, s.next, px, py);
    // Fading premultiplied values lets a pixel covered in only one frame fade by coverage without
    // darkening its colour.
    for (size_t i = 0; i < 4; ++i) c[i] += (n[i] - c[i]) * s.blend;
  }
  const float a = std::clamp(c[3], 0.0f, 1.0f);
  if (a <= 0) return {};
  // Returns straight colour, unlike the premultiplied values used until here; the early return
  // above avoids dividing by zero.
  return {std::min(1.0f, c[0] / a), std::min(1.0f, c[1] / a), std::min(1.0f, c[2] / a), a};
}

}  // namespace

FragmentColor photorealJerseyPixel(const FragmentInput& in) {
  const Setup s = setupOf(in.shader);
  const float w = std::max(1.0f, float(in.size.width()));
  const float h = std::max(1.0f, float(in.size.height()));
  return shadePixel(s, float(in.fragCoord.x()) / w, float(in.fragCoord.y()) / h);
}

void photorealJerseyRow(const FragmentRow& row) {
  // The uniforms are read once for the whole row, where the single-pixel form reads them on each
  // call.
  const Setup s = setupOf(row.shader);
  const float w = std::max(1.0f, float(row.size.width()));
  const float h = std::max(1.0f, float(row.size.height()));
  // Samples at pixel centres: in a height of 4, row 0 is at 0.125.
  const float py = (float(row.y) + 0.5f) / h;
  for (int x = 0; x < row.width; ++x) row.out[x] = shadePixel(s, (float(x) + 0.5f) / w, py);
}

void registerPhotorealJerseyProgram() {
  // Both forms are registered under one asset and end in shadePixel, so a shading change there
  // reaches both.
  FragmentProgram::registerAsset(PhotorealShaders::jerseyAsset(), photorealJerseyPixel, photorealJerseyRow);
}

}  // namespace qor
