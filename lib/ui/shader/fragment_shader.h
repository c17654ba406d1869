#pragma once

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

namespace qor {

// A colour a fragment function gives: straight (not premultiplied), each
// channel in 0..1.
struct FragmentColor {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
};

class FragmentShader;

// What a fragment function sees for one pixel: the pixel's centre in the
// painted rectangle's coordinates (0.5, 0.5 first), the rectangle's size and
// the shader with its uniforms and image samplers.
struct FragmentInput {
  QPointF fragCoord;
  QSizeF size;
  const FragmentShader& shader;
};

using FragmentFunction = std::function<FragmentColor(const FragmentInput&)>;

// One row of pixels at once: the fast form of a fragment function, for
// programs that light whole large images. It fills out[0..width) for row
// `y` (pixel centres at y + 0.5) with the colours the function would give
// pixel by pixel.
struct FragmentRow {
  int y = 0;
  int width = 0;
  QSizeF size;
  const FragmentShader& shader;
  FragmentColor* out = nullptr;
};

using FragmentRowFunction = std::function<void(const FragmentRow&)>;

// A compiled fragment program: the app's shaders are C++ fragment functions,
// registered under the asset path that names them and loaded by that path.
class FragmentProgram {
 public:
  FragmentProgram(QString assetPath, FragmentFunction function, FragmentRowFunction rows = {});

  // Throws qor::Error when no program is registered under the path.
  static FragmentProgram fromAsset(const QString& assetPath);
  // Makes a program loadable; a later registration under the same path replaces it.
  static void registerAsset(const QString& assetPath, FragmentFunction function, FragmentRowFunction rows = {});
  static void unregisterAsset(const QString& assetPath);

  const QString& assetPath() const { return assetPath_; }
  const FragmentFunction& function() const { return functions_->pixel; }
  // The row form, when the program has one; render uses it instead of the function.
  const FragmentRowFunction& rowFunction() const { return functions_->rows; }

 private:
  struct Functions {
    FragmentFunction pixel;
    FragmentRowFunction rows;
  };

  QString assetPath_;
  std::shared_ptr<const Functions> functions_;
};

// A program with its inputs set: float uniforms and image samplers by index.
class FragmentShader {
 public:
  explicit FragmentShader(FragmentProgram program);

  void setFloat(int index, float value);
  float floatUniform(int index) const { return floats_.value(index, 0.0f); }
  void setImageSampler(int index, QImage image);
  // The sampler's colour at uv (0..1 both ways, clamped), nearest pixel;
  // transparent black for a sampler that is not set.
  FragmentColor sample(int index, QPointF uv) const;
  // The sampler's image (RGBA8888, straight) for reading its pixels
  // directly; null for a sampler that is not set or holds a null image.
  const QImage* imageSampler(int index) const;

  const FragmentProgram& program() const { return program_; }

  // Runs the fragment function for every pixel of a `size` image, in
  // parallel bands of rows. The image is RGBA8888, premultiplied.
  QImage render(QSize size) const;
  // Paints `rect` with the shader.
  void paint(QPainter& painter, const QRectF& rect) const;

 private:
  void renderBand(uchar* bits, qsizetype stride, QSize size, int top, int bottom) const;

  FragmentProgram program_;
  QHash<int, float> floats_;
  QHash<int, QImage> samplers_;
};

}  // namespace qor
