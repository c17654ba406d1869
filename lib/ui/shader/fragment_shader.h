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

// A compiled fragment program: the app's shaders are C++ fragment functions,
// registered under the asset path that names them and loaded by that path.
class FragmentProgram {
 public:
  FragmentProgram(QString assetPath, FragmentFunction function);

  // Throws qor::Error when no program is registered under the path.
  static FragmentProgram fromAsset(const QString& assetPath);
  // Makes a program loadable; a later registration under the same path replaces it.
  static void registerAsset(const QString& assetPath, FragmentFunction function);
  static void unregisterAsset(const QString& assetPath);

  const QString& assetPath() const { return assetPath_; }
  const FragmentFunction& function() const { return *function_; }

 private:
  QString assetPath_;
  std::shared_ptr<const FragmentFunction> function_;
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

  const FragmentProgram& program() const { return program_; }

  // Runs the fragment function for every pixel of a `size` image, in
  // parallel bands of rows. The image is RGBA8888, premultiplied.
  QImage render(QSize size) const;
  // Paints `rect` with the shader.
  void paint(QPainter& painter, const QRectF& rect) const;

 private:
  void renderBand(uchar* bits, qsizetype stride, QSize size, int top, int bottom, const FragmentFunction& fn) const;

  FragmentProgram program_;
  QHash<int, float> floats_;
  QHash<int, QImage> samplers_;
};

}  // namespace qor
