#pragma once

#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

namespace qor {

// The roster's painted list: as tall as its rows; a release on a row's
// menu dots asks for that row's menu instead of activating the row.
class RosterList : public ui::PaintedList {
  Q_OBJECT
 public:
  explicit RosterList(QWidget* parent = nullptr);

  // The menu dots of a row, in viewport coordinates.
  QRect menuRect(int index) const;

 Q_SIGNALS:
  void menuRequested(int index);

 protected:
  bool viewportEvent(QEvent* event) override;
};

}  // namespace qor
