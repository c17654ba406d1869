#pragma once

#include "lib/routing/page_transition.h"
#include "lib/routing/route_state.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace qor::routing {

namespace detail {
struct PageEntry;
}

// One page stack: the window's own, or a shell branch's. The router changes
// it; views show it. In the window's navigator a shell counts as one page,
// and the location through it is that of the shell's current branch.
class Navigator : public QObject {
  Q_OBJECT
 public:
  ~Navigator() override;

  int depth() const { return int(entries_.size()); }
  // True when a page lies above the first one.
  bool canPop() const { return depth() > 1; }
  // The location of the page on top; empty when the stack is empty.
  QString location() const;
  std::optional<RouteState> topState() const;
  // Every page's state, the first page first.
  QList<RouteState> states() const;

 Q_SIGNALS:
  // The stack changed; `direction` is backward when pages were removed from the top.
  void changed(qor::routing::TransitionDirection direction);

 private:
  friend class Router;
  friend class NavigatorView;
  friend class ShellContext;

  explicit Navigator(QObject* parent);
  static const RouteState& shownState(const detail::PageEntry& entry);
  void notify(TransitionDirection direction) { Q_EMIT changed(direction); }

  std::vector<std::shared_ptr<detail::PageEntry>> entries_;
};

}  // namespace qor::routing
