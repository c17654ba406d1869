#include "app/core/widgets/qor_stat_tile.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_text_line.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qor {

QorStatTile::QorStatTile(const QString& label, int value, Formatter formatter, bool boxed, QorStatSize, QWidget* parent)
    : QWidget(parent), value_(value), formatter_(std::move(formatter)), boxed_(boxed) {
  setObjectName(QStringLiteral("qor-stat-tile"));
  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(boxed_ ? QMargins(QorSpace::s12, QorSpace::s6, QorSpace::s12, QorSpace::s6) : QMargins());
  const Qt::Alignment align = boxed_ ? Qt::AlignHCenter : Qt::AlignLeft;
  QFont labelFont = QorType::captionStyle(std::nullopt, 800).font;
  labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* labelLine = new QorTextLine(label.toUpper(), this);
  labelLine->setObjectName(QStringLiteral("qor-stat-tile-label"));
  labelLine->setTextFont(labelFont);
  labelLine->setColor(QorColors::textSecondary());
  column->addWidget(labelLine, 0, align);
  column->addSpacing(QorSpace::s2);
  valueLine_ = new QorTextLine(shownValue(), this);
  valueLine_->setObjectName(QStringLiteral("qor-stat-tile-value"));
  valueLine_->setTextFont(QorType::headingStyle(std::nullopt, 800).font);
  valueLine_->setColor(QorColors::textPrimary());
  valueLine_->setTabular(true);
  column->addWidget(valueLine_, 0, align);
}

QString QorStatTile::shownValue() const {
  return formatter_ ? formatter_(value_) : QString::number(value_);
}

void QorStatTile::setValue(int value) {
  value_ = value;
  valueLine_->setText(shownValue());
}

void QorStatTile::paintEvent(QPaintEvent*) {
  if (!boxed_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
}

}  // namespace qor
