/*
 * Builds the sponsor income card: an icon beside a heading and the formatted sum, laid out once in
 * the constructor. The labels draw themselves, while paintEvent draws the rounded surface and rim
 * behind them. The total is read only during construction, so a new sum needs a new panel.
 */
#include "app/features/sponsors/views/sponsor_income_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>

namespace qor {

namespace {

constexpr char16_t kPaymentsIcon = 0xef63;  // payments

// Plain format is set before the text, so characters such as "<" in it are shown and not read as
// markup.
QLabel* plain(const QString& text, const QorTextStyle& style, const QString& key) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setObjectName(key);
  style.applyTo(label);
  return label;
}

}  // namespace

SponsorIncomePanel::SponsorIncomePanel(qint64 total, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("sponsor-income"));
  QFont caption = QorType::font(12, 800);
  caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  auto* heading = plain(QStringLiteral("ACTIVE PER-SEASON INCOME"), QorType::captionStyle(QorColors::textMuted()),
                        QStringLiteral("sponsor-income-label"));
  // Set after plain() has applied the caption style, so this heavier, letter-spaced font is the
  // one that stays.
  heading->setFont(caption);
  auto* amount = plain(formatCredits(double(total)), QorType::titleStyle(QorColors::textPrimary()),
                       QStringLiteral("sponsor-income-total"));
  Row{padding(QorSpace::card), gap(QorSpace::s12),
      align(new QorIconGlyph(kPaymentsIcon, 28, QorColors::accent()), Qt::AlignVCenter),
      grow(Column{gap(QorSpace::s4), heading, amount})}
      .into(this);
}

void SponsorIncomePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor rim = QorColors::accent();
  rim.setAlphaF(0.4);
  painter.setPen(QPen(rim, 1));
  painter.setBrush(QorColors::surface());
  // A one pixel pen straddles its path, so the half pixel inset keeps the whole rim inside the
  // widget and on whole pixels.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
