/*
 * Holds the rows of a list in order, signals each change, and lets a row fold away before its
 * owner removes it. leave() records the row's key, a timer starts the animation through
 * startLeaving(), and leaveFrame() follows it until the row is gone and queues the owner's
 * callback. The row itself stays in rows_ until the owner takes it out, and dropMissingLeaves()
 * then ends the record. Leaves are found by key, not index, so they follow a row when others are
 * inserted or removed around it.
 */
#include "lib/ui/list/list_model.h"

#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/leave_motion.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace qor::ui {

struct ListModel::Leave {
  explicit Leave(ListModel* model, const QString& key) : animation(model, [model, key] { model->leaveFrame(key); }) {}
  Animation animation;
  TimerHandle frameEnd;
  std::function<void()> onGone;
  bool started = false;
  bool gone = false;
};

ListModel::ListModel(QObject* parent) : QObject(parent) {}
ListModel::~ListModel() = default;

const ListRow* ListModel::row(int index) const {
  return index >= 0 && index < count() ? rows_[size_t(index)].get() : nullptr;
}

void ListModel::setRows(std::vector<RowPtr> rows) {
  rows_ = std::move(rows);
  // Done before the signal, so listeners already see the settled state. A leave whose key is also
  // in the new rows carries on.
  dropMissingLeaves();
  Q_EMIT reset();
}

void ListModel::append(RowPtr row) {
  insert(count(), std::move(row));
}

void ListModel::appendRows(std::vector<RowPtr> rows) {
  if (rows.empty()) return;
  const int first = count();
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  // Moving the elements out leaves the vector's size unchanged, so it still gives the number
  // added.
  Q_EMIT inserted(first, int(rows.size()));
}

void ListModel::insert(int index, RowPtr row) {
  // An index out of range is clamped rather than refused: -1 inserts at the front and one past the
  // end appends.
  index = std::clamp(index, 0, count());
  rows_.insert(rows_.begin() + index, std::move(row));
  Q_EMIT inserted(index, 1);
}

void ListModel::insertRows(int index, std::vector<RowPtr> rows) {
  if (rows.empty()) return;
  index = std::clamp(index, 0, count());
  const int n = int(rows.size());
  rows_.insert(rows_.begin() + index, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  Q_EMIT inserted(index, n);
}

void ListModel::remove(int index) {
  if (index < 0 || index >= count()) return;
  rows_.erase(rows_.begin() + index);
  dropMissingLeaves();
  Q_EMIT removed(index, 1);
}

void ListModel::replace(int index, RowPtr row) {
  if (index < 0 || index >= count()) return;
  rows_[size_t(index)] = std::move(row);
  // A new row with the same key goes on leaving; one with another key ends the old row's leave.
  dropMissingLeaves();
  Q_EMIT rowChanged(index);
}

void ListModel::notifyChanged(int index) {
  if (index >= 0 && index < count()) Q_EMIT rowChanged(index);
}

// --- Leaving rows

const ListModel::Leave* ListModel::leaveOf(int index) const {
  if (leaving_.isEmpty()) return nullptr;
  const ListRow* r = row(index);
  if (!r) return nullptr;
  const auto it = leaving_.constFind(r->key());
  return it == leaving_.constEnd() ? nullptr : it->get();
}

bool ListModel::isLeaving(int index) const {
  return leaveOf(index) != nullptr;
}

double ListModel::presence(int index) const {
  const Leave* l = leaveOf(index);
  if (!l) return 1.0;
  // Tested before isRunning(), because a finished animation no longer runs and the row would jump
  // back to 1.0. It stays at 0 until the owner removes it. While running, a progress of 0.25 gives
  // 0.75.
  if (l->gone) return 0.0;
  if (!l->animation.isRunning()) return 1.0;  // waiting for the end of the frame
  return std::clamp(1.0 - l->animation.progress(), 0.0, 1.0);
}

void ListModel::leave(const QString& key, std::function<void()> onGone) {
  // A second call for a key already leaving does nothing, and its callback is not kept.
  if (leaving_.contains(key)) return;
  const bool present =
      !key.isEmpty() && std::any_of(rows_.begin(), rows_.end(), [&](const RowPtr& r) { return r->key() == key; });
  if (!present) {
    // Nothing to fold: the owner hears at once that the row is gone.
    callBack(std::move(onGone));
    return;
  }
  auto l = std::make_shared<Leave>(this, key);
  l->onGone = std::move(onGone);
  // The leave starts at the end of the frame, so a row that a tap on
  // itself sent away is still drawn as it was for that frame.
  l->frameEnd = clock().singleShot(Micros(0), [this, key] { startLeaving(key); });
  leaving_.insert(key, std::move(l));
  // Lists drop their hover and selection from it now.
  for (int i = 0; i < count(); ++i)
    if (rows_[size_t(i)]->key() == key) Q_EMIT rowChanged(i);
}

void ListModel::startLeaving(const QString& key) {
  // The leave may have been dropped before the timer fired, in which case the lookup gives null.
  const std::shared_ptr<Leave> l = leaving_.value(key);
  if (!l || l->started) return;
  l->started = true;
  l->animation.start(kLeaveDuration, kLeaveCurve);  // ends at once with motion reduced
}

void ListModel::leaveFrame(const QString& key) {
  // The local shared pointer keeps the leave and its animation alive to the end of this call, even
  // if a rowChanged handler removes the row and so erases the entry.
  const std::shared_ptr<Leave> l = leaving_.value(key);
  if (!l || l->gone) return;
  if (!l->animation.isRunning()) {
    l->gone = true;
    // Taking the callback out leaves an empty one behind, so it cannot be queued twice.
    callBack(std::exchange(l->onGone, {}));
  }
  for (int i = 0; i < count(); ++i)
    if (rows_[size_t(i)]->key() == key) Q_EMIT rowChanged(i);
}

void ListModel::dropMissingLeaves() {
  if (leaving_.isEmpty()) return;
  QSet<QString> keys;
  for (const RowPtr& r : rows_) keys.insert(r->key());
  for (auto it = leaving_.begin(); it != leaving_.end();) {
    if (keys.contains(it.key())) {
      ++it;
      continue;
    }
    // A row removed in mid-animation still reports to its owner; one already gone has done so in
    // leaveFrame().
    if (!(*it)->gone) callBack(std::exchange((*it)->onGone, {}));
    it = leaving_.erase(it);
  }
}

void ListModel::callBack(std::function<void()> onGone) {
  if (!onGone) return;
  // Callbacks that fall due together share one timer: if three rows finish in the same frame, one
  // turn calls all three in the order they were queued.
  due_.push_back(std::move(onGone));
  if (dueTimer_.isActive()) return;
  // On a turn of its own: the owner may rebuild the rows from its callback.
  dueTimer_ = clock().singleShot(Micros(0), [this] {
    std::vector<std::function<void()>> due;
    // Swapped out first, so a callback that queues another does not change the vector being
    // walked.
    due.swap(due_);
    for (const std::function<void()>& f : due) f();
  });
}

}  // namespace qor::ui
