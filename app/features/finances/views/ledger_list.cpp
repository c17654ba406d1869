/*
 * Paints ledger entries as equal cards in a single widget. Since all rows have the same height,
 * the widget's height and the rows to paint follow from simple arithmetic on the row index. The
 * entries are set once in the constructor, so the height never changes afterwards.
 */
#include "app/features/finances/views/ledger_list.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/features/finances/models/ledger_csv.h"
#include "lib/ui/text/tabular_text.h"

#include <QPaintEvent>
#include <QPainter>

namespace qor {

namespace {
constexpr int kRowHeight = 64;
constexpr int kGap = 8;
}  // namespace

LedgerList::LedgerList(QList<CreditLedgerEntry> entries, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)) {
  // The fixed vertical policy holds the widget at the height it asks for, so a layout neither
  // squeezes nor stretches the cards.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(QString::number(entries_.size()) + QStringLiteral(" ledger entries"));
}

// QString::number writes the minus itself, so only the plus is added; 0 counts as positive here
// and in the colour choice.
QString LedgerList::amountText(qint64 amount) {
  return amount >= 0 ? QStringLiteral("+") + QString::number(amount) : QString::number(amount);
}

QSize LedgerList::sizeHint() const {
  return {320, heightForWidth(320)};
}

// Gaps lie only between cards: 3 entries take 3 * 64 + 2 * 8 = 208 px. The early 0 keeps an empty
// list from giving -8.
int LedgerList::heightForWidth(int) const {
  const int n = int(entries_.size());
  return n == 0 ? 0 : n * kRowHeight + (n - 1) * kGap;
}

void LedgerList::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFont reasonFont = QorType::font(14, 600);
  const QFont timeFont = QorType::font(12);
  const QFont amountFont = QorType::font(14, 700);
  // Starts at the first row the exposed area can touch: with its top at 150, 150 / 72 gives row 2,
  // which begins at 144. The loop ends at the first card below the area, so a long ledger costs
  // only its visible rows.
  const int first = std::max(0, event->rect().top() / (kRowHeight + kGap));
  for (int i = first; i < entries_.size(); ++i) {
    // The half-pixel inset centres the outline on pixels and keeps it inside the row.
    const QRectF card(0.5, i * (kRowHeight + kGap) + 0.5, width() - 1.0, kRowHeight - 1.0);
    if (card.top() > event->rect().bottom()) break;
    const CreditLedgerEntry& e = entries_[i];
    p.setPen(QPen(QorColors::border(), QorSize::hairline));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(card, QorRadius::lg, QorRadius::lg);
    const QRectF inner = card.adjusted(QorSpace::card, 10, -QorSpace::card, -10);
    const QString amount = amountText(e.amount);
    // The amount is measured first, in the font it is drawn with, because the reason and time get
    // only the width it leaves.
    const qreal amountWidth = tabularTextWidth(amount, amountFont);
    p.setFont(amountFont);
    p.setPen(e.amount >= 0 ? QorColors::success() : QorColors::error());
    drawTabularText(p, QRectF(inner.right() - amountWidth, inner.top(), amountWidth, inner.height()),
                    Qt::AlignRight | Qt::AlignVCenter, amount);
    const qreal textWidth = inner.width() - amountWidth - QorSpace::s12;
    p.setFont(reasonFont);
    p.setPen(QorColors::textPrimary());
    const QRectF top(inner.left(), inner.top(), textWidth, inner.height() / 2);
    p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(reasonFont).elidedText(e.humanizedReason(), Qt::ElideRight, textWidth));
    p.setFont(timeFont);
    p.setPen(QorColors::textMuted());
    const QRectF bottom(inner.left(), inner.center().y(), textWidth, inner.height() / 2);
    p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, ledgerTimeText(e.ts));
  }
}

}  // namespace qor
