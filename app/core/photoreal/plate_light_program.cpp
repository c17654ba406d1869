#include "app/core/photoreal/plate_light_program.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace qor {

namespace {

// Float positions (see the header).
constexpr int kLevels = 2;
constexpr int kExposure = 9;
constexpr int kScales = 10;
constexpr int kWindowShown = 17;
constexpr int kLedTint = 18;
constexpr int kTrimTint = 21;
constexpr int kScreenTint = 24;
constexpr int kLift = 27;
constexpr int kGain = 28;
constexpr int kRollOff = 29;
constexpr int kFocus = 30;
constexpr int kVignette = 32;
constexpr int kShift = 33;
constexpr int kStillDepth = 35;
constexpr int kHasDepth = 36;
constexpr int kLive = 38;
constexpr int kBreath = 39;
constexpr int kFlicker = 40;
constexpr int kOutsideShown = 41;
constexpr int kOutsideScale = 42;
constexpr int kHasOutside = 43;
constexpr int kWeather = 45;

enum Sampler { kAmbient, kDown, kLed, kWindow, kScreen, kLamps1, kLamps2, kMask, kOutside, kDepth, kSamplers };

// Highlights above this roll off towards white instead of clipping.
constexpr float kKnee = 0.8f;
// How much of the glass's colour the ambient light takes.
constexpr float kSkyShare = 0.4f;
// The glass's colour is read on a coarse grid: enough to find its tone.
constexpr int kSkyColumns = 24;
constexpr int kSkyRows = 14;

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

// Linear light 0..1 to sRGB 0..1, in steps finer than an 8-bit channel's.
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
  return displayOfLinear()[size_t(linear * kEncodeSteps + 0.5f)];
}

float rollOff(float x, float strength) {
  const float clipped = std::min(x, 1.0f);
  if (!(x > kKnee) || strength <= 0) return clipped;
  const float over = x - kKnee;
  const float soft = kKnee + over / (1 + over / (1 - kKnee));
  return clipped + (soft - clipped) * std::min(strength, 1.0f);
}

using Rgb = std::array<float, 3>;

// What a sampler that is not set gives: transparent black.
constexpr uchar kNone[4] = {0, 0, 0, 0};

// A sampler's pixels, read in place.
struct Texture {
  const uchar* bits = nullptr;
  qsizetype stride = 0;
  int width = 0;
  int height = 0;

  static int index(float f, int n) {
    if (!(f > 0)) return 0;  // NaN too
    if (f >= 1) return n - 1;
    return std::min(int(f * float(n)), n - 1);
  }
  // The RGBA bytes of the nearest pixel at uv, clamped to the image, as
  // FragmentShader::sample reads it.
  const uchar* at(float u, float v) const {
    if (!bits) return kNone;
    return bits + index(v, height) * stride + 4 * index(u, width);
  }
};

Texture textureOf(const FragmentShader& shader, int index) {
  const QImage* image = shader.imageSampler(index);
  if (!image || image->format() != QImage::Format_RGBA8888) return {};
  return {image->constBits(), image->bytesPerLine(), image->width(), image->height()};
}

// Everything that is the same for every pixel of one render: the samplers
// and the uniforms folded into the factors each pass is lit with.
struct Lighting {
  std::array<Texture, kSamplers> textures;
  Rgb ambient{};  // with the daylight's tone
  float down = 0;
  Rgb led{};
  float window = 0;
  Rgb screen{};
  float lamps1 = 0;
  float lamps2 = 0;
  Rgb trim{};
  float exposure = 0;
  float lift = 0;
  float rollOff = 0;
  float focusX = 0;
  float focusY = 0;
  float vignette = 0;
  bool parallax = false;
  float shiftX = 0;
  float shiftY = 0;
  float stillDepth = 0;
  bool outside = false;
  float outsideGain = 0;
};

// The tone the window plate gives the glass, as a tint of at most 1 a
// channel; white where the plate is black or missing.
Rgb skyTint(const Lighting& l, float share) {
  const Texture& window = l.textures[kWindow];
  const Texture& mask = l.textures[kMask];
  if (!window.bits || share <= 0) return {1, 1, 1};
  const std::array<float, 256>& lin = linearOfByte();
  Rgb sum{};
  float weight = 0;
  for (int gy = 0; gy < kSkyRows; ++gy) {
    for (int gx = 0; gx < kSkyColumns; ++gx) {
      const float u = (float(gx) + 0.5f) / kSkyColumns;
      const float v = (float(gy) + 0.5f) / kSkyRows;
      const float w = mask.bits ? mask.at(u, v)[1] / 255.0f : 1.0f;
      const uchar* c = window.at(u, v);
      for (size_t i = 0; i < 3; ++i) sum[i] += lin[c[i]] * w;
      weight += w;
    }
  }
  const float top = std::max({sum[0], sum[1], sum[2]});
  if (weight <= 0 || top <= 1e-4f * weight) return {1, 1, 1};
  Rgb tint{};
  for (size_t i = 0; i < 3; ++i) tint[i] = 1 - share + share * sum[i] / top;
  return tint;
}

