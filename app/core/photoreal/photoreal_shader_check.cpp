/*
 * Proves that a shader program really draws before the app relies on it. The loader fetches the
 * program, has it paint a tiny transparent square with the caller's uniforms and looks for alpha
 * in two inner pixels. Each outcome is recorded in the shared status under the caller's item, and
 * a failed load or check yields none instead of an exception.
 */
#include "app/core/photoreal/photoreal_shader_check.h"

#include "app/core/photoreal/photoreal_status.h"
#include "lib/base/error.h"

#include <QPainter>
#include <QPicture>

namespace qor {

namespace {

constexpr int kProbeSize = 4;
constexpr qsizetype kAlphaAt11 = 23;  // (row 1 * 4 + column 1) * 4 + 3
constexpr qsizetype kAlphaAt22 = 43;  // (row 2 * 4 + column 2) * 4 + 3

QImage testTexture() {
  QPicture picture;
  {
    QPainter p(&picture);
    p.fillRect(QRect(0, 0, 1, 1), Qt::white);
  }
  QImage image(1, 1, QImage::Format_RGBA8888_Premultiplied);
  // A QImage starts with undefined pixels, so it is cleared before drawing.
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.drawPicture(0, 0, picture);
  }
  return image;
}

}  // namespace

bool photorealShaderDraws(const FragmentProgram& program, const PhotorealShaderConfigure& configure) {
  // Images and the shader are values: they go away on every way out, failures included.
  const QImage texture = testTexture();
  FragmentShader shader(program);
  // An empty function is allowed and leaves the shader as constructed.
  if (configure) configure(shader, texture);

  QPicture picture;
  {
    QPainter p(&picture);
    shader.paint(p, QRectF(0, 0, kProbeSize, kProbeSize));
  }
  QImage probe(kProbeSize, kProbeSize, QImage::Format_RGBA8888_Premultiplied);
  probe.fill(Qt::transparent);
  {
    QPainter p(&probe);
    p.drawPicture(0, 0, picture);
  }
  // Four bytes a pixel make rows of 16 bytes without padding, so the fixed alpha offsets hold
  // within the 64 bytes.
  const QImage rgba = probe.convertToFormat(QImage::Format_RGBA8888);
  const QByteArray bytes(reinterpret_cast<const char*>(rgba.constBits()), rgba.isNull() ? 0 : rgba.sizeInBytes());
  // A null image gives an empty array, which counts as drawing nothing.
  if (bytes.size() <= kAlphaAt22) return false;
  // char may be signed: without the cast, an alpha of 255 would read as -1 and fail the test.
  return uchar(bytes[kAlphaAt11]) > 0 || uchar(bytes[kAlphaAt22]) > 0;
}

std::optional<FragmentProgram> loadCheckedPhotorealShader(const QString& assetPath,
                                                          const PhotorealShaderConfigure& configure,
                                                          const QString& item) {
  auto& status = PhotorealStatus::instance();
  std::optional<FragmentProgram> program;
  try {
    program = FragmentProgram::fromAsset(assetPath);
  } catch (const std::exception& e) {
    status.fallback(item, QStringLiteral("did not load (") + errorText(e) + u')');
    return std::nullopt;
  }
  try {
    if (!photorealShaderDraws(*program, configure)) {
      status.fallback(item, QStringLiteral("draws nothing on this renderer"));
      return std::nullopt;
    }
  } catch (const std::exception& e) {
    status.fallback(item, QStringLiteral("check failed (") + errorText(e) + u')');
    return std::nullopt;
  } catch (...) {
    status.fallback(item, QStringLiteral("check failed (unknown error)"));
    return std::nullopt;
  }
  // Reached only after loading and drawing both worked; this also clears a fallback recorded
  // earlier for the item.
  status.ok(item);
  return program;
}

}  // namespace qor
