#include "app/features/home/services/home_layout_hints.h"

#include "lib/base/log.h"
#include "lib/base/prefs.h"

#include <QStringList>

namespace qor {

namespace {

const QStringList& storedKeys() {
  static const QStringList keys = {
      QStringLiteral("home_hints.user"),
      QStringLiteral("home_hints.get_started"),
      QStringLiteral("home_hints.get_started_intervals"),
      QStringLiteral("home_hints.discord_banner"),
      QStringLiteral("home_hints.get_started_size"),
      QStringLiteral("home_hints.discord_banner_size"),
      QStringLiteral("home_hints.todo_card"),
      QStringLiteral("home_hints.todo_card_size"),
      QStringLiteral("home_hints.zrl_card"),
      QStringLiteral("home_hints.zrl_card_size"),
  };
  return keys;
}

}  // namespace

HomeLayoutHints& HomeLayoutHints::instance() {
  static HomeLayoutHints hints;
  return hints;
}

QCoro::Task<> HomeLayoutHints::load() {
  loaded_ = true;
  co_return;
}

QCoro::Task<> HomeLayoutHints::clear() {
  try {
    Prefs& store = prefs();
    for (const QString& key : storedKeys()) store.remove(key);
  } catch (const std::exception& e) {
    log(u"HomeLayoutHints", u"clear failed: " + QString::fromUtf8(e.what()));
  }
  co_return;
}

}  // namespace qor
