/*
 * A painted box with one vertical column, plus factories for its two text styles. The constructor
 * installs the column and add() appends to it, so subclasses build their content by calling add()
 * from top to bottom.
 */
#include "app/features/league_entry/views/entry_card.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qor {

EntryCard::EntryCard(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 14, 18, 14);
  // Zero here makes `spaceAbove` in add() the whole gap between two widgets.
  column->setSpacing(0);
}

void EntryCard::add(QWidget* widget, int spaceAbove, Qt::Alignment alignment) {
  auto* column = static_cast<QVBoxLayout*>(layout());
  // The first widget gets no gap, as the top margin already sets it off. A title followed by a
  // body with 6 leaves three items: title, 6 px spacer, body.
  if (spaceAbove > 0 && column->count() > 0) column->addSpacing(spaceAbove);
  column->addWidget(widget, 0, alignment);
}

QorStateText* EntryCard::title(const QString& text) {
  // Created without a parent; adding it to a card's layout hands it over to the card.
  auto* t = new QorStateText;
  t->setObjectName(QStringLiteral("entry-card-title"));
  t->setText(text);
  t->setTextFont(QorType::font(18, 800));
  t->setColor(QorColors::textPrimary());
  t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return t;
}

QorStateText* EntryCard::body(const QString& text, const QString& objectName) {
  auto* t = new QorStateText;
  t->setObjectName(objectName.isEmpty() ? QStringLiteral("entry-card-body") : objectName);
  t->setText(text);
  const QorTextStyle style = QorType::bodyStyle(QorColors::textMuted());
  t->setTextFont(style.font);
  t->setColor(style.color);
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return t;
}

void EntryCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()), qorCardDecoration());
}

}  // namespace qor
