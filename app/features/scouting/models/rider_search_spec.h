#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One search of the peloton directory: text query, specialty, sort and
// filters, or a shortlist of exactly the riders in `ids`.
struct RiderSearchSpec {
  QString query;
  std::optional<QString> specialty;  // a stored specialty word; none: all types
  QString sortKey = QStringLiteral("zrs");
  bool sortDesc = true;
  // Only read from an old stored search whose rider type is gone; never written.
  std::optional<QString> retiredType;
  QJsonObject filters;  // the directory's own settings, kept as they come
  QStringList ids;

  // "query", "specialty" (when set), "sortKey", "sortDesc", "filters" (when
  // not empty) and "ids" (when not empty).
  QJsonObject toJson() const;
  // Reads a stored object, the older "riderType" form included. Throws
  // RecordFormatError on a "query", "riderType" or "sortKey" that is no
  // text, or a "sortDesc" that is no boolean (null reads as missing).
  static RiderSearchSpec fromJson(const QJsonObject& json);

  // One line: Climbers · 2 filters · ZRS ↓, "query" · 3 riders · shortlist.
  QString summary() const;
  // What applying a search with a retired type tells the user; none without one.
  std::optional<QString> retiredTypeNote() const;

  static QString titleCase(const QString& text);

  bool operator==(const RiderSearchSpec&) const = default;
};

// One row of "scout_saved_searches".
struct SavedRiderSearch {
  QString id;
  QString name;
  RiderSearchSpec spec;

  // "id" must be a text and "name" a text or null (else RecordFormatError);
  // a blank name reads "Untitled"; a "spec" that is no object gives the defaults.
  static SavedRiderSearch fromMap(const QJsonObject& row);

  bool operator==(const SavedRiderSearch&) const = default;
};

}  // namespace qor
