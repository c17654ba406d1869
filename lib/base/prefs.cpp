#include "lib/base/prefs.h"

#include "lib/base/checked_number.h"
#include "lib/base/log.h"

#include <QDir>
#include <QJsonArray>
#include <QStandardPaths>

#include <cmath>

namespace qor {

namespace {

void logMismatch(const QString& key) {
  log(u"Prefs", QString(QStringLiteral("type mismatch for ") + key));
}

}  // namespace

Prefs::~Prefs() = default;

std::optional<bool> Prefs::getBool(const QString& key) const {
  const auto it = values().constFind(key);
  if (it == values().constEnd()) return std::nullopt;
  if (!it->isBool()) {
    logMismatch(key);
    return std::nullopt;
  }
  return it->toBool();
}

std::optional<qint64> Prefs::getInt(const QString& key) const {
  const auto it = values().constFind(key);
  if (it == values().constEnd()) return std::nullopt;
  // A whole number within 64 bits, whether the file wrote it as an integer
  // or as a double (42.0, 1e3); 42.5 and 1e20 are no integers.
  if (const auto v = jsonWholeInteger(*it, OutOfRange::refuse)) return v;
  logMismatch(key);
  return std::nullopt;
}

std::optional<double> Prefs::getDouble(const QString& key) const {
  const auto it = values().constFind(key);
  if (it == values().constEnd()) return std::nullopt;
  if (!it->isDouble()) {
    logMismatch(key);
    return std::nullopt;
  }
  return it->toDouble();
}

std::optional<QString> Prefs::getString(const QString& key) const {
  const auto it = values().constFind(key);
  if (it == values().constEnd()) return std::nullopt;
  if (!it->isString()) {
    logMismatch(key);
    return std::nullopt;
  }
  return it->toString();
}

std::optional<QStringList> Prefs::getStringList(const QString& key) const {
  const auto it = values().constFind(key);
  if (it == values().constEnd()) return std::nullopt;
  if (!it->isArray()) {
    logMismatch(key);
    return std::nullopt;
  }
  QStringList out;
  const QJsonArray array = it->toArray();
  out.reserve(array.size());
  for (const QJsonValue& item : array) {
    if (!item.isString()) {
      logMismatch(key);
      return std::nullopt;
    }
    out.append(item.toString());
  }
  return out;
}

void Prefs::setBool(const QString& key, bool value) {
  put(key, QJsonValue(value));
}

void Prefs::setInt(const QString& key, qint64 value) {
  put(key, QJsonValue(value));
}

void Prefs::setDouble(const QString& key, double value) {
  if (!std::isfinite(value)) {
    log(u"Prefs", QStringLiteral("not a finite number for %1, not stored").arg(key));
    return;
  }
  put(key, QJsonValue(value));
}

void Prefs::setString(const QString& key, const QString& value) {
  put(key, QJsonValue(value));
}

void Prefs::setStringList(const QString& key, const QStringList& value) {
  put(key, QJsonValue(QJsonArray::fromStringList(value)));
}

void Prefs::put(const QString& key, QJsonValue value) {
  const auto it = values().constFind(key);
  // Exact comparison: 42 and 42.0 compare equal as JSON numbers and are
  // written the same way, so treating them as the same value is right.
  if (it != values().constEnd() && *it == value) return;
  QJsonObject next = values();
  next.insert(key, value);
  replaceValues(std::move(next));
  Q_EMIT changed(key);
}

void Prefs::remove(const QString& key) {
  if (!values().contains(key)) return;
  QJsonObject next = values();
  next.remove(key);
  replaceValues(std::move(next));
  Q_EMIT changed(key);
}

bool Prefs::contains(const QString& key) const {
  return values().contains(key);
}

QStringList Prefs::keys(const QString& prefix) const {
  QStringList out;
  // QJsonObject keeps its keys sorted.
  for (auto it = values().constBegin(); it != values().constEnd(); ++it)
    if (it.key().startsWith(prefix)) out.append(it.key());
  return out;
}

void Prefs::holdSaves() {
  ++holds_;
}

void Prefs::releaseSaves() {
  if (holds_ == 0) return;
  if (--holds_ == 0) savesReleased();
}

MemoryPrefs::MemoryPrefs(QObject* parent) : Prefs(parent) {}
MemoryPrefs::~MemoryPrefs() = default;

namespace {

Prefs* g_testPrefs = nullptr;

Prefs& defaultPrefs() {
  static Prefs* const store = []() -> Prefs* {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) {
      log(u"Prefs", u"no app-data folder, keeping preferences in memory for this run");
      return new MemoryPrefs();
    }
    return new JsonFilePrefs(dir + QStringLiteral("/prefs.json"));
  }();
  return *store;
}

}  // namespace

Prefs& prefs() {
  if (g_testPrefs) return *g_testPrefs;
  return defaultPrefs();
}

void setPrefsForTesting(Prefs* p) {
  g_testPrefs = p;
}

}  // namespace qor
