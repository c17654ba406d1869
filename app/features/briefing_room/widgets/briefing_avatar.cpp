/*
 * Builds a round portrait from two stacked widgets: the avatar fills its whole circle with the
 * ring colour, and a smaller disc on top shows the photo or the initials. The constructor creates
 * the disc first and asks the image loader for a photo only when the address is not blank, so the
 * initials are there from the start. The disc points at the avatar's own image; once a usable
 * photo is stored there, a repaint is enough to show it.
 */
#include "app/features/briefing_room/widgets/briefing_avatar.h"

#include "app/core/theme/qor_type.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "lib/ui/image/image_loader.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QWindow>

#include <cmath>

namespace qor {

namespace {

// Rounded up to 2 px where it is used: a 40 px avatar holds a 36 px disc.
constexpr double kRingMargin = 1.5;

// The inner disc of the avatar; it carries the key of what it shows.
class AvatarFace : public QWidget {
 public:
  // Keeps only a pointer to the photo, so the image must stay at the same address while the face
  // can be painted.
  AvatarFace(const QString& initials, const QImage* photo, QWidget* parent)
      : QWidget(parent), initials_(initials), photo_(photo) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()));
    p.setClipPath(disc);
    p.fillRect(rect(), BusPalette::panelEdge());
    if (!photo_->isNull()) {
      // Cover the circle: scale the shorter side to the disc, cut the middle.
      const QSizeF from = photo_->size();
      // A 72 x 144 photo on a 36 px disc gives max(0.5, 0.25) = 0.5, so it is drawn 36 x 72 and
      // starts 18 px above the disc.
      const double k = std::max(width() / from.width(), height() / from.height());
      const QSizeF shown(from.width() * k, from.height() * k);
      p.drawImage(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), *photo_);
      return;
    }
    // Not scaled with the user's text size: the disc is a fixed size.
    QFont font = QorType::font(12, 800);
    // Measured on the whole avatar, not on the disc: 40 px gives 15.2, rounded to 15.
    font.setPixelSize(std::max(1, int(std::lround(0.38 * parentWidget()->width()))));
    p.setFont(font);
    p.setPen(BusPalette::text());
    p.drawText(rect(), Qt::AlignCenter, initials_);
  }

 private:
  QString initials_;
  const QImage* photo_;
};

}  // namespace

BriefingAvatar::BriefingAvatar(QString name, std::optional<QString> photoUrl, double size, QColor ringColor,
                               QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), ring_(std::move(ringColor)) {
  const int side = std::max(1, int(std::lround(size_)));
  setFixedSize(side, side);
  face_ = new AvatarFace(initialsOf(name_), &photo_, this);
  const int margin = int(std::ceil(kRingMargin));
  face_->setGeometry(rect().adjusted(margin, margin, -margin, -margin));
  face_->setObjectName(QStringLiteral("avatar-initials"));
  setAccessibleName(name_);
  const QString url = photoUrl ? photoUrl->trimmed() : QString();
  if (url.isEmpty()) return;
  const int pixels = decodePixels(size_, devicePixelRatioF());
  // Set before the loader is looked up, so requestedSize() reports it even when there is no
  // loader.
  requested_ = QSize(pixels, pixels);
  if (ImageLoader* loader = ImageLoader::instance()) {
    ImageCallbacks callbacks;
    callbacks.loaded = [this](const QImage& image) { photoArrived(image); };
    loader->load(ImageRequest{QUrl(url), *requested_}, this, std::move(callbacks));
  }
}

QString BriefingAvatar::initialsOf(const QString& name) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  const QStringList words = name.trimmed().split(space, Qt::SkipEmptyParts);
  if (words.isEmpty()) return QStringLiteral("?");
  if (words.size() == 1) return words.front().left(2).toUpper();
  return (words.front().left(1) + words.back().left(1)).toUpper();
}

int BriefingAvatar::decodePixels(double size, double pixelRatio) {
  // Written as a negation so that NaN also falls back to 1.
  if (!(pixelRatio > 0)) pixelRatio = 1;
  return int(std::lround(size * pixelRatio));
}

QSize BriefingAvatar::sizeHint() const { return size(); }

void BriefingAvatar::photoArrived(const QImage& image) {
  // A null image changes nothing: the initials stay.
  if (image.isNull()) return;
  photo_ = image;
  face_->setObjectName(QStringLiteral("avatar-photo"));
  setAccessibleDescription(QStringLiteral("image"));
  face_->update();
}

void BriefingAvatar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(ring_);
  p.drawEllipse(QRectF(rect()));
}

}  // namespace qor
