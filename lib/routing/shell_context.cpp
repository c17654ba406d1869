/*
 * Keeps the state of one open shell: a navigator per branch, the index of the current branch and
 * guarded pointers to the widgets of the latest build. A branch switch goes to the router, while
 * the index itself moves through the private setCurrentIndex(). buildWidget() runs the route's
 * builder, which calls back into branchContainer(), and afterwards checks where that container
 * ended up.
 */
#include "lib/routing/shell_context.h"

#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/routing/navigator.h"
#include "lib/routing/page_entry.h"
#include "lib/routing/router.h"
#include "lib/routing/shell_route.h"
#include "lib/routing/stacked_branch_container.h"

namespace qor::routing {

ShellContext::ShellContext(Router* router, const ShellRoute* route, int shellIndex)
    : QObject(router), router_(router), route_(route), shellIndex_(shellIndex) {
  // One navigator per branch in the route's order, so an index checked against branchCount() fits
  // both navigators_ and route_->branches.
  navigators_.reserve(route->branches.size());
  for (size_t i = 0; i < route->branches.size(); ++i) navigators_.push_back(new Navigator(this));
}

ShellContext::~ShellContext() = default;

void ShellContext::goBranch(int index, bool initialLocation) {
  router_->switchBranch(this, index, initialLocation);
}

QString ShellContext::branchLocation(int index) const {
  // An index out of range gives a null navigator here and so an empty location.
  const Navigator* nav = branchNavigator(index);
  if (!nav) return {};
  return nav->depth() > 0 ? nav->location() : branchInitialLocation(index);
}

QString ShellContext::branchInitialLocation(int index) const {
  if (index < 0 || index >= branchCount()) return {};
  return route_->branches[size_t(index)].initialLocation;
}

bool ShellContext::isBranchKeptAlive(int index) const {
  if (index < 0 || index >= branchCount()) return false;
  return route_->branches[size_t(index)].keepAlive;
}

Navigator* ShellContext::branchNavigator(int index) const {
  if (index < 0 || index >= branchCount()) return nullptr;
  return navigators_[size_t(index)];
}

QWidget* ShellContext::branchContainer() {
  // The QPointer also turns null when the container's widget is destroyed, so the next call makes
  // a new one.
  if (!container_) {
    BranchContainer* made = nullptr;
    if (route_->container) {
      try {
        made = route_->container(*this);
      } catch (...) {
        // A factory that throws ends like one that returns null: the stacked container takes over.
        qor::log("Router", QStringLiteral("branch container failed: ") + errorText(std::current_exception()));
      }
    }
    container_ = made ? made : new StackedBranchContainer(*this);
    container_->showBranch(current_);
  }
  return container_;
}

QWidget* ShellContext::buildWidget() {
  // A new build gets a new container; the old one leaves with the old widget.
  container_ = nullptr;
  QWidget* w = nullptr;
  if (route_->builder) {
    try {
      w = route_->builder(*this);
    } catch (...) {
      // If the builder made a container before it threw and that container still lives,
      // branchContainer() below returns the same one.
      qor::log("Router", QStringLiteral("shell builder failed: ") + errorText(std::current_exception()));
      w = nullptr;
    }
  }
  if (!w) {
    w = branchContainer();
  } else if (!container_) {
    qor::log("Router", "shell builder placed no branch container; the shell shows no pages");
  } else if (container_ != w && !w->isAncestorOf(container_)) {
    // isAncestorOf() is false for the widget itself, so a builder that returns the bare container
    // needs the separate comparison.
    qor::log("Router", "shell builder did not place the branch container; the shell shows no pages");
    container_->hide();
    container_->setParent(w);  // owned by the shell's widget all the same
  }
  widget_ = w;
  return w;
}

void ShellContext::setCurrentIndex(int index) {
  if (index == current_) return;
  // Stored before the signal, so listeners that read currentIndex() see the new branch.
  current_ = index;
  Q_EMIT currentIndexChanged(index);
}

detail::PageEntry* ShellContext::currentEntry() const {
  const Navigator* nav = currentNavigator();
  return nav && !nav->entries_.empty() ? nav->entries_.back().get() : nullptr;
}

}  // namespace qor::routing
