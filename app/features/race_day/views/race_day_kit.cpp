/*
 * Builds the text, button, title and card parts that the race-day cards are put together from. The
 * text makers take a colour function instead of a fixed colour and hand it to the widget. The
 * title row reuses the one-line maker, and RaceDayCard lays its content in a padded column and
 * paints the surface behind it. The text and button makers return widgets without a parent, so the
 * caller has to place them in a layout or under a parent.
 */
#include "app/features/race_day/views/race_day_kit.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>

namespace qor {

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
  // Ignored makes a layout disregard the text's own width, so a long line can be squeezed and cut
  // instead of widening its card.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

QPushButton* raceDayButton(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumSize(44, 44);
  return b;
}

QWidget* raceDayCardTitle(const QString& title, QWidget* trailing) {
  using namespace ui;
  QFont f = QorType::font(12, 700);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return Row{gap(QorSpace::s8), grow(raceDayLine(title.toUpper(), f, &QorColors::textSecondary)),
             when(trailing != nullptr, Item(trailing))}
      .widget();
}

RaceDayCard::RaceDayCard(QWidget* content, const QString& key, bool accentBorder, QWidget* parent)
    : QWidget(parent), accent_(accentBorder) {
  setObjectName(key);
  using namespace ui;
  Column{padding(QorSpace::card), content}.into(this);
}

void RaceDayCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QorColors::surface());
  p.setPen(QPen(accent_ ? QorColors::primary() : QorColors::border(), accent_ ? 1.5 : 1));
  // Pulled in by 1 px on each side because the pen is centred on the edge: half of the 1.5 px
  // accent border reaches 0.75 px outwards and would be clipped at the widget's rim.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

}  // namespace qor
