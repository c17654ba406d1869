/*
 * Draws a race bib with a painter, either as a widget or, through the static paint, onto a painter
 * the caller holds. The widget is fixed at its size hint, 12 px larger than the card in each
 * direction, and paintEvent centres the card in it so the shadow has 6 px of room on every side.
 */
#include "app/core/feedback/bib_face.h"

#include "app/core/theme/qor_type.h"
#include "lib/ui/text/tabular_text.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

BibFace::BibFace(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
  setObjectName(QStringLiteral("bib-face"));
  setFixedSize(sizeHint());
}

void BibFace::paint(QPainter& p, const QPointF& origin, const QString& text, bool shadow) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card(origin, QSizeF(kWidth, kHeight));
  if (shadow) {
    // A soft shadow 2 px down: black at 35 % spread over a few widening rings.
    p.setPen(Qt::NoPen);
    // The rings overlap, so their alpha of 29 (255 * 0.35 / 3, truncated) builds up towards the
    // card and thins out at the rim. The widest one ends 3 + 2 = 5 px below the card, within the
    // widget's margin.
    for (int i = 3; i >= 1; --i) {
      p.setBrush(QColor(0, 0, 0, int(255 * 0.35 / 3)));
      p.drawRoundedRect(card.translated(0, 2).adjusted(-i, -i, i, i), 6 + i, 6 + i);
    }
  }
  QPainterPath path;
  path.addRoundedRect(card, 6, 6);
  p.fillPath(path, Qt::white);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, int(255 * 0.28)));
  // Each offset places the top left of a 5 px hole, so -10 at the right and bottom leaves the same
  // 5 px inset as +5 at the left and top.
  for (const QPointF corner : {card.topLeft() + QPointF(5, 5), card.topRight() + QPointF(-10, 5),
                               card.bottomLeft() + QPointF(5, -10), card.bottomRight() + QPointF(-10, -10)}) {
    p.drawEllipse(QRectF(corner, QSizeF(5, 5)));
  }
  QFont font = QorType::titleStyle().font;
  font.setWeight(QFont::Black);
  p.setFont(font);
  p.setPen(QColor(0, 0, 0, int(255 * 0.87)));
  drawTabularText(p, card, Qt::AlignCenter, text);
  // Drawn after the number, so the line runs across the digits.
  p.fillRect(QRectF(card.left(), card.center().y() - 0.5, card.width(), 1), QColor(0, 0, 0, int(255 * 0.12)));
  p.restore();
}

void BibFace::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, QPointF((width() - kWidth) / 2.0, (height() - kHeight) / 2.0), text_);
}

}  // namespace qor
