/*
 * Paints the theme's card box behind a single column and supplies two builders for home cards: a
 * loading wrapper and a plain-text label.
 */
#include "app/features/home/views/home_card.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_skeleton.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

HomeCard::HomeCard(QWidget* column, int padding, bool accentBorder, QWidget* parent)
    : QWidget(parent), column_(column), accentBorder_(accentBorder) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->setSpacing(0);
  layout->addWidget(column);
}

void HomeCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The decoration is fetched at each paint and not stored in the card.
  paintCard(p, QRectF(rect()), qorCardDecoration(accentBorder_));
}

QWidget* loadingBlock(QWidget* child, const QString& label, bool ready) {
  if (ready) return child;
  return new QorSkeleton(child, label);
}

QLabel* homeLabel(const QString& text, const QorTextStyle& style, QWidget* parent, bool wrap) {
  auto* label = new QLabel(parent);
  // QLabel guesses the format by default, so a name that holds markup would be rendered as rich
  // text; this shows it literally.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  label->setText(text);
  // A long name never widens a row that splits by ratio.
  label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
  label->setMinimumWidth(0);
  // Applied to this label alone; the caller still owns placement and the object name.
  style.applyTo(label);
  return label;
}

}  // namespace qor
