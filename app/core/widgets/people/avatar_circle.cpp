/*
 * Paints a circle filled with a colour derived from a key, then either the loaded picture or the
 * initials over it. The image view is a hidden child that only loads: each of its state changes
 * asks for a repaint, and paintEvent decides afresh what to show. Until the picture is ready, or
 * if it never is, the initials stand in.
 */
#include "app/core/widgets/people/avatar_circle.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "lib/ui/image/image_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace qor {

// The name serves as colour key only when no key is given; a key that is given but empty stays
// empty and gets the surface colour.
AvatarCircle::AvatarCircle(const QString& imageUrl, const QString& name, std::optional<QString> colorKey, double size,
                           QWidget* parent)
    : QWidget(parent), name_(name), key_(colorKey.value_or(name)), size_(size) {
  setObjectName(QStringLiteral("avatar-circle"));
  // Rounded up so that a fractional size is not cut off: 36.5 gives a widget 37 wide, with the
  // circle still drawn at 36.5.
  const int side = int(std::ceil(size));
  setFixedSize(side, side);
  setAccessibleName(name);
  if (!imageUrl.trimmed().isEmpty()) {
    image_ = new ImageView(this);
    image_->hide();
    // The picture is requested in device pixels to stay sharp: size 40 at a ratio of 2 asks for 80
    // x 80.
    const int pixels = int(std::lround(size * devicePixelRatioF()));
    image_->setSource(QUrl(imageUrl), QSize(pixels, pixels));
    connect(image_, &ImageView::stateChanged, this, [this] { update(); });
  }
}

QString AvatarCircle::initials(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("?");
  static const QRegularExpression space(QStringLiteral("\\s+"));
  // Only the outer words count, so "ride on far" gives "RF", while the single word "ride" gives
  // "RI".
  const QStringList words = trimmed.split(space, Qt::SkipEmptyParts);
  QString out;
  // By the characters a reader sees: an emoji or an accented letter is never cut in half.
  if (words.size() == 1) {
    out = firstGraphemes(words.first(), 2);
  } else {
    // By the characters a reader sees: an emoji or an accented letter is never cut in half.
    out = firstGraphemes(words.first(), 1) + firstGraphemes(words.last(), 1);
  }
  return out.toUpper();
}

QColor AvatarCircle::deterministicColor(const QString& key) {
  if (key.isEmpty()) return QorColors::surfaceLight();
  static constexpr std::array<QRgb, 8> colours = {0xFF4ADE80, 0xFF3B82F6, 0xFF8B5CF6, 0xFFEC4899,
                                                  0xFFFF8C42, 0xFF06B6D4, 0xFFEAB308, 0xFF14B8A6};
  quint32 h = 0;
  // The mask keeps 31 bits at each step. For "ab": 97 * 31 + 98 = 3105, and 3105 % 8 = 1 picks the
  // second colour. Changing the hash, or the order of the colours, would recolour existing riders.
  for (const QChar c : key) h = (h * 31 + c.unicode()) & 0x7FFFFFFFu;
  return QColor::fromRgba(colours[h % 8]);
}

QColor AvatarCircle::background() const {
  return deterministicColor(key_);
}

bool AvatarCircle::showsPicture() const {
  return image_ && image_->state() == ImageView::State::loaded && !image_->image().isNull();
}

QSize AvatarCircle::sizeHint() const {
  const int side = int(std::ceil(size_));
  return QSize(side, side);
}

void AvatarCircle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF circle(0, 0, size_, size_);
  QPainterPath clip;
  clip.addEllipse(circle);
  p.setClipPath(clip);
  // Filled even when a picture follows, so the colour shows through its transparent parts.
  p.fillRect(circle, background());
  if (showsPicture()) {
    const QImage& img = image_->image();
    // Cover: the picture fills the circle, cut at its longer sides.
    const double scale = std::max(size_ / img.width(), size_ / img.height());
    // A 200 x 100 picture in a circle of 40 takes the larger scale, 0.4, and becomes 80 x 40; it
    // then starts at x = -20, and the clip cuts both sides equally.
    const QSizeF drawn(img.width() * scale, img.height() * scale);
    p.drawImage(QRectF(QPointF((size_ - drawn.width()) / 2, (size_ - drawn.height()) / 2), drawn), img);
    return;
  }
  QFont f = QorType::font(12, 800);
  // The text grows with the circle, 14 pixels for a size of 40, and never falls below 1, as Qt
  // rejects a pixel size of zero.
  f.setPixelSize(std::max(1, int(std::lround(0.36 * size_))));
  p.setFont(f);
  // The initials take the text colour that reads on the circle's colour.
  p.setPen(qorTextOnGradient({background()}).primary);
  p.drawText(circle, Qt::AlignCenter, initials(name_));
}

}  // namespace qor
