#pragma once

#include "app/features/mail_dm/models/dm_message.h"
#include "app/features/mail_dm/views/dm_bubble_row.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace qor {

namespace ui {
class ListModel;
class PaintedList;
}  // namespace ui

class DmThreadImages;

// Keeps a painted list's bubble rows in step with the thread's messages at
// the least cost: new messages after the held ones are appended, changed
// ones replaced in place, and any other change (older messages above above
// all) rebuilds the rows while the view keeps its distance from the bottom,
// so the messages in view do not move.
class DmThreadRows {
 public:
  struct Look {
    std::function<bool(const DmMessage&)> mine;
    std::function<DmBubbleRow::Standing(const QString& id)> standing;
    std::optional<QString> myRiderId;
    QPointer<DmThreadImages> images;
  };

  DmThreadRows(ui::ListModel* model, ui::PaintedList* list);

  void sync(const QList<DmMessage>& messages, const Look& look);
  int count() const;
  // The message a row shows (the row's own copy: the thread's list is never
  // shared, so adding to it copies nothing).
  const DmMessage& messageAt(int row) const;
  int rowOf(const QString& messageId) const;
  // True while sync() moves the view itself (not the reader's scrolling).
  bool movingView() const { return moving_; }
  void setMovingView(bool moving) { moving_ = moving; }

 private:
  ui::ListModel* model_;
  ui::PaintedList* list_;
  bool moving_ = false;
};

}  // namespace qor
