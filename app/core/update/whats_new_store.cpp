/*
 * Keeps the seen note ids and the last shown release in the preferences.
 */
#include "app/core/update/whats_new_store.h"

#include "app/core/update/version.h"
#include "lib/base/prefs.h"

#include <algorithm>

namespace qor {

namespace {
const QString kSeen = QStringLiteral("whats_new_seen_ids");
const QString kLastShown = QStringLiteral("whats_new_last_shown_version");
}  // namespace

std::optional<QSet<QString>> WhatsNewStore::seenIds() const {
  const auto list = prefs().getStringList(kSeen);
  // No stored list gives nullopt, which callers can tell apart from an empty set.
  if (!list) return std::nullopt;
  return QSet<QString>(list->begin(), list->end());
}

std::optional<QString> WhatsNewStore::lastShownVersion() const {
  return prefs().getString(kLastShown);
}

// Adds to the stored ids and never removes one: [b, a] with {a, c} becomes [a, b, c]. Sorting
// gives the unordered set a stable stored form.
void WhatsNewStore::recordSeen(const QSet<QString>& ids) {
  QStringList list = prefs().getStringList(kSeen).value_or(QStringList());
  list.append(QStringList(ids.begin(), ids.end()));
  list.removeDuplicates();
  std::sort(list.begin(), list.end());
  prefs().setStringList(kSeen, list);
}

void WhatsNewStore::recordShown() {
  prefs().setString(kLastShown, runningRelease());
}

}  // namespace qor
