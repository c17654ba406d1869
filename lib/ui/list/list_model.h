#pragma once

#include "lib/ui/list/list_row.h"

#include <QObject>

#include <memory>
#include <vector>

namespace qor::ui {

// The rows of a painted list. The model owns its rows; the list reads them
// and follows the model's signals (a burst of edits is cheap: the list only
// re-measures what it shows).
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
  void insert(int index, RowPtr row);
  void remove(int index);
  // Replaces one row; the list measures it again.
  void replace(int index, RowPtr row);
  // The row changed what it shows (and perhaps its height).
  void notifyChanged(int index);

 Q_SIGNALS:
  void reset();
  void inserted(int first, int count);
  void removed(int first, int count);
  void rowChanged(int index);

 private:
  std::vector<RowPtr> rows_;
};

}  // namespace qor::ui
