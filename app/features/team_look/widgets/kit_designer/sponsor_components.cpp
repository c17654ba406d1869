/*
 * Draws a kit sponsor in two forms: a small square preview and a clickable row that contains one.
 * The preview settles in its constructor which of its sources it shows, and paintEvent only
 * follows that choice; a picture loaded by address is painted by a child ImageView lying on top of
 * the box. The row is itself the button: its texts, badge and preview let mouse events through so
 * that a click on them reaches the row, while the remove button keeps its own clicks. Both run
 * callbacks given at construction and change no sponsor themselves.
 */
#include "app/features/team_look/widgets/kit_designer/sponsor_components.h"

#include "app/core/kit/kit_enums.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/image/image_view.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

#include <algorithm>
#include <QPainterPath>
#include <QPushButton>

namespace qor {

namespace {

// Used by the constructor and by paintEvent, so that a loaded picture and an in-memory one fill
// the same inner square.
constexpr int kInnerMargin = 3;
constexpr char16_t kImageIcon = 0xe3f4;  // "image"
constexpr int kRowHeight = 56;
// This space belongs to the row widget: it is counted in the size hints, but the painted box ends
// above it.
constexpr int kRowGapBelow = QorSpace::s4;

// A small tinted box behind a caption: the warning colour at 15 %.
class TintedBadge : public QWidget {
 public:
  // The layout puts the content inside the padding, and the fixed size policy keeps the tint
  // hugging the caption instead of stretching along the row.
  explicit TintedBadge(QWidget* content) {
    using namespace ui;
    Row{padding(QorSpace::s6, QorSpace::s2), content}.into(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = QorColors::warning();
    tint.setAlphaF(0.15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), QorRadius::xs, QorRadius::xs);
  }
};

}  // namespace

// A picked PNG wins over an address when the sponsor has both. A name sponsor, or a logo sponsor
// with neither, passes through without a match and keeps the default Shows::text.
SponsorLogoPreview::SponsorLogoPreview(const KitSponsor& sponsor, int size, QWidget* parent)
    : QWidget(parent), size_(size) {
  setObjectName(QStringLiteral("sponsor-logo-preview"));
  setFixedSize(size, size);
  if (sponsor.kind() == KitSponsorKind::logo) {
    if (const QByteArray* png = sponsor.pendingPng()) {
      // Decoded here, once per build: the sheet rebuilds its preview with the
      // new bytes in one step, so the old picture never leaves a gap.
      image_ = QImage::fromData(*png);
      // Set even when the bytes do not decode: image_ is then null and paintEvent draws the image
      // icon, without turning to the address.
      shows_ = Shows::pendingImage;
    } else if (sponsor.logoUrl() && !sponsor.logoUrl()->trimmed().isEmpty()) {
      shows_ = Shows::networkImage;
      network_ = new ImageView(this);
      network_->setCornerRadius(QorRadius::xs);
      network_->setBrokenPainter([](QPainter& painter, const QRect& rect) {
        drawMaterialIcon(painter, rect, kImageIcon, std::max(12, rect.height() / 2), QorColors::textMuted(), true);
      });
      // A 56 px preview gives 56 - 2 * 3 = 50, so the view is 50 px square and the size passed
      // with the source is 100 by 100.
      const int inner = size - 2 * kInnerMargin;
      network_->setGeometry(kInnerMargin, kInnerMargin, inner, inner);
      network_->setSource(QUrl(*sponsor.logoUrl()), QSize(inner * 2, inner * 2));
    }
  }
  setAccessibleName(shows_ == Shows::text ? QStringLiteral("Name") : QStringLiteral("Logo"));
}

void SponsorLogoPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box = QRectF(rect());
  QPainterPath path;
  path.addRoundedRect(box, QorRadius::md, QorRadius::md);
  painter.fillPath(path, QorColors::surfaceLight());
  const QRectF inner = box.adjusted(kInnerMargin, kInnerMargin, -kInnerMargin, -kInnerMargin);
  switch (shows_) {
    case Shows::pendingImage: {
      if (image_.isNull()) {
        // The icon is half the preview's size but at least 12 px, the same minimum as in the
        // network view's broken painter.
        drawMaterialIcon(painter, inner, kImageIcon, std::max(12, size_ / 2), QorColors::textMuted(), true);
        break;
      }
      // Scaled to fit whole, then centred: a 200 by 100 picture in a 50 px inner square becomes 50
      // by 25, with 12.5 px free above and below.
      const QSizeF fitted = QSizeF(image_.size()).scaled(inner.size(), Qt::KeepAspectRatio);
      const QRectF target(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
      // Keeps the picture's corners inside the rounded outline of the box.
      painter.setClipPath(path);
      painter.drawImage(target, image_);
      break;
    }
    case Shows::text: {
      QFont font = QorType::bodyStyle().font;
      font.setWeight(QFont::ExtraBold);
      // "Aa" keeps to the box in the small row preview too.
      font.setPixelSize(std::clamp(size_ / 3, 10, 18));
      painter.setFont(font);
      painter.setPen(QorColors::textSecondary());
      painter.drawText(inner, Qt::AlignCenter, QStringLiteral("Aa"));
      break;
    }
    case Shows::networkImage:
      break;  // the image view paints itself over the box
  }
}

// The zones keep the order of the sponsor's own list; without zones the result is the kind's label
// alone, with no separator.
QString KitSponsorRow::subtitleOf(const KitSponsor& sponsor) {
  QStringList parts;
  for (KitSponsorZone zone : sponsor.zones()) parts << label(zone);
  parts << label(sponsor.kind());
  return parts.join(QStringLiteral(" \u00b7 "));
}

// The sponsor is read only while the row is built, so a changed sponsor needs a new row. The index
// serves the object names only; the callbacks carry what a click acts on.
KitSponsorRow::KitSponsorRow(const KitSponsor& sponsor, bool ended, std::function<void()> onTap,
                       std::function<void()> onRemove, int index, QWidget* parent)
    : QAbstractButton(parent), onTap_(std::move(onTap)), onRemove_(std::move(onRemove)) {
  using namespace ui;
  const QString position = QString::number(index);
  setObjectName(QStringLiteral("designer-sponsor-") + position);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(sponsor.name());

  auto* preview = new SponsorLogoPreview(sponsor, 36);
  preview->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* title = new QorTextLine(sponsor.name());
  QFont titleFont = QorType::bodyStyle().font;
  titleFont.setWeight(QFont::Bold);
  title->setTextFont(titleFont);
  title->setColor(&QorColors::textPrimary);
  // Ignored width means that a long name does not push the row wider; the title takes what the
  // layout leaves it.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* subtitle = new QorTextLine(subtitleOf(sponsor));
  subtitle->setTextFont(QorType::captionStyle().font);
  subtitle->setColor(&QorColors::textSecondary);
  // As wide as its text, the badge right after it; it gives way (elided)
  // before the row grows.
  subtitle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  subtitle->setMinimumWidth(0);
  subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);

