/*
 * Stacks an optional caption over one content widget in a padded column and paints the card's
 * background behind both. The caption is built once, in the constructor, while the background's
 * look is fetched anew at each paint.
 */
#include "app/core/widgets/qor_card.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

QorCard::QorCard(QWidget* content, const QString& title, QWidget* parent) : QWidget(parent), content_(content) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  if (!title.isEmpty()) {
    QorTextStyle style = QorType::captionStyle(QorColors::textMuted(), 800);
    style.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    column->addWidget(qorPlainLabel(title, style, QStringLiteral("card-title")));
  }
  column->addWidget(content_);
}

void QorCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  CardDecoration look = qorCardDecoration(false, QorColors::surface());
  look.shadowColor = Qt::transparent;  // inside pages the cards sit flat; the page frame carries the depth
  // Half a pixel in on each side, a one-pixel outline falls on whole pixels and stays inside the
  // widget.
  paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look);
}

}  // namespace qor
