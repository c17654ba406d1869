#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace qor {

class TapTarget;

// A short list whose order the user sets with arrow buttons: one row an
// item, its leading content (a label, usually) taking the free width, then
// "Move up" and "Move down", then the row's trailing controls. The first
// row's "Move up" and the last row's "Move down" are disabled. The list
// moves nothing itself: an arrow reports the item's id and the step (-1 or
// +1), and the owner sets the rows again in the new order.
//
// View keys, from the prefix given: "<prefix>row-<id>" on a row,
// "<prefix>up-<id>" and "<prefix>down-<id>" on its arrows. When the rows are
// set again, the control that had the keyboard focus (by its key) gets it
// back, so that arrowing a row along by keyboard keeps going; a disabled
// arrow hands it to its twin.
class QorReorderList : public QWidget {
  Q_OBJECT
 public:
  struct Row {
    QString id;
    QWidget* leading = nullptr;         // taken over
    std::vector<QWidget*> trailing;     // taken over, after the arrows
  };
  using Move = std::function<void(const QString& id, int step)>;

  QorReorderList(QString keyPrefix, Move onMove, QWidget* parent = nullptr);

  // Replaces every row (the old ones are deleted later, so an arrow may set
  // the rows from its own press).
  void setRows(std::vector<Row> rows);
  int count() const { return int(ids_.size()); }
  const QList<QString>& ids() const { return ids_; }

 private:
  QString prefix_;
  Move onMove_;
  QVBoxLayout* column_ = nullptr;
  QList<QWidget*> rows_;
  QList<QString> ids_;
};

}  // namespace qor
