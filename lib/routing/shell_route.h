#pragma once

#include "lib/routing/route.h"

#include <QString>

#include <functional>
#include <variant>
#include <vector>

class QWidget;

namespace qor::routing {

class BranchContainer;
class ShellContext;

// One branch of a shell: its routes, the location it opens at and whether its
// pages stay alive (hidden, ticker mode off) while another branch is shown.
// A branch that is not kept alive loses its page widgets when it is left; its
// page stack is remembered and rebuilt when the user returns.
struct ShellBranch {
  std::vector<Route> routes;
  QString initialLocation;
  bool keepAlive = true;
};

// Builds the shell's frame around the branch container: the builder must
// place `shell.branchContainer()` in the widget it returns. Without a builder
// the container itself is the shell's widget.
using ShellBuilder = std::function<QWidget*(ShellContext& shell)>;

// Makes the widget that shows the shell's branches; the default is a
// StackedBranchContainer.
using BranchContainerFactory = std::function<BranchContainer*(ShellContext& shell)>;

// A frame that stays alive around the routes of its branches, each branch
// with a navigator (page stack) of its own.
struct ShellRoute {
  std::vector<ShellBranch> branches;
  ShellBuilder builder;
  BranchContainerFactory container;
  // How the shell itself enters the window (entering it from a page outside the shell).
  PageKind kind = PageKind::transition;
};

// An entry of the router's route table: a route shown in the window's own
// navigator, or a shell holding routes of its own.
using RouteEntry = std::variant<Route, ShellRoute>;

}  // namespace qor::routing
