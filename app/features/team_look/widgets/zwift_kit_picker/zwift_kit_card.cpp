/*
 * Paints one kit as a clickable card: a rounded frame, the kit's picture, up to two lines of name
 * and a focus ring. Each paint builds a fresh picture key from the kit, the team identity and the
 * active palette and hands it to the shared picture cache, so the card holds no image of its own.
 * Painting and badge placement both take their geometry from the same picture box, which keeps the
 * badge on the picture at any card width. Selection is set from outside; a click does not change
 * it here.
 */
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_card.h"

#include "app/core/kit/not_drawn_badge.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>
#include <QTextLayout>

namespace qor {
namespace {

constexpr int kPad = 8;
constexpr int kPictureW = 96;
constexpr int kPictureH = 120;

// The name in at most two lines, the second cut with an ellipsis.
QStringList twoLines(const QString& text, const QFont& font, int width) {
  // Lays the text out one line at a time and stops at the second, so a long name costs no more
  // than a short one.
  QTextLayout layout(text, font);
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() == 1) {
      // Takes all the remaining text, not just what fits the second line; otherwise a name needing
      // three lines would be cut without an ellipsis.
      lines << QFontMetrics(font).elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

}  // namespace

ZwiftKitCard::ZwiftKitCard(ZwiftKit kit, const TeamIdentity& identity, QWidget* parent)
    : QAbstractButton(parent), kit_(std::move(kit)), identity_(identity) {
  setObjectName(QStringLiteral("kit-card-") + kit_.id);
  setAccessibleName(kit_.name);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // The kit never changes after construction, so whether a badge exists is settled once here.
  if (!kit_.rendition) badge_ = new NotDrawnBadge(this);
}

void ZwiftKitCard::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

bool ZwiftKitCard::showsNotDrawnBadge() const {
  // A badge that was shown does not count as hidden merely because its card is, which is why
  // isVisible is not asked.
  return badge_ && !badge_->isHidden();
}

KitPictureKey ZwiftKitCard::pictureKey() const {
  const KitSpec kit = kitSpecOf(identity_);
  KitPictureKey key;
  // The placeholder depends on dark or light, so a theme change yields another key.
  key.rendition = kit_.rendition ? *kit_.rendition : KitRendition::undrawnKit(QorColors::isDark());
  key.logos = kit.logos;
  key.monogram = identity_.monogram();
  key.quality = KitQuality::shaded;
  key.fontFamily = font().family();
  key.side = KitSide::front;
  key.crest = kitCrestOf(identity_);
  return key;
}

// Keeps the 96:120 shape and centres it. A card 132 wide gets the full 96 by 120 at x 18; one 100
// wide gets 84 by 105 at x 8.
QRectF ZwiftKitCard::pictureBox() const {
  const double w = std::min<double>(kPictureW, width() - 2 * kPad);
  const double h = w * kPictureH / kPictureW;
  return {(width() - w) / 2.0, double(kPad), w, h};
}

void ZwiftKitCard::resizeEvent(QResizeEvent*) {
  if (!badge_) return;
  const QRectF box = pictureBox();
  const int h = badge_->sizeHint().height();
  // Sits on the picture's lower edge: with the box ending at 128 and a badge 20 high, it starts at
  // 108.
  badge_->setGeometry(int(box.left()), int(box.bottom()) - h, int(box.width()), h);
}

void ZwiftKitCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The inset of 1 leaves room for the outer half of the 2 px selected border, which the widget's
  // edge would clip.
  const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setPen(selected_ ? QPen(QorColors::primary(), 2) : QPen(QorColors::border(), 1));
  QColor ground = QorColors::surface();
  if (underMouse()) {
    QColor hover = QorColors::primary();
    hover.setAlphaF(0.07);
    ground = QorColors::laidOver(hover, ground);
  }
  p.setBrush(ground);
  p.drawRoundedRect(frame, QorRadius::md, QorRadius::md);

  const QRectF box = pictureBox();
  KitPictureCache::instance().draw(p, pictureKey(), box);

  const QFont nameFont = QorType::captionStyle().font;
  p.setFont(nameFont);
  p.setPen(selected_ ? QorColors::primary() : QorColors::textSecondary());
  const int textW = width() - 2 * kPad;
  const QFontMetrics fm(nameFont);
  double y = box.bottom() + 6;
  for (const QString& line : twoLines(kit_.name, nameFont, textW)) {
    p.drawText(QRectF(kPad, y, textW, fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
    y += fm.height();
  }
  if (hasFocus()) {
    // Drawn 2 px inside the frame, so focus and selection can be told apart when both apply.
    p.setPen(QPen(QorColors::primary(), QorSize::focusRing));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame.adjusted(2, 2, -2, -2), QorRadius::md - 2, QorRadius::md - 2);
  }
}

}  // namespace qor
