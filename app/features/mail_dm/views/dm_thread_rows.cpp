#include "app/features/mail_dm/views/dm_thread_rows.h"

#include "app/features/mail_dm/views/dm_thread_images.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QScrollBar>

#include <memory>
#include <vector>

namespace qor {

DmThreadRows::DmThreadRows(ui::ListModel* model, ui::PaintedList* list) : model_(model), list_(list) {}

int DmThreadRows::rowOf(const QString& messageId) const {
  for (int i = int(held_.size()) - 1; i >= 0; --i)
    if (held_[i].id == messageId) return i;
  return -1;
}

void DmThreadRows::sync(const QList<DmMessage>& now, const Look& look) {
  QList<DmBubbleRow::Standing> standing;
  standing.reserve(now.size());
  for (const DmMessage& m : now) standing.append(look.standing(m.id));
  auto rowFor = [&](int i) {
    return std::make_unique<DmBubbleRow>(now[i], look.mine(now[i]), standing[i], look.myRiderId, look.images);
  };
  const int held = int(held_.size());
  const int count = int(now.size());
  // Whether the held rows still lead the list, in order (new ones only appended).
  bool leads = held > 0 && count >= held;
  for (int i = 0; leads && i < held; ++i) leads = now[i].id == held_[i].id;
  if (leads) {
    for (int i = 0; i < held; ++i)
      if (standing[i] != standing_[i] || !(now[i] == held_[i])) model_->replace(i, rowFor(i));
    std::vector<ui::ListModel::RowPtr> tail;
    for (int i = held; i < count; ++i) tail.push_back(rowFor(i));
    model_->appendRows(std::move(tail));
  } else {
    QScrollBar* bar = list_->verticalScrollBar();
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
  held_ = now;
  standing_ = std::move(standing);
}

}  // namespace qor
