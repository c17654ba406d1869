#include "app/core/team_identity/logo_intake.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <optional>

namespace qor {

namespace {

constexpr int kMaxSide = 8192;
// Room for one full frame at the largest accepted size (8192 x 8192 x 4
// bytes), so a file that claims more is stopped before it allocates.
constexpr int kAllocationLimitMb = 8192LL * 8192 * 4 / (1024 * 1024) + 32;

const QString& notAnImage() {
  static const QString text =
      QStringLiteral("That file is not an image Qorvane Dizuro can read \u2014 use a PNG, JPG or WebP");
  return text;
}

// Only the formats a logo comes in: the platform codec reads many more
// (BMP, TGA, ICO, ...), whose parsers have no business with outside files.
bool acceptedFormat(const QByteArray& format) {
  return format == "png" || format == "jpeg" || format == "jpg" || format == "webp" || format == "gif";
}

// A reader over the bytes that trusts their content, never a name.
struct Reader {
  QBuffer buffer;
  QImageReader reader;

  explicit Reader(const QByteArray& bytes) {
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) throw LogoRejected(QStringLiteral("Could not read that file"));
    reader.setDecideFormatFromContent(true);
    reader.setDevice(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!acceptedFormat(reader.format().toLower())) throw LogoRejected(notAnImage());
  }
};

QSize targetFor(const QSize& size, int step) {
  const int longest = std::max(size.width(), size.height());
  if (step >= longest) return size;
  const double k = double(step) / longest;
  return {std::max(1, int(std::lround(size.width() * k))), std::max(1, int(std::lround(k * size.height())))};
}

}  // namespace

QByteArray prepareLogoPng(const QByteArray& file, qsizetype maxBytes, const QList<int>& ladder) {
  if (file.isEmpty()) throw LogoRejected(QStringLiteral("That file is empty"));
  if (file.size() > kLogoMaxFileBytes) throw LogoRejected(kLogoFileTooLarge);

  QSize size;
  {
    Reader header(file);
    size = header.reader.size();  // from the header, no pixels decoded
  }
  if (!size.isValid() || size.isEmpty()) throw LogoRejected(notAnImage());
  if (size.width() > kMaxSide || size.height() > kMaxSide)
    throw LogoRejected(QStringLiteral("That image is too big \u2014 %1 \u00d7 %2 px; the limit is %3 px a side")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(kMaxSide));

  std::optional<QSize> tried;
  for (int step : ladder) {
    const QSize target = targetFor(size, step);
    // A step that gives the size already tried would give the same PNG.
    if (tried == target) break;
    tried = target;
    QByteArray png;
    {
      Reader decode(file);
      if (target != size) decode.reader.setScaledSize(target);  // decoded at the target, not scaled after
      const QImage frame = decode.reader.read();                // the first frame of an animation
      if (frame.isNull()) throw LogoRejected(notAnImage());
      QBuffer out(&png);
      out.open(QIODevice::WriteOnly);
      if (!frame.save(&out, "PNG") || png.isEmpty()) throw LogoRejected(QStringLiteral("Could not encode the logo as a PNG"));
    }
    if (png.size() <= maxBytes) return png;
  }
  throw LogoRejected(QStringLiteral("That image is too detailed \u2014 as a PNG it stays over 512 KB even at 384 px"));
}

}  // namespace qor
