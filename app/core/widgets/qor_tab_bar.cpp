/*
 * Sizes and paints tabs as pills, while the base class keeps selection, keys and scrolling. The
 * size hints and paintEvent() share labelFont(), the padding constants and buttonRoom(), so a
 * change on one side must reach the other or labels elide in tabs of full width.
 */
#include "app/core/widgets/qor_tab_bar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionTab>

#include <cmath>

namespace qor {

namespace {

constexpr int kPadding = 16;  // each side of a label
constexpr int kGap = 4;       // between two pills
constexpr int kPillHeight = 36;

}  // namespace

QorTabBar::QorTabBar(QWidget* parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("qor-tab-bar"));
  setDrawBase(false);
  setDocumentMode(true);
  setFont(labelFont());
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  setElideMode(Qt::ElideRight);
}

QFont QorTabBar::labelFont() {
  QFont f = QorType::bodyStyle(std::nullopt, 700).font;
  f.setPixelSize(14);
  return f;
}

namespace {

// The room a tab's own widget (a count badge) takes after its label.
int buttonRoom(const QTabBar& bar, int index) {
  // isHidden() looks at the button's own flag, so a badge still counts while the bar itself is off
  // screen, where isVisible() would be false.
  const QWidget* button = bar.tabButton(index, QTabBar::RightSide);
  return button && !button->isHidden() ? button->sizeHint().width() + kGap : 0;
}

}  // namespace

QSize QorTabBar::tabSizeHint(int index) const {
  // Rounded up so that no fraction of a pixel is lost: a label of 50.2 px without a badge gives 51
  // + 32 + 4 = 87 px.
  const int text = int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(tabText(index))));
  return {text + 2 * kPadding + kGap + buttonRoom(*this, index), QorSize::tapTarget};
}

QSize QorTabBar::minimumTabSizeHint(int index) const {
  // A bar that never elides scrolls its tabs at their full width instead.
  if (elideMode() == Qt::ElideNone) return tabSizeHint(index);
  // Tabs that share a narrow width keep a few letters before they elide.
  const int text = int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(tabText(index).left(3) + u'…')));
  // Capped by the full hint, because a label of three letters or fewer also gains the ellipsis
  // here and would otherwise ask for a minimum wider than its full size.
  return {std::min(tabSizeHint(index).width(), text + 2 * kPadding + kGap), QorSize::tapTarget};
}

void QorTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFont font = labelFont();
  const QFontMetricsF fm(font);
  p.setFont(font);
  for (int i = 0; i < count(); ++i) {
    const QRect tab = tabRect(i);
    if (!tab.isValid() || !tab.intersects(rect())) continue;
    // Half the gap comes off each side, so neighbouring pills stand 4 px apart. The height shrinks
    // evenly to 36 px: a 44 px tab loses 4 px at the top and at the bottom.
    const QRectF pill = QRectF(tab).adjusted(kGap / 2.0, (tab.height() - kPillHeight) / 2.0, -kGap / 2.0,
                                             -(tab.height() - kPillHeight) / 2.0);
    const bool selected = i == currentIndex();
    const bool enabled = isEnabled() && isTabEnabled(i);
    if (selected) {
      p.setPen(Qt::NoPen);
      p.setBrush(qorWithOpacity(QorColors::primary(), 0.14));
      p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    }
    if (hasFocus() && selected) {
      p.setPen(QPen(QorColors::primary(), 2));
      p.setBrush(Qt::NoBrush);
      // The 1 px inset keeps the whole 2 px stroke inside the pill.
      p.drawRoundedRect(pill.adjusted(1, 1, -1, -1), pill.height() / 2 - 1, pill.height() / 2 - 1);
    }
    QColor color = selected ? QorColors::primary() : QorColors::textMuted();
    if (!enabled) color = qorWithOpacity(color, 0.5);
    p.setPen(color);
    // The tab's outer half gap is already gone from the pill, so only 14 px come off each side. An
    // 87 px tab without a badge leaves 87 - 4 - 28 = 55 px for its 51 px label.
    const QRectF text = pill.adjusted(kPadding - kGap / 2.0, 0, -(kPadding - kGap / 2.0) - buttonRoom(*this, i), 0);
    p.drawText(text, Qt::AlignCenter, fm.elidedText(tabText(i), Qt::ElideRight, text.width()));
  }
}

}  // namespace qor
