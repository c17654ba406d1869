/*
 * Holds the pop-up switches in a map that starts with the defaults and is backed by the device
 * preferences. load() lays the stored values over the map, set() changes it and writes through,
 * and both notify listeners. Reads use the map alone, so isOn() and summary() also answer before
 * loading.
 */
#include "app/core/moments/mail_popup_prefs.h"

#include "lib/base/prefs.h"

#include <QStringList>

namespace qor {

namespace {

QString keyOf(MailCategory category) {
  return QStringLiteral("mail_popups_") + mailCategoryId(category);
}

}  // namespace

MailPopupPrefs::MailPopupPrefs() : values_(defaults()) {}

MailPopupPrefs& MailPopupPrefs::instance() {
  static MailPopupPrefs prefs;
  return prefs;
}

QMap<MailCategory, bool> MailPopupPrefs::defaults() {
  // load() walks these keys, so a category left out here is never read back from the store.
  return {{MailCategory::contracts, true}, {MailCategory::results, true}, {MailCategory::team, false}};
}

QCoro::Task<> MailPopupPrefs::load() {
  if (loaded_) co_return;
  Prefs& store = prefs();
  const auto defaultValues = defaults();
  for (auto it = defaultValues.cbegin(); it != defaultValues.cend(); ++it) {
    const QString key = keyOf(it.key());
    if (!store.contains(key)) {
      values_[it.key()] = it.value();
      continue;
    }
    const auto stored = store.getBool(key);
    // A stored value that is not a boolean ends the read; what was read stays.
    if (!stored) co_return;
    values_[it.key()] = *stored;
  }
  // Reached only when each key was absent or held a boolean; after an early exit the flag stays
  // false and the next call reads again.
  loaded_ = true;
  notify();
}

QCoro::Task<> MailPopupPrefs::set(MailCategory category, bool on) {
  // The map changes before the notification, so a listener that calls isOn() sees the new value.
  values_[category] = on;
  notify();
  prefs().setBool(keyOf(category), on);
  co_return;
}

QString MailPopupPrefs::summary() const {
  QStringList words;
  if (isOn(MailCategory::contracts)) words.append(QStringLiteral("offers"));
  if (isOn(MailCategory::results)) words.append(QStringLiteral("results"));
  if (isOn(MailCategory::team)) words.append(QStringLiteral("team mail"));
  if (words.isEmpty()) return QStringLiteral("Pop-ups off");
  if (words.size() == 1) return QStringLiteral("Pop-ups on for ") + words.first();
  // Taking the last word out leaves the rest for the comma join: two words give "offers and
  // results", three give "offers, results and team mail".
  const QString last = words.takeLast();
  return QStringLiteral("Pop-ups on for ") + words.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

void MailPopupPrefs::resetForTesting() {
  values_ = defaults();
  loaded_ = false;
}

}  // namespace qor
