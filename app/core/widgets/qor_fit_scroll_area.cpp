#include "app/core/widgets/qor_fit_scroll_area.h"

#include <QEvent>

namespace qor {

QorFitScrollArea::QorFitScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  viewport()->setAutoFillBackground(false);
  if (content) {
    setWidget(content);
    // After setWidget, which fills the content's background: the surface under it shows.
    content->setAutoFillBackground(false);
  }
}

QSize QorFitScrollArea::sizeHint() const {
  return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
}

bool QorFitScrollArea::eventFilter(QObject* watched, QEvent* event) {
  // The content's new rows change what this area asks for.
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace qor
