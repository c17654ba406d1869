#include "lib/ui/list/list_model.h"

#include <algorithm>

namespace qor::ui {

ListModel::ListModel(QObject* parent) : QObject(parent) {}
ListModel::~ListModel() = default;

const ListRow* ListModel::row(int index) const {
  return index >= 0 && index < count() ? rows_[size_t(index)].get() : nullptr;
}

void ListModel::setRows(std::vector<RowPtr> rows) {
  rows_ = std::move(rows);
  Q_EMIT reset();
}

void ListModel::append(RowPtr row) {
  insert(count(), std::move(row));
}

void ListModel::insert(int index, RowPtr row) {
  index = std::clamp(index, 0, count());
  rows_.insert(rows_.begin() + index, std::move(row));
  Q_EMIT inserted(index, 1);
}

void ListModel::remove(int index) {
  if (index < 0 || index >= count()) return;
  rows_.erase(rows_.begin() + index);
  Q_EMIT removed(index, 1);
}

void ListModel::replace(int index, RowPtr row) {
  if (index < 0 || index >= count()) return;
  rows_[size_t(index)] = std::move(row);
  Q_EMIT rowChanged(index);
}

void ListModel::notifyChanged(int index) {
  if (index >= 0 && index < count()) Q_EMIT rowChanged(index);
}

}  // namespace qor::ui
