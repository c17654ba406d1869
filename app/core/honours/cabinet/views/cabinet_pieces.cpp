/*
 * Draws the cabinet's pieces and the two widgets that lie over them, the hover card and the detail
 * panel. The art is reached through a replaceable instance with a drawn default, and replacing it
 * announces the change once through the event loop, so views can repaint. The hover card is placed
 * and filled by showFor and then paints itself; the panel wraps given content in a scroll area and
 * keeps a close button on top.
 */
#include "app/core/honours/cabinet/views/cabinet_pieces.h"

#include "app/core/feedback/qor_icon_button.h"
#include "app/core/honours/trophy_art.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Hands out a reference to the pointer, so setInstance can assign through it. Null means that the
// drawn default is used.
const TrophyPieceArt*& installedArt() {
  static const TrophyPieceArt* art = nullptr;
  return art;
}

// A dark silhouette of the trophy drawn at `box`'s size, for the copies behind a stack.
QImage silhouette(const QSizeF& size, qreal dpr, const Trophy& trophy, const QColor& plinth) {
  // Rounded up to whole device pixels and at least 1, as an image without a side could not be
  // painted on: 40.2 at a ratio of 2 gives 81.
  const QSize px(std::max(1, int(std::ceil(size.width() * dpr))), std::max(1, int(std::ceil(size.height() * dpr))));
  QImage image(px, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is returned.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintTrophyArt(p, QRectF(QPointF(0, 0), size), trophy, plinth);
    // SourceIn keeps the fill only where the art has left opacity, which turns the picture into a
    // flat dark shape with the same outline.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(QPointF(0, 0), size), QColor(18, 20, 24, 220));
  }
  return image;
}

}  // namespace

const TrophyPieceArt& TrophyPieceArt::instance() {
  static const DrawnTrophyPieceArt drawn;
  return installedArt() ? *installedArt() : drawn;
}

void TrophyPieceArt::setInstance(const TrophyPieceArt* art) {
  // Only the pointer is kept, so the art must live until another one, or null, is set. It is
  // stored before the notice goes out, so listeners already find the new art.
  installedArt() = art;
  TrophyPieceArtChanges::instance().notify();
}

TrophyPieceArtChanges& TrophyPieceArtChanges::instance() {
  static TrophyPieceArtChanges changes;
  return changes;
}

void TrophyPieceArtChanges::notify() {
  // Several calls before the event loop runs lead to a single signal.
  if (pending_) return;
  pending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the signal, so a listener that calls notify again gets another round
        // instead of being swallowed.
        pending_ = false;
        Q_EMIT changed();
      },
      Qt::QueuedConnection);
}

void DrawnTrophyPieceArt::paint(QPainter& p, const QRectF& box, const TrophyStack& stack, const QColor& plinth,
                                double /*yaw*/) const {
  if (stack.trophies.isEmpty() || !(box.width() > 1 && box.height() > 1)) return;
  const Trophy& first = stack.first();
  // Up to two copies behind the stack, at 0.82 scale, to alternate sides by
  // 16 % of the width and 6 % higher each.
  const int copies = int(std::min<qsizetype>(stack.size() - 1, 2));
  if (copies > 0) {
    const QSizeF ghost = box.size() * 0.82;
    // Rendered once at the painter's pixel ratio and reused, since both copies show the first
    // trophy.
    const QImage shade = silhouette(ghost, p.device() ? p.device()->devicePixelRatioF() : 1.0, first, plinth);
    // Counts down so that the farther copy is drawn first and the nearer one covers it. In a box
    // 100 px wide at x = 0 the copy is 82 px wide: k = 2 starts at -7, k = 1 at 25, so both stick
    // out of the box by 7 px.
    for (int k = copies; k >= 1; --k) {
      const double side = (k % 2 == 1) ? 1 : -1;
      const QPointF at(box.center().x() - ghost.width() / 2 + side * 0.16 * box.width(),
                       box.bottom() - ghost.height() - 0.06 * box.height() * k);
      p.drawImage(QRectF(at, ghost), shade);
    }
  }
  // The front piece goes last, over its copies.
  paintTrophyArt(p, box, first, plinth);
}

// ---------------------------------------------------------------- hover card

CabinetHoverCard::CabinetHoverCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cabinet-hover-card"));
  // Lets the pointer through to the piece, so the card cannot take the hover away from it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

