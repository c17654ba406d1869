#include "app/features/roster/views/roster_list.h"

#include "app/core/theme/qor_tokens.h"
#include "app/features/roster/views/roster_row.h"
#include "lib/ui/list/list_model.h"

#include <QMouseEvent>

namespace qor {

RosterList::RosterList(QWidget* parent) : PaintedList(parent) {
  setObjectName(QStringLiteral("roster-list"));
  setFitToRows(true);
  setFrameShape(QFrame::NoFrame);
}

QRect RosterList::menuRect(int index) const {
  const QRect row = rowRect(index);
  return QRect(row.right() - QorSpace::s8 - RosterRow::kMenuWidth, row.top(), RosterRow::kMenuWidth + QorSpace::s8,
               row.height());
}

bool RosterList::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && model()) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int index = indexAt(mouse->position().toPoint());
    const auto* row = index >= 0 ? dynamic_cast<const RosterRow*>(model()->row(index)) : nullptr;
    if (row && row->data().hasMenu && menuRect(index).contains(mouse->position().toPoint())) {
      Q_EMIT menuRequested(index);
      return true;
    }
  }
  return PaintedList::viewportEvent(event);
}

}  // namespace qor
