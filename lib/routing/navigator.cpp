/*
 * Answers questions about a page stack whose top is the last entry. Pages are read through
 * shownState(), so an entry that holds a shell reports the page its current branch shows.
 */
#include "lib/routing/navigator.h"

#include "lib/routing/page_entry.h"
#include "lib/routing/shell_context.h"

namespace qor::routing {

Navigator::Navigator(QObject* parent) : QObject(parent) {}
Navigator::~Navigator() = default;

const RouteState& Navigator::shownState(const detail::PageEntry& e) {
  if (e.shell) {
    // A shell without a current entry falls back to its own state. The reference points into an
    // entry, so callers copy from it at once.
    if (const detail::PageEntry* inner = e.shell->currentEntry()) return inner->state;
  }
  return e.state;
}

QString Navigator::location() const {
  return entries_.empty() ? QString() : shownState(*entries_.back()).location;
}

std::optional<RouteState> Navigator::topState() const {
  if (entries_.empty()) return std::nullopt;
  return shownState(*entries_.back());
}

QList<RouteState> Navigator::states() const {
  QList<RouteState> list;
  list.reserve(qsizetype(entries_.size()));
  for (const auto& e : entries_) list.append(shownState(*e));
  return list;
}

}  // namespace qor::routing
