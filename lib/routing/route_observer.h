#pragma once

namespace qor::routing {

struct RouteState;

// Watches the router's navigations. Exactly one call per navigation that
// changes what is shown, made after the change:
// - push: didPush with the new page and the page that was shown before;
// - pop: didPop with the page that went and the page now shown;
// - go (and a refresh that redirected): didReplace with the page now shown
//   and the one shown before, also when the same page was kept and only got
//   a new query; when the shell stays shown and the go only moved it to
//   another branch, didChangeBranch instead;
// - a branch switch through the shell: didChangeBranch.
// The previous page is null when nothing was shown before.
class RouteObserver {
 public:
  virtual ~RouteObserver();
  virtual void didPush(const RouteState& route, const RouteState* previousRoute);
  virtual void didPop(const RouteState& route, const RouteState* previousRoute);
  virtual void didReplace(const RouteState& newRoute, const RouteState* oldRoute);
  virtual void didChangeBranch(const RouteState& route, int fromBranch, int toBranch);
};

}  // namespace qor::routing