Lighting lightingOf(const FragmentShader& s) {
  Lighting l;
  for (int i = 0; i < kSamplers; ++i) l.textures[size_t(i)] = textureOf(s, i);
  const auto f = [&s](int i) { return s.floatUniform(i); };
  const auto tint = [&](int i, float k) { return Rgb{f(i) * k, f(i + 1) * k, f(i + 2) * k}; };
  const auto lit = [&](int pass) { return f(kLevels + pass) * f(kScales + pass); };
  const bool live = f(kLive) > 0;
  const float overcast = std::clamp(f(kWeather), 0.0f, 1.0f);
  const float rain = std::clamp(f(kWeather + 1), 0.0f, 1.0f);
  // Grey skies let less daylight in and give it less colour.
  const float daylight = 1 - 0.2f * overcast - 0.15f * rain;

  const Rgb sky = skyTint(l, kSkyShare * (1 - 0.5f * overcast));
  for (size_t i = 0; i < 3; ++i) l.ambient[i] = lit(0) * sky[i];
  l.down = lit(1);
  l.led = tint(kLedTint, lit(2) * (live ? f(kFlicker) : 1));
  l.window = lit(3) * f(kWindowShown) * daylight;
  l.screen = tint(kScreenTint, lit(4) * (live ? f(kBreath) : 1));
  l.lamps1 = lit(5);
  l.lamps2 = lit(6);
  l.trim = tint(kTrimTint, 1);
  l.exposure = f(kExposure) * f(kGain);
  l.lift = std::clamp(f(kLift), 0.0f, 1.0f);
  l.rollOff = f(kRollOff);
  l.focusX = f(kFocus);
  l.focusY = f(kFocus + 1);
  l.vignette = f(kVignette);
  l.parallax = f(kHasDepth) > 0 && l.textures[kDepth].bits;
  l.shiftX = f(kShift);
  l.shiftY = f(kShift + 1);
  l.stillDepth = f(kStillDepth);
  l.outside = f(kHasOutside) > 0 && l.textures[kOutside].bits;
  l.outsideGain = f(kOutsideShown) * f(kOutsideScale) * daylight;
  return l;
}

using Texels = std::array<const uchar*, kSamplers>;

// The lit colour of one pixel at uv from the RGBA bytes of its samplers.
FragmentColor shade(const Lighting& l, const Texels& px, float u, float v) {
  const std::array<float, 256>& lin = linearOfByte();
  const uchar* mask = px[kMask];
  const uchar* outside = l.outside ? px[kOutside] : kNone;
  const float du = u - l.focusX;
  const float dv = v - l.focusY;
  const float k = l.exposure * std::max(0.0f, 1 - l.vignette * (du * du + dv * dv));
  const float trimShare = mask[0] / 255.0f;
  const float outsideShown = l.outsideGain * (mask[1] / 255.0f);
  float out[3];
  for (size_t c = 0; c < 3; ++c) {
    float light = lin[px[kAmbient][c]] * l.ambient[c] + lin[px[kDown][c]] * l.down + lin[px[kLed][c]] * l.led[c] +
                  lin[px[kScreen][c]] * l.screen[c] + lin[px[kLamps1][c]] * l.lamps1 +
                  lin[px[kLamps2][c]] * l.lamps2;
    // The trim takes its colour: the mask's red says how much.
    light *= 1 + (l.trim[c] - 1) * trimShare;
    light += lin[px[kWindow][c]] * l.window + lin[outside[c]] * outsideShown;
    light = l.lift + (1 - l.lift) * light * k;
    out[c] = encode(rollOff(light, l.rollOff));
  }
  return {out[0], out[1], out[2], 1.0f};
}

// The samplers' pixels at uv, after the parallax shift of the pixel's depth.
Texels texelsAt(const Lighting& l, float u, float v) {
  const auto& t = l.textures;
  if (l.parallax) {
    const float d = t[kDepth].at(u, v)[0] / 255.0f - l.stillDepth;
    u -= l.shiftX * d;
    v -= l.shiftY * d;
  }
  Texels px{};
  for (size_t i = 0; i < px.size(); ++i) px[i] = t[i].at(u, v);
  return px;
}

}  // namespace

FragmentColor plateLightPixel(const FragmentInput& in) {
  const Lighting l = lightingOf(in.shader);
  const float u = float(in.fragCoord.x()) / float(in.size.width());
  const float v = float(in.fragCoord.y()) / float(in.size.height());
  return shade(l, texelsAt(l, u, v), u, v);
}

void plateLightRow(const FragmentRow& row) {
  const Lighting l = lightingOf(row.shader);
  const float width = float(row.size.width());
  const float v = (float(row.y) + 0.5f) / float(row.size.height());
  if (l.parallax) {
    for (int x = 0; x < row.width; ++x) {
      const float u = (float(x) + 0.5f) / width;
      row.out[x] = shade(l, texelsAt(l, u, v), u, v);
    }
    return;
  }
  // Without parallax a row reads one row of every sampler: find those once,
  // and each pixel's column once for all samplers of the same width.
  Texels rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    const Texture& t = l.textures[i];
    rows[i] = t.bits ? t.bits + Texture::index(v, t.height) * t.stride : nullptr;
  }
  Texels px{};
  for (int x = 0; x < row.width; ++x) {
    const float u = (float(x) + 0.5f) / width;
    int lastWidth = -1;
    int column = 0;
    for (size_t i = 0; i < px.size(); ++i) {
      const Texture& t = l.textures[i];
      if (!t.bits) {
        px[i] = kNone;
        continue;
      }
      if (t.width != lastWidth) {
        lastWidth = t.width;
        column = Texture::index(u, t.width);
      }
      px[i] = rows[i] + 4 * column;
    }
    row.out[x] = shade(l, px, u, v);
  }
}

void registerPlateLightProgram() {
  FragmentProgram::registerAsset(plateLightProgramAsset(), plateLightPixel, plateLightRow);
}

}  // namespace qor
