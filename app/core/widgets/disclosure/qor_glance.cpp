/*
 * Paints small tiles that show a value over a label, and arranges them in columns under an
 * optional title. One routine, layoutTiles, walks the tiles both to measure and to place them, so
 * the height given to a parent layout and the geometry set on resize agree. Colours are looked up
 * from the tone at each paint instead of being stored. A tile takes focus, shows a hand cursor and
 * reacts to clicks or keys only when its item carries a tap action.
 */
#include "app/core/widgets/disclosure/qor_glance.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {
constexpr int kTileGap = QorSpace::s8;
constexpr int kTileMinHeight = 56;

QFont titleFont() {
  QFont f = QorType::captionStyle(std::nullopt, 700).font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  return f;
}
QFont valueFont() {
  return QorType::bodyStyle(std::nullopt, 700).font;
}
QFont labelFont() {
  return QorType::captionStyle().font;
}
}  // namespace

// Neutral leaves the switch and shares the final return, so the function yields a colour on every
// path. Having no default label lets a compiler warn when a new tone is added but not handled
// here.
QColor toneColor(QorGlanceTone tone) {
  switch (tone) {
    case QorGlanceTone::good:
      return QorColors::success();
    case QorGlanceTone::attention:
      return QorColors::warning();
    case QorGlanceTone::problem:
      return QorColors::error();
    case QorGlanceTone::neutral:
      break;
  }
  return QorColors::textPrimary();
}

GlanceTile::GlanceTile(QorGlanceItem item, QWidget* parent) : QWidget(parent), item_(std::move(item)) {
  if (!item_.key.isEmpty()) setObjectName(item_.key);
  setMinimumHeight(kTileMinHeight);
  if (item_.onTap) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A tap target reads as "Alerts: 3", a plain tile as "3 Alerts".
    setAccessibleName(item_.label + QStringLiteral(": ") + item_.value);
  } else {
    setAccessibleName(item_.value + QStringLiteral(" ") + item_.label);
  }
}

// Neutral is handled apart because toneColor would give the icon the primary text colour, the same
// as the value.
QColor GlanceTile::iconColor() const {
  return item_.tone == QorGlanceTone::neutral ? QorColors::textSecondary() : toneColor(item_.tone);
}
QColor GlanceTile::valueColor() const {
  return toneColor(item_.tone);
}
QColor GlanceTile::borderColor() const {
  return item_.tone == QorGlanceTone::neutral ? QorColors::cardBorder() : qorWithOpacity(toneColor(item_.tone), 0.45);
}

// The strip uses only the height of this hint and sets the width from its columns.
QSize GlanceTile::sizeHint() const {
  const int text = int(std::ceil(QFontMetricsF(valueFont()).height() + QFontMetricsF(labelFont()).height()));
  return QSize(160, std::max(kTileMinHeight, text + 2 * QorSpace::s8));
}

void GlanceTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(borderColor(), 1));
  p.setBrush(QorColors::cardBg());
  p.drawRoundedRect(box, QorRadius::lg, QorRadius::lg);
  if (hasFocus()) {
    p.setPen(QPen(QorColors::primary(), 2));
    p.setBrush(Qt::NoBrush);
    // This rectangle is inset 1.5 px in total, so the 2 px ring covers 0.5 to 2.5 px from the edge
    // and is not clipped.
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), QorRadius::lg, QorRadius::lg);
  }
  // The icon takes its share from the left and the chevron from the right; the text is elided to
  // what remains, so the order of these steps matters.
  QRectF inner = QRectF(rect()).adjusted(QorSpace::s12, QorSpace::s8, -QorSpace::s12, -QorSpace::s8);
  if (item_.icon) {
    drawMaterialIcon(p, QRectF(inner.left(), inner.center().y() - 10, 20, 20), item_.icon, 20, iconColor());
    inner.setLeft(inner.left() + 20 + QorSpace::s8);
  }
  if (item_.onTap) {
    drawMaterialIcon(p, QRectF(inner.right() - 18, inner.center().y() - 9, 18, 18), materialicon::chevronRight, 18,
                     QorColors::textMuted());
    inner.setRight(inner.right() - 18 - QorSpace::s4);
  }
  const QFontMetricsF vm(valueFont()), lm(labelFont());
  const qreal top = inner.center().y() - (vm.height() + lm.height()) / 2;
  p.setFont(valueFont());
  p.setPen(valueColor());
  const QString value = vm.elidedText(item_.value, Qt::ElideRight, inner.width());
  const QRectF valueRect(inner.left(), top, inner.width(), vm.height());
  if (value == item_.value) {
    drawTabularText(p, valueRect, Qt::AlignLeft | Qt::AlignVCenter, value);
  } else {
    p.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter, value);
  }
  p.setFont(labelFont());
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(inner.left(), top + vm.height(), inner.width(), lm.height()), Qt::AlignLeft | Qt::AlignVCenter,
             lm.elidedText(item_.label, Qt::ElideRight, inner.width()));
}

