/*
 * Sizes a scroll area by its content: sizeHint first settles the width the sheet will have, then
 * asks the content for its height at that width.
 */
#include "app/core/honours/views/trophy_sheet_scroll.h"

#include <algorithm>

namespace qor {

TrophySheetScroll::TrophySheetScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("trophy-sheet-scroll"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(content);
  viewport()->setAutoFillBackground(false);
  // Comes after setWidget, which turns the content's background filling on.
  content->setAutoFillBackground(false);
}

QSize TrophySheetScroll::sizeHint() const {
  QWidget* content = widget();
  if (!content) return QScrollArea::sizeHint();
  // The sheet's panel has its width fixed before it asks for a height; a
  // bottom sheet spans the window.
  int width = 0;
  // Equal, positive minimum and maximum widths mark a fixed width, and the nearest such ancestor
  // wins.
  for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (w->minimumWidth() > 0 && w->minimumWidth() == w->maximumWidth()) {
      width = w->minimumWidth();
      break;
    }
  if (width <= 0) width = window() ? window()->width() : content->sizeHint().width();
  const int h = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
  return {width, std::max(h, content->minimumSizeHint().height())};
}

}  // namespace qor
