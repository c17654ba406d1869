#pragma once

#include "lib/base/clock.h"
#include "lib/ui/list/list_row.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace qor::ui {

// The rows of a painted list. The model owns its rows; the list reads them
// and follows the model's signals (a burst of edits is cheap: the list only
// re-measures what it shows).
//
// A row can leave (leave()): it fades and collapses toward its top edge and
// then stays folded at no height until its owner drops it from the rows.
// The state belongs to the row's key, so it survives setRows() while the
// key is among the rows; every list showing the model draws it.
class ListModel : public QObject {
  Q_OBJECT

 public:
  using RowPtr = std::unique_ptr<ListRow>;

  explicit ListModel(QObject* parent = nullptr);
  ~ListModel() override;

  int count() const { return int(rows_.size()); }
  const ListRow* row(int index) const;

  void setRows(std::vector<RowPtr> rows);
  void append(RowPtr row);
  // Adds rows after the last one at once (one insert for the lists to follow).
  void appendRows(std::vector<RowPtr> rows);
  void insert(int index, RowPtr row);
  // Puts rows before `index` at once (one insert for the lists to follow).
  void insertRows(int index, std::vector<RowPtr> rows);
  void remove(int index);
  // Replaces one row; the list measures it again.
  void replace(int index, RowPtr row);
  // The row changed what it shows (and perhaps its height).
  void notifyChanged(int index);

  // The rows with `key` (a non-empty ListRow::key()) leave: from the end of
  // the frame they fade and collapse over kLeaveDuration on kLeaveCurve (at
  // once with motion reduced). From this call on they take no input: a list
  // neither selects, hovers nor activates them. `onGone` runs once, on the
  // event-loop turn after they have folded away, or after the key is no
  // longer among the rows (nothing is left to fold). A key already leaving
  // keeps its first callback; nothing brings a folded row back while its
  // key stays among the rows.
  void leave(const QString& key, std::function<void()> onGone = {});
  bool isLeaving(int index) const;
  // How much of the row is shown: 1 at rest, falling to 0 as it leaves.
  double presence(int index) const;

 Q_SIGNALS:
  void reset();
  void inserted(int first, int count);
  void removed(int first, int count);
  void rowChanged(int index);

 private:
  struct Leave;
  const Leave* leaveOf(int index) const;
  void startLeaving(const QString& key);
  void leaveFrame(const QString& key);
  // Ends the leaves whose keys are no longer among the rows.
  void dropMissingLeaves();
  void callBack(std::function<void()> onGone);

  std::vector<RowPtr> rows_;
  QHash<QString, std::shared_ptr<Leave>> leaving_;
  std::vector<std::function<void()>> due_;  // callbacks of the next turn
  TimerHandle dueTimer_;
};

}  // namespace qor::ui
