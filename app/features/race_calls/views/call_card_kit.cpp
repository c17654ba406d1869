/*
 * Builds the texts, title row and frame that race-call cards are put together from. The text
 * helpers take a colour function instead of a colour, so a palette change needs no new widget. The
 * frame owns a single content widget in its column, swaps it on request and paints the card
 * decoration behind it.
 */
#include "app/features/race_calls/views/call_card_kit.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qor {

QorStateText* callCardText(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* t = new QorStateText;
  t->setText(text);
  t->setTextFont(font);
  t->setColor(std::move(color));
  t->setWordWrap(true);
  t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (!key.isEmpty()) t->setObjectName(key);
  return t;
}

QorTextLine* callCardLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(std::move(color));
  // Ignoring the width hint keeps a long text from widening the card; the line takes the width the
  // layout gives it.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

QFont callCardCaption(int weight, qreal letterSpacing) {
  QFont f = QorType::font(12, weight);
  // Zero or a negative value leaves the font's own spacing untouched.
  if (letterSpacing > 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
}

QWidget* callCardTitle(const QString& title, QWidget* trailing) {
  using namespace ui;
  return Row{gap(QorSpace::s8),
             grow(callCardLine(title.toUpper(), callCardCaption(800, 1.4), &QorColors::textSecondary)),
             when(trailing != nullptr, Item(trailing))}
      .widget();
}

CallCardFrame::CallCardFrame(const QString& key, bool accentBorder, QWidget* parent)
    : QWidget(parent), accent_(accentBorder), column_(new QVBoxLayout(this)) {
  setObjectName(key);
  column_->setContentsMargins(QorSpace::card, QorSpace::card, QorSpace::card, QorSpace::card);
  column_->setSpacing(0);
}

// Expects a new, non-null widget each time: the current one is scheduled for deletion, so it
// cannot be passed in again. Hiding it first keeps it from being seen beside its successor until
// the event loop deletes it.
void CallCardFrame::setContent(QWidget* content) {
  if (content_) {
    content_->hide();
    column_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = content;
  column_->addWidget(content_);
  // A child that joins a parent already on screen is not shown at once. Before the frame's first
  // show nothing is needed, as that show brings the content along.
  if (isVisible()) content_->show();
}

void CallCardFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  CardDecoration look = qorCardDecoration(accent_, QorColors::surface());
  look.shadowColor = Qt::transparent;  // inside pages the cards sit flat
  // The half-pixel inset centres a one-pixel border on whole pixels: a card 100 wide is drawn from
  // 0.5 to 99.5.
  paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look);
}

}  // namespace qor