void GlanceTile::mouseReleaseEvent(QMouseEvent* event) {
  // The release must fall inside the tile, so dragging off before letting go cancels the tap.
  if (item_.onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) item_.onTap();
}

void GlanceTile::keyPressEvent(QKeyEvent* event) {
  if (item_.onTap &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    item_.onTap();
    return;
  }
  QWidget::keyPressEvent(event);
}

QorGlanceStrip::QorGlanceStrip(std::vector<QorGlanceItem> items, const QString& title, QWidget* parent)
    : QWidget(parent), title_(title) {
  setObjectName(QStringLiteral("qor-glance-strip"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  for (auto& item : items) tiles_.push_back(new GlanceTile(std::move(item), this));
}

// The lower bound of 1 keeps the divisor in tileWidthFor and layoutTiles above zero for an empty
// strip. Below 900 px the item count plays no part: a single item at 600 px still gets one third
// of the width.
int QorGlanceStrip::columnsFor(int width, int itemCount) {
  if (width >= 900) return std::clamp(itemCount, 1, 6);
  if (width >= 560) return 3;
  return 2;
}

// Rounding down keeps a row from exceeding the width. With a gap of 8, 600 px and 3 columns give
// (600 - 16) / 3 = 194.67, so 194, and 2 px stay free at the right.
int QorGlanceStrip::tileWidthFor(int width, int columns) {
  return int(std::floor(double(width - (columns - 1) * kTileGap) / columns));
}

int QorGlanceStrip::titleHeight() const {
  if (title_.isEmpty()) return 0;
  return int(std::ceil(QFontMetricsF(titleFont()).height())) + QorSpace::s8;
}

// Returns the total height, and moves the tiles only when apply is true. Five tiles at 600 px fill
// three columns in the first row and two in the second. With no tiles the result is the title
// height alone.
int QorGlanceStrip::layoutTiles(int width, bool apply) const {
  const int columns = columnsFor(width, int(tiles_.size()));
  const int tileWidth = tileWidthFor(width, columns);
  int y = titleHeight();
  int rowHeight = 0;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    const int column = int(i) % columns;
    // A new row starts below the tallest tile of the row before; the test on i keeps a gap from
    // being added above the first row.
    if (column == 0 && i > 0) {
      y += rowHeight + kTileGap;
      rowHeight = 0;
    }
    const int h = tiles_[i]->sizeHint().height();
    if (apply) tiles_[i]->setGeometry(column * (tileWidth + kTileGap), y, tileWidth, h);
    rowHeight = std::max(rowHeight, h);
  }
  return y + rowHeight;
}

int QorGlanceStrip::heightForWidth(int width) const {
  return layoutTiles(width, false);
}

QSize QorGlanceStrip::sizeHint() const {
  return QSize(600, heightForWidth(600));
}

void QorGlanceStrip::resizeEvent(QResizeEvent*) {
  layoutTiles(width(), true);
}

void QorGlanceStrip::paintEvent(QPaintEvent*) {
  if (title_.isEmpty()) return;
  QPainter p(this);
  p.setFont(titleFont());
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(0, 0, width(), QFontMetricsF(titleFont()).height()), Qt::AlignLeft | Qt::AlignVCenter,
             title_.toUpper());
}

}  // namespace qor
