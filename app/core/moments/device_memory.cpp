/*
 * Tells a view what differs from the values this device held at the run's first look. Each
 * operation goes through firstRead(), which caches the stored value in reads_, while record()
 * writes only to the preferences. Later comparisons in the same run therefore still use the first
 * value. The comparing methods take the old value, store the new one and then return the
 * difference.
 */
#include "app/core/moments/device_memory.h"

#include "lib/base/prefs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor {

namespace {

QString prefKey(const QString& key) {
  return QStringLiteral("qor_moments_mem:") + key;
}

// JSON text of any value, scalars too (a document holds only arrays and objects).
QString encode(const QJsonValue& value) {
  // Wraps the value in a one-element array and strips the brackets: 5 becomes "[5]", then "5".
  const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

std::optional<QJsonValue> decode(const QString& text) {
  QJsonParseError error;
  const QJsonDocument doc =
      QJsonDocument::fromJson(QByteArray(QByteArrayLiteral("[") + text.toUtf8() + QByteArrayLiteral("]")), &error);
  // The size check rejects empty text, which parses as "[]", and text such as "1,2", which parses
  // as two elements.
  if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) return std::nullopt;
  return doc.array().first();
}

}  // namespace

DeviceMemory& DeviceMemory::instance() {
  static DeviceMemory memory;
  return memory;
}

std::optional<QJsonValue> DeviceMemory::firstRead(const QString& key) {
  if (auto it = reads_.constFind(key); it != reads_.constEnd()) return *it;
  std::optional<QJsonValue> value;
  if (auto text = prefs().getString(prefKey(key))) value = decode(*text);
  // An absent or unreadable value is cached as none too, so the key stays "never seen" for the
  // rest of the run.
  reads_.insert(key, value);
  return value;
}

QCoro::Task<std::optional<QJsonValue>> DeviceMemory::before(QString key) {
  co_return firstRead(key);
}

QCoro::Task<> DeviceMemory::record(QString key, QJsonValue value) {
  // Fixes the old value before it is overwritten; otherwise a later before() would return what was
  // just written.
  firstRead(key);
  prefs().setString(prefKey(key), encode(value));
  co_return;
}

QCoro::Task<std::optional<double>> DeviceMemory::numberBefore(QString key, double value) {
  const auto old = firstRead(key);
  co_await record(key, value);
  if (old && old->isDouble()) co_return old->toDouble();
  co_return std::nullopt;
}

QCoro::Task<QSet<QString>> DeviceMemory::newSince(QString key, QStringList ids) {
  const auto old = firstRead(key);
  const QSet<QString> fresh(ids.cbegin(), ids.cend());
  std::optional<QSet<QString>> prev;
  if (old && old->isArray()) {
    prev.emplace();
    for (const QJsonValue& v : old->toArray()) prev->insert(v.isString() ? v.toString() : v.toVariant().toString());
  }
  // With {a, b} as the old set and {b, c} passed in, {a, b, c} is stored and {c} returned.
  QSet<QString> all = fresh;
  if (prev) all.unite(*prev);
  QStringList sorted(all.cbegin(), all.cend());
  // A set has no fixed order; sorting gives equal sets the same stored text.
  sorted.sort();
  co_await record(key, QJsonArray::fromStringList(sorted));
  if (!prev) co_return QSet<QString>();
  co_return fresh - *prev;
}

QCoro::Task<QMap<QString, double>> DeviceMemory::changedSince(QString key, QMap<QString, double> values) {
  const auto old = firstRead(key);
  QJsonObject next;
  for (auto it = values.cbegin(); it != values.cend(); ++it) next.insert(it.key(), it.value());
  co_await record(key, next);
  QMap<QString, double> changes;
  if (!old || !old->isObject()) co_return changes;
  const QJsonObject previous = old->toObject();
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    const QJsonValue was = previous.value(it.key());
    // A key without an old number is left out, as is one missing from the new map. Going from 10
    // to 7 gives -3.
    if (was.isDouble() && was.toDouble() != it.value()) changes.insert(it.key(), it.value() - was.toDouble());
  }
  co_return changes;
}

}  // namespace qor
