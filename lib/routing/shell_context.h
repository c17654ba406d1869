#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace qor::routing {

class BranchContainer;
class Navigator;
class Router;
struct ShellRoute;

namespace detail {
struct PageEntry;
}

// A shell while it is open: its branches' navigators, the current branch,
// and the widgets that show them. Shell builders and branch containers get
// it; the shell's widget stays alive while the user navigates inside the
// shell. It ends when a navigation leaves the shell; its widget may outlive
// it by one event-loop turn, so keep it in a QPointer.
class ShellContext : public QObject {
  Q_OBJECT
 public:
  ~ShellContext() override;

  Router& router() const { return *router_; }
  const ShellRoute& route() const { return *route_; }

  int currentIndex() const { return current_; }
  int branchCount() const { return int(navigators_.size()); }

  // Shows branch `index`. With `initialLocation`, or when the branch was
  // never shown, it goes to the branch's initial location (a "go": the
  // branch's stack becomes that page). Otherwise the branch comes back as
  // it was left; the redirect still runs for its location first.
  void goBranch(int index, bool initialLocation = false);

  // The location of the branch's top page; its initial location before it was first shown.
  QString branchLocation(int index) const;
  QString branchInitialLocation(int index) const;
  bool isBranchKeptAlive(int index) const;
  // The branch's page stack (ask canPop() to know whether a page lies above its first one).
  Navigator* branchNavigator(int index) const;
  Navigator* currentNavigator() const { return branchNavigator(current_); }

  // The widget that shows the branches, made on the first call of each build
  // of the shell; the shell builder places it in its frame.
  QWidget* branchContainer();
  // The shell's widget while one is built.
  QWidget* shellWidget() const { return widget_; }

 Q_SIGNALS:
  void currentIndexChanged(int index);

 private:
  friend class Router;
  friend class Navigator;

  ShellContext(Router* router, const ShellRoute* route, int shellIndex);
  QWidget* buildWidget();
  void setCurrentIndex(int index);
  // The entry on top of the current branch; null when the branch is empty.
  detail::PageEntry* currentEntry() const;

  Router* router_;
  const ShellRoute* route_;
  int shellIndex_;
  int current_ = 0;
  std::vector<Navigator*> navigators_;
  QPointer<BranchContainer> container_;
  QPointer<QWidget> widget_;
};

}  // namespace qor::routing
