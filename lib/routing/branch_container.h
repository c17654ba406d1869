#pragma once

#include <QPointer>
#include <QWidget>

namespace qor::routing {

class NavigatorView;
class ShellContext;

// Shows a shell's branches. The router calls showBranch() once when the
// container is made and again whenever the shell's current branch changes.
// Subclasses decide which branches keep their page widgets while hidden;
// a hidden branch that keeps its widgets should have its ticker mode off.
class BranchContainer : public QWidget {
  Q_OBJECT
 public:
  explicit BranchContainer(ShellContext& shell, QWidget* parent = nullptr);
  ~BranchContainer() override;

  ShellContext* shell() const { return shell_; }
  virtual void showBranch(int index) = 0;

 protected:
  // A view of branch `index`'s pages, as a child of this container. Only one
  // view of a branch should exist at a time; detach and delete it to let the
  // branch's page widgets go (the pages themselves stay in the branch).
  NavigatorView* createBranchView(int index);

 private:
  QPointer<ShellContext> shell_;
};

}  // namespace qor::routing
