/*
 * Builds the texts, buttons and title rows of cards, and the card widget that holds them. A card
 * has one column layout with one content widget, and both its constructor and setContent() go
 * through replaceCardContent(). The ground is painted by a free function, so code with its own
 * painter and rectangle can draw the same card.
 */
#include "app/core/widgets/race_day_card.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

// The widget comes back without a parent, so the caller must put it in a layout or under a parent
// that takes ownership; the same holds for raceDayLine() and raceDayButton().
QorStateText* raceDayText(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* t = new QorStateText;
  t->setText(text);
  t->setTextFont(font);
  t->setColor(std::move(color));
  t->setWordWrap(true);
  t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (!key.isEmpty()) t->setObjectName(key);
  return t;
}

QorTextLine* raceDayLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(std::move(color));
  // With its width ignored, a long text does not widen the card: the line takes the room the row
  // gives it and elides there.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

QFont raceDayCaption(int weight, qreal letterSpacing) {
  QFont f = QorType::font(12, weight);
  // At 0 or below, the font keeps the spacing that QorType::font() gave it.
  if (letterSpacing > 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
}

QPushButton* raceDayButton(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumSize(44, 44);
  return b;
}

QWidget* raceDayCardTitle(const QString& title, QWidget* trailing, const QString& key) {
  using namespace ui;
  return Row{gap(QorSpace::s8),
             grow(raceDayLine(title.toUpper(), raceDayCaption(800, 1.4), &QorColors::textSecondary, key)),
             when(trailing != nullptr, Item(trailing))}
      .widget();
}

void paintRaceDayCard(QPainter& painter, const QRect& rect, bool accentBorder) {
  painter.setRenderHint(QPainter::Antialiasing);
  CardDecoration look = qorCardDecoration(accentBorder, QorColors::surface());
  look.shadowColor = Qt::transparent;  // inside pages the cards sit flat; the page frame carries the depth
  paintCard(painter, QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), look);
}

RaceDayCard::RaceDayCard(QWidget* content, const QString& key, bool accentBorder, QWidget* parent)
    : QWidget(parent), accent_(accentBorder), column_(new QVBoxLayout(this)) {
  setObjectName(key);
  column_->setContentsMargins(QorSpace::card, QorSpace::card, QorSpace::card, QorSpace::card);
  column_->setSpacing(0);
  // A null content leaves the card empty until setContent() is called.
  if (content) setContent(content);
}

// `current` is the caller's own pointer, changed in place; it must be null or a widget in
// `column`. `next` must be a real widget other than `current`, since the old one is set up for
// deletion first.
void replaceCardContent(QVBoxLayout* column, QWidget*& current, QWidget* next) {
  if (current) {
    // Hidden at once, because deleteLater() keeps the widget alive for now and it would otherwise
    // still paint at its last place, outside the layout.
    current->hide();
    column->removeWidget(current);
    current->deleteLater();
  }
  current = next;
  // A card held taller than its content (the live calls' steady window)
  // keeps the content at its top instead of spreading it over the card.
  column->addWidget(current, 0, Qt::AlignTop);
  // In a visible card the new content appears in the same step that hid the old one. If the card
  // is not visible yet, showing it brings the content along.
  if (column->parentWidget() && column->parentWidget()->isVisible()) current->show();
}

void RaceDayCard::setContent(QWidget* content) {
  replaceCardContent(column_, content_, content);
}

void RaceDayCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintRaceDayCard(p, rect(), accent_);
}

}  // namespace qor
