#pragma once

#include "lib/base/notifier.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

struct QorMomentSpec;

// The groups of moments a user can keep from popping up.
enum class PopUpKind { offers, lineup, raceStart, results, teamMessages };

QList<PopUpKind> allPopUpKinds();
// The stored name: "offers", "lineup", "raceStart", "results", "teamMessages".
QString popUpKindName(PopUpKind kind);
// The kind of a spec key ("podium" -> results); none: always allowed.
std::optional<PopUpKind> popUpKindOfSpec(const QString& key);

// The pop-up kinds the user switched off, per user ("popups_off:<user>", a
// list of kind names). While the switches of another user (or nobody) are
// loaded every kind is allowed, so a sign-in never borrows the last user's.
class PopUpPrefs {
 public:
  using KindSet = QList<PopUpKind>;  // in PopUpKind order, each kind once

  static PopUpPrefs& instance();

  bool allows(PopUpKind kind) const;
  bool allowsSpec(const QorMomentSpec& spec) const;

  // Reads the current user's switches; never fails.
  QCoro::Task<> load();
  // Switches a kind on or off for the current user and stores the set.
  QCoro::Task<> set(PopUpKind kind, bool on);

  ValueNotifier<KindSet>& off() { return off_; }
  const std::optional<QString>& loadedFor() const { return loadedFor_; }

  // Tests: forgets everything.
  void resetForTesting();

 private:
  void loadNow();

  ValueNotifier<KindSet> off_;
  std::optional<QString> loadedFor_;
};

}  // namespace qor
