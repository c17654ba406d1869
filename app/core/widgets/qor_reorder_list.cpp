/*
 * Rebuilds a column of rows from scratch on each setRows call and carries keyboard focus across
 * the rebuild by object name, since the widgets themselves do not survive it. A press on an arrow
 * only calls onMove_ with the row's id and step; the order on screen changes when the owner
 * answers with another setRows. rows_ and ids_ are filled together, so the same index in both
 * means the same item.
 */
#include "app/core/widgets/qor_reorder_list.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/tap_target.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kArrowUp = 0xe5d8;
constexpr char16_t kArrowDown = 0xe5db;

// One row with a hairline under it, as list rows of a sheet have.
class ReorderRow : public QWidget {
 public:
  explicit ReorderRow(bool last) : last_(last) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (last_) return;
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), QorColors::borderSubtle());
  }

 private:
  bool last_;
};

}  // namespace

QorReorderList::QorReorderList(QString keyPrefix, Move onMove, QWidget* parent)
    : QWidget(parent), prefix_(std::move(keyPrefix)), onMove_(std::move(onMove)) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
}

void QorReorderList::setRows(std::vector<Row> rows) {
  // Read before the old rows are hidden, because hiding the focused control takes the focus from
  // it.
  QString focused;
  if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) focused = f->objectName();
  for (QWidget* row : rows_) {
    column_->removeWidget(row);
    row->hide();
    row->deleteLater();
  }
  rows_.clear();
  ids_.clear();
  const int n = int(rows.size());
  for (int i = 0; i < n; ++i) {
    Row& r = rows[size_t(i)];
    auto* row = new ReorderRow(i == n - 1);
    row->setObjectName(prefix_ + QStringLiteral("row-") + r.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, QorSpace::s2, 0, QorSpace::s2);
    line->setSpacing(QorSpace::s4);
    if (r.leading) {
      // Ignoring the width hint lets a long label shrink instead of widening the list.
      r.leading->setSizePolicy(QSizePolicy::Ignored, r.leading->sizePolicy().verticalPolicy());
      line->addWidget(r.leading, 1);
    } else {
      line->addStretch(1);
    }
    // A copy for the handlers: r refers into rows, which ends with this call, while the arrows
    // live on.
    const QString id = r.id;
    TapTarget::Action up, down;
    if (i > 0)
      up = [this, id] {
        if (onMove_) onMove_(id, -1);
      };
    if (i < n - 1)
      down = [this, id] {
        if (onMove_) onMove_(id, +1);
      };
    line->addWidget(TapTarget::icon(kArrowUp, std::move(up), QStringLiteral("Move up"), std::nullopt,
                                    prefix_ + QStringLiteral("up-") + id));
    line->addWidget(TapTarget::icon(kArrowDown, std::move(down), QStringLiteral("Move down"), std::nullopt,
                                    prefix_ + QStringLiteral("down-") + id));
    for (QWidget* w : r.trailing) line->addWidget(w);
    column_->addWidget(row);
    rows_.append(row);
    ids_.append(id);
  }
  if (focused.isEmpty()) return;
  QWidget* again = nullptr;
  // Searches the new rows only: the old ones are still children of this widget until deleted,
  // under the same names.
  for (QWidget* row : rows_)
    if ((again = row->findChild<QWidget*>(focused))) break;
  if (again && !again->isEnabled()) {
    // The arrow went dead at an end of the list: its twin keeps the focus.
    QString twin = focused;
    // With a, b, c, moving b up makes it first, so "up-b" is disabled and "down-b" is looked up
    // instead. In a one-row list both are disabled and neither gets the focus.
    const QString up = prefix_ + QStringLiteral("up-"), down = prefix_ + QStringLiteral("down-");
    if (twin.startsWith(up))
      twin = down + twin.mid(up.size());
    else if (twin.startsWith(down))
      twin = up + twin.mid(down.size());
    again = nullptr;
    for (QWidget* row : rows_)
      if ((again = row->findChild<QWidget*>(twin))) break;
  }
  if (again && again->isEnabled()) again->setFocus(Qt::OtherFocusReason);
}

}  // namespace qor
