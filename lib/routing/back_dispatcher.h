#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace qor::routing {

// Hands the user's Back (Escape, Alt+Left, the mouse's back button) to the
// handlers that want it before the router pops a page: an open drawer, a
// sheet, the shell's own rule. Handlers are asked from the highest priority
// down, the most recently added first among equal priorities, until one
// accepts by returning true. A handler is removed when its context object is
// destroyed.
class BackDispatcher : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<bool()>;

  explicit BackDispatcher(QObject* parent = nullptr);
  ~BackDispatcher() override;

  // Returns an id for removeHandler.
  int addHandler(QObject* context, int priority, Handler handler);
  void removeHandler(int id);
  int handlerCount() const;

  // True when a handler accepted.
  bool dispatch();

 private:
  struct Entry {
    int id = 0;
    int priority = 0;
    quint64 sequence = 0;
    QPointer<QObject> context;
    Handler handler;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
  quint64 nextSequence_ = 0;
};

}  // namespace qor::routing
