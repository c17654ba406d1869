/*
 * Keeps the stage ids in one string list in the preferences store and answers from whether the id
 * is already there.
 */
#include "app/features/home/services/league_podium_seen.h"

#include "lib/base/log.h"
#include "lib/base/prefs.h"

#include <QStringList>

#include <exception>

namespace qor {

bool leaguePodiumSeen(const QString& stageId) {
  const QString key = QStringLiteral("league_home.podium_seen");
  try {
    Prefs& store = prefs();
    QStringList list = store.getStringList(key).value_or(QStringList());
    // A known id returns before the write, so asking again neither moves nor repeats it.
    if (list.contains(stageId)) return true;
    list.removeAll(stageId);
    if (list.size() > kLeaguePodiumSeenKept - 1) list = list.mid(0, kLeaguePodiumSeenKept - 1);
    list.append(stageId);
    store.setStringList(key, list);
  } catch (const std::exception& e) {
    log(u"LeagueHome", QStringLiteral("podium seen: ") + QString::fromUtf8(e.what()));
  }
  return false;
}

}  // namespace qor