QRectF CabinetHoverCard::placeFor(const QRectF& piece, const QSizeF& scene) {
  // Centred on the piece, 8 px from the edges: in a scene 800 px wide a piece centred at 790 gets
  // left = 572, and the card ends at 792. The inner max keeps the clamp's range from reversing in
  // scenes narrower than 236 px.
  const double left = std::clamp(piece.center().x() - 110, 8.0, std::max(8.0, scene.width() - 228));
  // 64 is the card's height of 56 and a gap of 8. Near the top the card stays at 8 and may cover
  // the piece.
  const double top = std::max(8.0, piece.top() - 64);
  return {left, top, 220, 56};
}

QString CabinetHoverCard::captionOf(const Trophy& trophy) {
  QStringList parts;
  // Skipping an empty season avoids a caption that starts with the separator.
  if (trophy.season && !trophy.season->isEmpty()) parts << *trophy.season;
  parts << trophy.placementLabel();
  return parts.join(QStringLiteral(" · "));
}

void CabinetHoverCard::showFor(const TrophyStack& stack, const QRectF& piece, const QSizeF& scene) {
  label_ = stack.label();
  // The caption speaks for the first trophy, so the stack must not be empty.
  caption_ = captionOf(stack.first());
  setGeometry(placeFor(piece, scene).toAlignedRect());
  show();
  raise();
  update();
}

void CabinetHoverCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The deeper inset at the bottom leaves room for the shadow, which is shifted down by 2 px.
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
  // The drop shadow, then the card on the surface at 95 %.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  p.drawRoundedRect(box.translated(0, 2), 10, 10);
  QColor ground = QorColors::surface();
  ground.setAlphaF(0.95);
  p.setBrush(ground);
  p.setPen(QPen(QorColors::border(), 1));
  p.drawRoundedRect(box, 10, 10);

  const QRectF text = box.adjusted(12, 8, -12, -8);
  const QFont labelFont = QorType::font(14, 600);
  const QFont captionFont = QorType::font(12, 400);
  const QFontMetricsF lm(labelFont);
  const QFontMetricsF cm(captionFont);
  p.setFont(labelFont);
  p.setPen(QorColors::textPrimary());
  // Painted text: trophy titles are shown as they are, never as markup.
  p.drawText(QPointF(text.left(), text.top() + lm.ascent()), lm.elidedText(label_, Qt::ElideRight, text.width()));
  p.setFont(captionFont);
  p.setPen(QorColors::textMuted());
  // Text is placed by its baseline, hence the ascent; the caption starts one label line and 2 px
  // below the first.
  p.drawText(QPointF(text.left(), text.top() + lm.height() + 2 + cm.ascent()),
             cm.elidedText(caption_, Qt::ElideRight, text.width()));
}

// ---------------------------------------------------------------- detail panel

CabinetDetailPanel::CabinetDetailPanel(QWidget* content, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), content_(content) {
  setObjectName(QStringLiteral("cabinet-detail"));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("cabinet-detail-scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setAutoFillBackground(false);
  auto* inner = new QWidget;
  inner->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(0);
  // The layout hands the content to `inner`, so it is deleted with the panel. Null is allowed and
  // leaves the panel empty.
  if (content_) column->addWidget(content_);
  // The scroll area stretches `inner` to its own height; this takes up the spare room and keeps
  // short content at the top.
  column->addStretch(1);
  // Set only after `inner` has its layout, as QScrollArea requires for the widget to show.
  scroll->setWidget(inner);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(scroll);

  // A child of the panel but in no layout, so it floats over the scrolled content and stays put.
  auto* close = new QorIconButton(materialicon::close, QorSize::iconMd, QorColors::textSecondary(),
                                  QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("cabinet-detail-close"));
  // The callback is moved into the connection, which ends with the panel; an empty one makes the
  // click do nothing.
  connect(close, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  close_ = close;
  close_->raise();
}

void CabinetDetailPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (close_) {
    close_->adjustSize();
    // Keeps the button 4 px from the top right corner: at a width of 360 a button 32 px wide goes
    // to x = 324.
    close_->move(width() - close_->width() - 4, 4);
    close_->raise();
  }
}

void CabinetDetailPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half pixel puts the 1 px outline on whole pixels and inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(box, 16, 16);
}

}  // namespace qor
