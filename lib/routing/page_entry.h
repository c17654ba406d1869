#pragma once

// The router's record of one page in a navigator. Internal to lib/routing.

#include "lib/base/async.h"
#include "lib/routing/route.h"
#include "lib/routing/route_state.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace qor::routing {

struct CompiledRoute;
class ShellContext;

namespace detail {

struct PageEntry {
  PageEntry() = default;
  PageEntry(const PageEntry&) = delete;
  PageEntry& operator=(const PageEntry&) = delete;
  ~PageEntry();

  quint64 id = 0;
  RouteState state;
  // The matched route; null for a page that names a location without a route.
  const CompiledRoute* compiled = nullptr;
  PageKind kind = PageKind::transition;
  // For the entry of a shell: the shell, deleted (later) with the entry.
  QPointer<ShellContext> shell;
  // Text of a page that shows a location without a route.
  QString missingText;
  bool buildFailed = false;
  // Completed when the page leaves its navigator: with the pop result, or empty.
  Completer<QVariant> result;
  bool guardRunning = false;
  // The widget, once a view has built it.
  QPointer<QWidget> widget;
};

}  // namespace detail
}  // namespace qor::routing
