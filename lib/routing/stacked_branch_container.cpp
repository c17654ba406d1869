/*
 * Stacks one navigator view per branch, all filling the same rectangle, with the current one
 * raised on top. showBranch() makes a view on demand and then hides or drops the others, depending
 * on the branch's keep-alive flag. Size hints follow the current view.
 */
#include "lib/routing/stacked_branch_container.h"

#include "lib/routing/navigator_view.h"
#include "lib/routing/shell_context.h"
#include "lib/routing/ticker_mode.h"

namespace qor::routing {

StackedBranchContainer::StackedBranchContainer(ShellContext& shell, QWidget* parent) : BranchContainer(shell, parent) {
  views_.resize(size_t(shell.branchCount()));
}

StackedBranchContainer::~StackedBranchContainer() = default;

void StackedBranchContainer::showBranch(int index) {
  ShellContext* s = shell();
  // A refused call leaves current_ and the views as they were.
  if (!s || index < 0 || index >= int(views_.size())) return;
  current_ = index;
  QPointer<NavigatorView>& view = views_[size_t(index)];
  // Null on the first visit, and again after a branch that is not kept alive was left.
  if (!view) {
    view = createBranchView(index);
    if (!view) return;
    view->setGeometry(rect());
  }
  TickerMode::setEnabled(view, true);
  view->show();
  view->raise();
  for (int i = 0; i < int(views_.size()); ++i) {
    QPointer<NavigatorView>& other = views_[size_t(i)];
    if (i == index || !other) continue;
    if (s->isBranchKeptAlive(i)) {
      other->hide();
      TickerMode::setEnabled(other, false);
    } else {
      // The branch's pages stay in its navigator; only their widgets go.
      other->detach();
      other->hide();
      other->deleteLater();
      // Cleared now because deleteLater() leaves the pointer set until the event loop runs; a
      // quick return to the branch must build a new view, not find the detached one.
      other = nullptr;
    }
  }
  updateGeometry();
}

NavigatorView* StackedBranchContainer::branchView(int index) const {
  if (index < 0 || index >= int(views_.size())) return nullptr;
  return views_[size_t(index)];
}

QSize StackedBranchContainer::sizeHint() const {
  if (NavigatorView* v = branchView(current_)) return v->sizeHint();
  return QWidget::sizeHint();
}

QSize StackedBranchContainer::minimumSizeHint() const {
  if (NavigatorView* v = branchView(current_)) return v->minimumSizeHint();
  return QWidget::minimumSizeHint();
}

void StackedBranchContainer::resizeEvent(QResizeEvent* event) {
  BranchContainer::resizeEvent(event);
  // Hidden views are resized too, since showBranch() sets the geometry only of a view it has just
  // made.
  for (const auto& v : views_)
    if (v) v->setGeometry(rect());
}

}  // namespace qor::routing
