/*
 * Connects a shell's branch changes to showBranch() and makes the views for single branches. The
 * constructor must not call showBranch() itself, because the subclass that implements it does not
 * exist yet at that point.
 */
#include "lib/routing/branch_container.h"

#include "lib/routing/navigator_view.h"
#include "lib/routing/shell_context.h"

namespace qor::routing {

BranchContainer::BranchContainer(ShellContext& shell, QWidget* parent) : QWidget(parent), shell_(&shell) {
  setObjectName(QStringLiteral("router-branch-container"));
  connect(&shell, &ShellContext::currentIndexChanged, this, [this](int index) { showBranch(index); });
}

BranchContainer::~BranchContainer() = default;

NavigatorView* BranchContainer::createBranchView(int index) {
  if (!shell_ || !shell_->branchNavigator(index)) return nullptr;
  return new NavigatorView(&shell_->router(), shell_->branchNavigator(index), this);
}

}  // namespace qor::routing
