/*
 * Keeps two sets of places per scope: those first read from the preferences and those recorded
 * since. record() gathers places and restarts the flush timer; flush() lays them over the first
 * read and writes the result. Since before() answers from its own copy, later writes do not change
 * what moves are measured against.
 */
#include "app/features/standings/services/standings_memory.h"

#include "lib/base/prefs.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace qor {

using namespace std::chrono_literals;

StandingsMemory& StandingsMemory::instance() {
  static StandingsMemory memory;
  return memory;
}

QString StandingsMemory::keyOf(const QString& scope) {
  return QStringLiteral("qor_moments_standings") + u':' + scope;
}

std::optional<StandingsMemory::Places> StandingsMemory::read(const QString& scope) {
  const std::optional<QString> text = prefs().getString(keyOf(scope));
  if (!text) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  Places places;
  const QJsonObject object = doc.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!it.value().isDouble()) return std::nullopt;
    const double v = it.value().toDouble();
    // One unfit value drops the whole scope, not just its entry. The bound keeps the cast within
    // int; 3.7 reads as 3.
    if (!std::isfinite(v) || std::abs(v) > 1e9) return std::nullopt;
    places.insert(it.key(), int(std::trunc(v)));
  }
  return places;
}

std::optional<StandingsMemory::Places> StandingsMemory::before(const QString& scope) {
  if (const auto it = loaded_.constFind(scope); it != loaded_.constEnd()) return *it;
  const std::optional<Places> places = read(scope);
  // A missing result is kept too, so a scope with nothing stored is not looked up again.
  loaded_.insert(scope, places);
  return places;
}

void StandingsMemory::record(const QString& scope, const QString& teamId, int place) {
  if (!pending_.contains(scope)) order_.append(scope);
  pending_[scope].insert(teamId, place);
  flushTimer_.cancel();
  flushTimer_ = clock().singleShot(250ms, [this] { flush(); });
}

void StandingsMemory::flush() {
  for (const QString& scope : order_) {
    // before() has to run ahead of the write, or it could load this run's own places. pending_
    // stays filled because each write starts again from the pre-run places: with A 1 and B 2
    // stored, recording A 3 writes A 3, B 2, and recording B 1 later writes A 3, B 1.
    Places merged = before(scope).value_or(Places{});
    const Places& recorded = pending_.value(scope);
    for (auto it = recorded.begin(); it != recorded.end(); ++it) merged.insert(it.key(), it.value());
    QJsonObject object;
    for (auto it = merged.begin(); it != merged.end(); ++it) object.insert(it.key(), it.value());
    prefs().setString(keyOf(scope), QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
  }
}

void StandingsMemory::resetForTesting() {
  flushTimer_.cancel();
  loaded_.clear();
  pending_.clear();
  order_.clear();
}

}  // namespace qor
