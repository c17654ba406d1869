/*
 * Builds and paints the small widgets that a card designer is assembled from: clickable tiles and
 * segments, and the plain frames, panels, swatches, rules and glyphs around them. The two button
 * types keep their selection in the checked flag of QAbstractButton, and their size and paint code
 * reads it back from there. Theme colours are looked up during painting or passed on as functions,
 * so a repaint is enough to pick up a new palette. Labels and glyphs let mouse events through, so
 * a click on them lands on the control beneath.
 */
#include "app/features/card_designer/views/kit_card_designer_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_state_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kTileWidth = 132;
constexpr int kTilePad = 8;
constexpr int kPreviewBox = 96;

}  // namespace

// The colour function is handed on uncalled, so the label can look it up later instead of keeping
// today's value.
QorStateText* designerText(const QString& text, const QFont& font, std::function<QColor()> color,
                           Qt::Alignment alignment, const QString& key) {
  QorStateText* label = qorParagraph(text, font, std::move(color), key);
  label->setAlignment(alignment);
  // Without this a label lying on a tile or row would be the target of the click in place of its
  // clickable parent.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// The layouts reparent the preview, so the tile owns it from here on and deletes it with itself.
DesignerTile::DesignerTile(QWidget* preview, const QString& label, const QString& description, bool selected,
                           const QString& key, QWidget* parent)
    : QAbstractButton(parent) {
  setObjectName(key);
  setCheckable(true);
  setChecked(selected);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(label);
  setFixedWidth(kTileWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kTilePad, kTilePad, kTilePad, kTilePad);
  column->setSpacing(0);
  auto* box = new QWidget;
  box->setFixedHeight(kPreviewBox);
  // This attribute covers the box's children too, so even a preview that handles the mouse itself
  // cannot take a click away from the tile.
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  preview->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Centring keeps the preview at its own preferred size; without an alignment the layout would
  // stretch it across the whole box.
  boxLayout->addWidget(preview, 0, Qt::AlignCenter);
  column->addWidget(box);
  column->addSpacing(8);
  // The weight is chosen once from the constructor argument, while the border in paintEvent
  // follows the checked flag.
  column->addWidget(designerText(label, QorType::font(13, selected ? 700 : 500), &QorColors::textPrimary,
                                 Qt::AlignHCenter | Qt::AlignTop));
  QorStateText* caption = designerText(description, QorType::captionStyle().font, &QorColors::textSecondary,
                                       Qt::AlignHCenter | Qt::AlignTop);
  // At most two lines: the box stops there.
  caption->setMaximumHeight(QFontMetrics(QorType::captionStyle().font).lineSpacing() * 2 + 2);
  column->addWidget(caption);
}

// The width is constant and the height comes from the column, so a caption of two lines makes a
// taller tile than one of a single line. With no layout the result is the bare box and its
// padding, 96 + 16 = 112.
QSize DesignerTile::sizeHint() const {
  return {kTileWidth, layout() ? layout()->sizeHint().height() : kPreviewBox + 2 * kTilePad};
}

void DesignerTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool selected = isChecked();
  const double border = selected ? 2 : 1;
  // A pen is centred on its path, so moving in by half its width keeps the whole stroke inside the
  // widget: 1 px for the selected border of 2, 0.5 px for the normal one.
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  p.setPen(QPen(selected ? QorColors::primary() : QorColors::border(), border));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(box, 10, 10);
  // The dashed ring sits 3 px inside the border, so keyboard focus can be told apart from
  // selection even when a tile has both.
  if (hasFocus()) {
    p.setPen(QPen(qorWithOpacity(QorColors::primary(), 0.5), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(3, 3, -3, -3), 8, 8);
  }
}

DesignerSegment::DesignerSegment(const QString& label, bool selected, Look look, const QString& key, QWidget* parent)
    : QAbstractButton(parent), look_(look) {
  setObjectName(key);
  setText(label);
  setAccessibleName(label);
  setCheckable(true);
  setChecked(selected);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // The font has to be set on the widget itself, because sizeHint and paintEvent both measure the
  // label with font().
  const int weight = look == Look::segment ? 400 : 600;
  setFont(QorType::font(14, weight));
}

QSize DesignerSegment::sizeHint() const {
  const QFontMetrics fm(font());
  // The 2 spare pixels keep rounding in the text measurement from eliding a label that should just
  // fit.
  const int textWidth = fm.horizontalAdvance(text()) + 2;
  switch (look_) {
    case Look::variant: return {textWidth + 32, 38};
    case Look::segment: return {textWidth + 24, 44};
    case Look::tab: return {textWidth + 8, 44};
    // A selected wide tab needs 24 more for its check mark, 18 of icon and 6 of gap. A label 40 px
    // wide therefore asks for 74 unselected and 98 selected.
    case Look::wideTab: return {textWidth + 32 + (isChecked() ? 24 : 0), 44};
  }
  return {textWidth, 44};
}

// A plain tab may be squeezed down to 24 px, where paintEvent elides its label; the other looks
// report their full width as the minimum.
QSize DesignerSegment::minimumSizeHint() const {
  if (look_ == Look::tab) return {24, 44};
  return sizeHint();
}

void DesignerSegment::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool selected = isChecked();
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool tab = look_ == Look::tab || look_ == Look::wideTab;
  // Tabs have fixed corners of 10 and a variant is a full pill, 18.5 at its height of 38. A
  // segment stays square.
  const double radius = tab ? 10 : look_ == Look::variant ? box.height() / 2 : 0;
  // Tabs draw an outline in both states. The other looks paint nothing behind an unselected label,
  // so the widget underneath shows through.
  if (tab) {
    p.setPen(QPen(selected ? QorColors::primary() : QorColors::border(), 1));
    p.setBrush(selected ? QBrush(QorColors::primary()) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, radius, radius);
  } else if (selected) {
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::primary());
    // With no pen there is no stroke to make room for, so the fill uses the full rectangle and
    // reaches the edges.
    p.drawRoundedRect(QRectF(rect()), radius, radius);
  }
  const QColor ink = selected ? QorColors::onPrimary() : QorColors::textPrimary();
  QRectF textBox = QRectF(rect()).adjusted(tab && look_ == Look::tab ? 4 : 8, 0, tab && look_ == Look::tab ? -4 : -8, 0);
  QFontMetrics fm(font());
  QString label = text();
  if (look_ == Look::wideTab && selected) {
    const double full = 18 + 6 + fm.horizontalAdvance(label);
    // Icon and label are centred as one group, but never start left of the text box. For a label
    // of 40 in a tab 98 wide, full is 64 and the centre 49, so the icon starts at 17 and the text
    // at 41. A label that is too long starts at the left edge and is elided to the space that
    // remains.
    const double left = std::max(textBox.left(), textBox.center().x() - full / 2);
    drawMaterialIcon(p, QRectF(left, textBox.center().y() - 9, 18, 18), materialicon::check, 18, ink);
    textBox.setLeft(left + 24);
    label = fm.elidedText(label, Qt::ElideRight, int(textBox.width()));
    p.setPen(ink);
    p.setFont(font());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, label);
  } else {
    label = fm.elidedText(label, Qt::ElideRight, int(textBox.width()));
    p.setPen(ink);
    p.setFont(font());
    p.drawText(textBox, Qt::AlignCenter, label);
  }
  if (hasFocus()) {
    p.setPen(QPen(selected ? QorColors::onPrimary() : QorColors::primary(), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // A segment has radius 0, so subtracting 3 would go negative without the lower limit.
    p.drawRoundedRect(box.adjusted(3, 3, -3, -3), std::max(0.0, radius - 3), std::max(0.0, radius - 3));
  }
}

DesignerSegmentFrame::DesignerSegmentFrame(bool fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void DesignerSegmentFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(fill_ ? QBrush(QorColors::background()) : QBrush(Qt::NoBrush));
  // Half the height as radius gives fully round ends at any height.
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

DesignerPanel::DesignerPanel(int radius, std::function<QColor()> tint, QWidget* parent)
    : QWidget(parent), radius_(radius), tint_(std::move(tint)) {}

void DesignerPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // An empty function means no tint and selects the plain surface look. A set one is called once
  // per paint, so fill and border come from the same colour.
  if (tint_) {
    const QColor tint = tint_();
    p.setPen(QPen(qorWithOpacity(tint, 0.4), 1));
    p.setBrush(qorWithOpacity(tint, 0.08));
  } else {
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(QorColors::surface());
  }
  p.drawRoundedRect(box, radius_, radius_);
}

// The colour is a fixed value, not a function, because it is the content being shown; only the
// border follows the palette.
DesignerSwatch::DesignerSwatch(QColor color, QWidget* parent) : QWidget(parent), color_(std::move(color)) {
  setFixedSize(28, 28);
}

void DesignerSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(color_);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// The height argument counts for a horizontal rule only. A vertical one fixes its width at 1 and
// takes its height from the layout.
DesignerRule::DesignerRule(int height, bool vertical, QWidget* parent) : QWidget(parent), vertical_(vertical) {
  if (vertical)
    setFixedWidth(1);
  else
    setFixedHeight(height);
}

void DesignerRule::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (vertical_)
    p.fillRect(rect(), QorColors::borderSubtle());
  else
    p.fillRect(QRect(0, height() / 2, width(), 1), QorColors::borderSubtle());
}

DesignerGlyph::DesignerGlyph(char16_t codepoint, int size, std::function<QColor()> color, bool outlined,
                             QWidget* parent)
    : QWidget(parent), codepoint_(codepoint), size_(size), color_(std::move(color)), outlined_(outlined) {
  // One spare pixel on each side keeps the edges of the glyph from being clipped.
  setFixedSize(size + 2, size + 2);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DesignerGlyph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawMaterialIcon(p, rect(), codepoint_, size_, color_(), outlined_);
}

}  // namespace qor
