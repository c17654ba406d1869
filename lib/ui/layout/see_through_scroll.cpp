/*
 * Builds a scroll area that takes ownership of the content through setWidget and resizes it with
 * the viewport, both unfilled.
 */
#include "lib/ui/layout/see_through_scroll.h"

#include <QScrollArea>

namespace qor::ui {

QScrollArea* seeThroughScroll(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->viewport()->setAutoFillBackground(false);
  area->setWidget(content);
  content->setAutoFillBackground(false);
  return area;
}

}  // namespace qor::ui
