/*
 * Keeps a list of back handlers and offers each dispatch() to them in order until one accepts.
 * Each handler is tied to a context object, whose destruction removes it.
 */
#include "lib/routing/back_dispatcher.h"

#include "lib/base/error.h"
#include "lib/base/log.h"

#include <algorithm>

namespace qor::routing {

BackDispatcher::BackDispatcher(QObject* parent) : QObject(parent) {}
BackDispatcher::~BackDispatcher() = default;

int BackDispatcher::addHandler(QObject* context, int priority, Handler handler) {
  // Ids start at 1, so 0 can stand for a refused registration.
  if (!context || !handler) return 0;
  const int id = nextId_++;
  entries_.push_back({id, priority, nextSequence_++, context, std::move(handler)});
  connect(context, &QObject::destroyed, this, [this, id] { removeHandler(id); });
  return id;
}

void BackDispatcher::removeHandler(int id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

int BackDispatcher::handlerCount() const {
  return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.context.isNull(); }));
}

bool BackDispatcher::dispatch() {
  // A handler may add or remove handlers: walk a copy, and skip ones removed meanwhile.
  std::vector<Entry> order = entries_;
  std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    // Entries given as priority/sequence 10/0, 0/1 and 10/2 are asked in the order 10/2, 10/0,
    // 0/1.
    return a.priority != b.priority ? a.priority > b.priority : a.sequence > b.sequence;
  });
  for (const Entry& e : order) {
    const bool stillThere = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
    if (!stillThere || e.context.isNull()) continue;
    try {
      // A handler that throws counts as one that declined: the error is logged and the next
      // handler is asked.
      if (e.handler()) return true;
    } catch (...) {
      qor::log("Router", QStringLiteral("back handler failed: ") + errorText(std::current_exception()));
    }
  }
  return false;
}

}  // namespace qor::routing