  QWidget* badge = nullptr;
  if (ended) {
    auto* text = new QorTextLine(QStringLiteral("Deal ended"));
    text->setObjectName(QStringLiteral("designer-sponsor-ended-") + position);
    text->setTextFont(QorType::captionStyle().font);
    text->setColor(&QorColors::warning);
    badge = new TintedBadge(text);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  auto* remove = qorButton(QString(), QStringLiteral("designer-sponsor-remove-") + position, QorButtonKind::text,
                           QorButtonTone::accent, materialicon::close, QorSize::iconMd);
  setPlainToolTip(remove, QStringLiteral("Remove from the kit"));
  remove->setAccessibleName(QStringLiteral("Remove from the kit"));
  // The remove button is a child that takes its own mouse press, so removing a sponsor does not
  // also run onTap_.
  connect(remove, &QPushButton::clicked, this, [this] {
    if (onRemove_) onRemove_();
  });
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (onTap_) onTap_();
  });

  // The badge is optional, so this line is collected first. The closing stretch takes the spare
  // width and keeps the subtitle and badge together on the left.
  std::vector<Item> under{Item(subtitle)};
  if (badge) under.emplace_back(badge);
  under.emplace_back(Stretch{});
  // The bottom padding equals the gap below the box, so the contents are centred in the painted
  // part and not in the whole widget.
  Row{padding(QorSpace::s12, 0, QorSpace::s4, kRowGapBelow),
      gap(QorSpace::s12),
      preview,
      grow(Column{gap(QorSpace::s2), Stretch{}, title, Row{gap(QorSpace::s8), std::move(under)}, Stretch{}}),
      remove}
      .into(this);
}

QSize KitSponsorRow::sizeHint() const {
  return {320, kRowHeight + kRowGapBelow};
}

QSize KitSponsorRow::minimumSizeHint() const {
  return {160, kRowHeight + kRowGapBelow};
}

// Paints only the top kRowHeight pixels and leaves the gap below bare. The half pixel inset puts
// the outline on pixel centres, which keeps a thin line sharp. Keyboard focus shows in the
// outline, press and hover in the fill.
void KitSponsorRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(0, 0, width(), kRowHeight).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(hasFocus() ? QorColors::primary() : QorColors::border(), QorSize::hairline));
  QColor fill = QorColors::surface();
  // Pressed is tested before hovered because the pointer is normally over the row during a press,
  // and the stronger tint must win.
  if (isDown())
    fill = QorColors::laidOver(QColor::fromRgbF(1, 1, 1, 0.06), fill);
  else if (underMouse())
    fill = QorColors::laidOver(QColor::fromRgbF(1, 1, 1, 0.03), fill);
  painter.setBrush(fill);
  painter.drawRoundedRect(box, QorRadius::md, QorRadius::md);
}

}  // namespace qor
