/*
 * Keeps the current user's switched-off pop-up kinds in memory and in the preferences. A moment's
 * spec key is mapped to a kind, and that kind is looked up in the set. The set counts only while
 * the user it was loaded for is still the current one, so load() has to run after a change of user
 * before stored switches take effect again.
 */
#include "app/core/moments/pop_up_prefs.h"

#include "app/core/moments/moment_user.h"
#include "app/core/moments/qor_moment_spec.h"
#include "lib/base/prefs.h"

#include <QStringList>

namespace qor {

namespace {

const QString& offKey() {
  static const QString key = QStringLiteral("popups_off");
  return key;
}

}  // namespace

QList<PopUpKind> allPopUpKinds() {
  return {PopUpKind::offers, PopUpKind::lineup, PopUpKind::raceStart, PopUpKind::results, PopUpKind::teamMessages};
}

// These names are what the stored lists contain; changing one would make switches saved under the
// old name be ignored on load.
QString popUpKindName(PopUpKind kind) {
  switch (kind) {
    case PopUpKind::offers:
      return QStringLiteral("offers");
    case PopUpKind::lineup:
      return QStringLiteral("lineup");
    case PopUpKind::raceStart:
      return QStringLiteral("raceStart");
    case PopUpKind::results:
      return QStringLiteral("results");
    case PopUpKind::teamMessages:
      return QStringLiteral("teamMessages");
  }
  return {};
}

std::optional<PopUpKind> popUpKindOfSpec(const QString& key) {
  static const QList<std::pair<QStringList, PopUpKind>> table{
      {{QStringLiteral("offer_received"), QStringLiteral("counter_received"), QStringLiteral("renewal_offered")},
       PopUpKind::offers},
      {{QStringLiteral("lineup_published"), QStringLiteral("youre_starting"), QStringLiteral("youre_reserve"),
        QStringLiteral("not_in_lineup"), QStringLiteral("zrl_ask")},
       PopUpKind::lineup},
      {{QStringLiteral("start_lights"), QStringLiteral("race_live")}, PopUpKind::raceStart},
      {{QStringLiteral("result_your_place"), QStringLiteral("result_team"), QStringLiteral("podium"),
        QStringLiteral("standings_moved")},
       PopUpKind::results},
      {{QStringLiteral("mail_arrives")}, PopUpKind::teamMessages},
  };
  for (const auto& [keys, kind] : table)
    if (keys.contains(key)) return kind;
  return std::nullopt;
}

PopUpPrefs& PopUpPrefs::instance() {
  static PopUpPrefs prefs;
  return prefs;
}

bool PopUpPrefs::allows(PopUpKind kind) const {
  // Before the first load loadedFor_ is empty, which differs from any user, so everything is
  // allowed then as well.
  if (loadedFor_ != momentUser()) return true;
  return !off_.value().contains(kind);
}

bool PopUpPrefs::allowsSpec(const QorMomentSpec& spec) const {
  const auto kind = popUpKindOfSpec(spec.key);
  return !kind || allows(*kind);
}

void PopUpPrefs::loadNow() {
  const QString user = momentUser();
  KindSet set;
  // No stored list leaves the set empty, so every kind is allowed; names that match no kind are
  // skipped.
  if (auto names = prefs().getStringList(offKey() + QStringLiteral(":") + user)) {
    for (PopUpKind kind : allPopUpKinds())
      if (names->contains(popUpKindName(kind))) set.append(kind);
  }
  off_.setValue(set);
  loadedFor_ = user;
}

QCoro::Task<> PopUpPrefs::load() {
  loadNow();
  co_return;
}

QCoro::Task<> PopUpPrefs::set(PopUpKind kind, bool on) {
  // Without this reload the previous user's switches would be carried into the list saved for the
  // new one.
  if (loadedFor_ != momentUser()) loadNow();
  KindSet next;
  for (PopUpKind k : allPopUpKinds()) {
    // Rebuilding from the full list keeps enum order and rules out duplicates: with offers and
    // results off, switching lineup off gives offers, lineup, results.
    const bool isOff = k == kind ? !on : off_.value().contains(k);
    if (isOff) next.append(k);
  }
  off_.setValue(next);
  QStringList names;
  for (PopUpKind k : next) names.append(popUpKindName(k));
  prefs().setStringList(momentUserKey(offKey()), names);
  co_return;
}

void PopUpPrefs::resetForTesting() {
  // Clears memory only; the stored lists remain and come back with the next load.
  off_.setValue({});
  loadedFor_.reset();
}

}  // namespace qor
