#pragma once

#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace qor {

// The unread total the shell's mail entries show: unread mails plus unread
// direct messages, 0 while detached. The mail feature installs the source
// that follows its service (`setSource`); the shell attaches the badge when
// a user signs in and detaches it on sign-out. Without a source the count
// stays 0.
class ShellMailBadge {
 public:
  static constexpr Micros kJustArrived = std::chrono::seconds(2);

  struct Source {
    std::function<void()> attach;  // follow the signed-in user's mail; same user again: nothing
    std::function<void()> detach;  // stop following and clear the mail cache
  };

  static ShellMailBadge& instance();

  void setSource(Source source);
  void attach();
  // Stops following mail and sets the count back to 0.
  void detach();

  ValueNotifier<int>& unreadTotal() { return total_; }
  // The source reports a new total. A total that grows, except the first one
  // after attaching, counts as a mail that just arrived.
  void setUnreadTotal(int total);
  // True for 2 s after the total last grew.
  bool justArrived() const;

 private:
  Source source_;
  ValueNotifier<int> total_{0};
  bool counted_ = false;
  std::optional<Micros> grewAt_;
};

// What the shell starts in features that core cannot name: each hook is
// empty until its feature installs it, and an empty hook does nothing (the
// checks then finish at once). Main thread only.
struct ShellHooks {
  // The realtime notifications and the data-export jobs of the signed-in rider.
  std::function<void()> attachNotifications;
  std::function<void()> detachNotifications;
  std::function<void()> attachDataExport;
  std::function<void()> detachDataExport;
  // After the shell's first frame: the update check (awaited; an error skips
  // the prompts), then the what's-new and the consent prompts.
  std::function<QCoro::Task<>(QWidget* context)> updateCheck;
  std::function<QCoro::Task<>(QWidget* context)> whatsNewCheck;
  std::function<QCoro::Task<>(QWidget* context)> consentCheck;
  // The global search seam: opens "Search riders, teams and races". Until the
  // feature that builds the search installs it, the shell shows no way into
  // a search at all (globalSearchInstalled): no sidebar field or button, no
  // rail item, no row in the More sheet, no Ctrl+K or "/" and no help row.
  std::function<void(QWidget* context)> globalSearch;
  // Starts keeping the several-squads flag (teamRunsSeveralSquads) on the
  // team of the team context; the team stats install it, since they own the
  // flag's memory. Asked once per shell start; binding twice does nothing.
  std::function<void()> bindSeveralSquads;

  static ShellHooks& instance();
};

// Keeps the several-squads flag (teamRunsSeveralSquads) on the team of the
// team context through the team stats' hook (ShellHooks::bindSeveralSquads);
// without it the flag stays false.
void bindSeveralSquadsToTeamContext();

// Whether a feature installed the global search (ShellHooks::globalSearch).
bool globalSearchInstalled();
// Opens the global search through its hook; false when none is installed.
bool openGlobalSearch(QWidget* context);

}  // namespace qor
