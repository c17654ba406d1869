#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QWidget;

namespace qor {

// Work that must settle before the program starts itself again: writes in
// flight, draft saves, mails in their undo window, the deck hub's discovery
// file. Each owner registers how to settle; a settle answers false when its
// work cannot finish now.
class RestartSettlers {
 public:
  using Settle = std::function<QCoro::Task<bool>()>;
  static RestartSettlers& instance();

  // Returns an id for remove().
  int add(QString what, Settle settle);
  void remove(int id);
  void clearForTesting() { entries_.clear(); }

  // Runs every settle (10 s each at most); the names of those that did not settle.
  QCoro::Task<QStringList> settleAll();

 private:
  struct Entry {
    int id;
    QString what;
    Settle settle;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

enum class RestartOutcome {
  started,    // the new process runs; this one is ending
  failed,     // the new process could not be started
  postponed,  // the user chose to wait for unsettled work
};

// How the restart starts the new process and ends this one (tests replace both).
struct RestartPlatform {
  // Starts the running executable again, detached, without arguments, in
  // its folder; false when it could not start.
  std::function<bool()> launch;
  // Ends this process (an exit that cannot be cancelled, then exit code 0).
  std::function<void()> quit;
  // Asks whether to restart although `unsettled` could not finish.
  std::function<QCoro::Task<bool>(QWidget* context, QStringList unsettled)> askRestartAnyway;
};
RestartPlatform& restartPlatform();
void resetRestartPlatformForTesting();

// Settles the work in flight (or asks), then starts the new process and leaves.
QCoro::Task<RestartOutcome> restartApp(QWidget* context);

// The environment variable that tells the new process which process it
// replaces: on Linux it waits until that one's instance socket has closed.
inline constexpr char kRestartedFromEnv[] = "QOR_RESTARTED_FROM_PID";

}  // namespace qor
