#include "app/features/mail_dm/views/dm_thread_rows.h"

#include "app/features/mail_dm/views/dm_thread_images.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QScrollBar>

#include <memory>
#include <vector>

namespace qor {

namespace {

// Whether a row still shows the message: the thread's list holds copies of
// what the rows hold, so an unchanged message shares every text and list
// with its row and is told apart by pointers, not by comparing characters.
bool sameMessage(const DmMessage& a, const DmMessage& b) {
  const bool shared = a.id.isSharedWith(b.id) && a.body.isSharedWith(b.body) && a.reactions.isSharedWith(b.reactions) &&
                      a.attachments.isSharedWith(b.attachments) && a.sender.id.isSharedWith(b.sender.id) &&
                      a.sender.displayName.isSharedWith(b.sender.displayName) && a.pending == b.pending &&
                      a.editedAt.has_value() == b.editedAt.has_value() && (!a.editedAt || *a.editedAt == *b.editedAt);
  return shared || a == b;
}

}  // namespace

DmThreadRows::DmThreadRows(ui::ListModel* model, ui::PaintedList* list) : model_(model), list_(list) {}

int DmThreadRows::count() const {
  return model_->count();
}

const DmMessage& DmThreadRows::messageAt(int row) const {
  return static_cast<const DmBubbleRow*>(model_->row(row))->message();
}

int DmThreadRows::rowOf(const QString& messageId) const {
  for (int i = count() - 1; i >= 0; --i)
    if (messageAt(i).id == messageId) return i;
  return -1;
}

void DmThreadRows::sync(const QList<DmMessage>& now, const Look& look) {
  QList<DmBubbleRow::Standing> standing;
  standing.reserve(now.size());
  for (const DmMessage& m : now) standing.append(look.standing(m.id));
  auto rowFor = [&](int i) {
    return std::make_unique<DmBubbleRow>(now[i], look.mine(now[i]), standing[i], look.myRiderId, look.images);
  };
  const int held = count();
  const int count = int(now.size());
  // Where the held rows stand as one run in the new list: still leading it
  // (new ones appended) or ending it (older ones above).
  const auto runAt = [&](int offset) {
    if (held == 0 || count < held || offset < 0) return false;
    for (int i = 0; i < held; ++i)
      if (now[offset + i].id != messageAt(i).id) return false;
    return true;
  };
  const auto replaceChanged = [&](int offset) {
    for (int i = 0; i < held; ++i) {
      const auto* row = static_cast<const DmBubbleRow*>(model_->row(offset + i));
      if (standing[offset + i] != row->standing() || look.mine(now[offset + i]) != row->mine() ||
          !sameMessage(now[offset + i], row->message()))
        model_->replace(offset + i, rowFor(offset + i));
    }
  };
  QScrollBar* bar = list_->verticalScrollBar();
  if (runAt(0)) {
    replaceChanged(0);
    std::vector<ui::ListModel::RowPtr> tail;
    for (int i = held; i < count; ++i) tail.push_back(rowFor(i));
    model_->appendRows(std::move(tail));
  } else if (runAt(count - held)) {
    // The rows in view keep their measured heights; the view keeps its
    // distance from the bottom, so they stay where the reader sees them.
    const int fromBottom = bar->maximum() - bar->value();
    const int added = count - held;
    std::vector<ui::ListModel::RowPtr> head;
    for (int i = 0; i < added; ++i) head.push_back(rowFor(i));
    model_->insertRows(0, std::move(head));
    replaceChanged(added);
    moving_ = true;
    bar->setValue(bar->maximum() - fromBottom);
    moving_ = false;
  } else {
    const int fromBottom = bar->maximum() - bar->value();
    std::vector<ui::ListModel::RowPtr> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) rows.push_back(rowFor(i));
    model_->setRows(std::move(rows));
    if (held > 0) {
      moving_ = true;
      bar->setValue(bar->maximum() - fromBottom);
      moving_ = false;
    }
  }
}

}  // namespace qor
