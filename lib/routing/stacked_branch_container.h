#pragma once

#include "lib/routing/branch_container.h"

#include <QPointer>

#include <vector>

namespace qor::routing {

// The default branch container: every branch marked "keep alive" keeps its
// page widgets once it has been shown (hidden, ticker mode off, while another
// branch is current); a branch that is not kept alive loses its page widgets
// when it is left and builds them anew from its remembered pages on return.
// No branch is built before it is first shown.
class StackedBranchContainer : public BranchContainer {
  Q_OBJECT
 public:
  explicit StackedBranchContainer(ShellContext& shell, QWidget* parent = nullptr);
  ~StackedBranchContainer() override;

  void showBranch(int index) override;
  // The view of a branch; null while the branch has no widgets.
  NavigatorView* branchView(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<QPointer<NavigatorView>> views_;
  int current_ = -1;
};

}  // namespace qor::routing
