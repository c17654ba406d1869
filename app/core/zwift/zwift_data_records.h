#pragma once

#include "app/core/zwift/zwift_id_status.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One rider's Zwift data as the backend read it from ZwiftPower and the
// race-rating site (or an admin typed it in). Read leniently: a value that
// does not fit its field leaves the field empty.
struct RiderZwiftData {
  std::optional<QString> zpCategory;    // "zp_category"
  std::optional<double> velo;           // "velo": a number or a numeric text
  std::optional<QString> veloCategory;  // "velo_category"
  std::optional<qint64> raceCount90d;   // "race_count_90d"; kept, not shown
  std::optional<qint64> ftpW;           // "ftp_w"
  std::optional<double> weightKg;       // "weight_kg"
  std::optional<QString> source;        // "zwiftpower", "zwiftracing", "both", "admin"
  std::optional<QDateTime> fetchedAt;   // when the values were read
  std::optional<QDateTime> checkedAt;   // when the backend last checked

  // None unless the value is an object.
  static std::optional<RiderZwiftData> fromJson(const QJsonValue& value);

  // A category or a rating: FTP and weight alone are no data.
  bool hasData() const { return zpCategory.has_value() || velo.has_value(); }
  // "Category A · vELO 1500 (Diamond)"; empty with neither.
  QString summary() const;
  // FTP per kilogram to one decimal; none without both or with no weight.
  std::optional<double> wkg() const;
  // "FTP 250 W · 72.5 kg · 3.4 W/kg"; none without FTP and weight.
  std::optional<QString> powerLine() const;
  // "ZwiftPower · 3 Nov": where the values came from, with the read's day.
  QString sourceLine() const;

  bool operator==(const RiderZwiftData&) const = default;
};

// The signed-in rider's own choices about the reading of their Zwift data.
struct ZwiftDataPrefs {
  bool dataEnabled = false;  // "data_enabled" is true
  bool sharePower = false;   // "share_power" is true
  bool showLeague = false;   // "show_league" is true
  std::optional<QString> consentVersion;
  std::optional<QDateTime> checkedAt;

  // None unless the value is an object.
  static std::optional<ZwiftDataPrefs> fromJson(const QJsonValue& value);
  bool operator==(const ZwiftDataPrefs&) const = default;
};

// The signed-in rider's own Zwift data page ("fn_my_zwift_data").
struct MyZwiftData {
  std::optional<ZwiftDataPrefs> prefs;
  std::optional<RiderZwiftData> profile;
  QList<RiderZwiftData> imports;
  bool queued = false;  // a refresh waits
  std::optional<ZwiftIdStatus> zwiftStatus;

  // An answer that is not an object is the empty page.
  static MyZwiftData fromJson(const QJsonValue& value);
  bool operator==(const MyZwiftData&) const = default;
};

// A Zwift rider that a name lookup found.
struct ZwiftLookupCandidate {
  qint64 zwiftId = 0;
  QString displayName;
  std::optional<QString> country;
  std::optional<QString> zpCategory;

  // None without a whole-number "zwift_id" and a "display_name".
  static std::optional<ZwiftLookupCandidate> fromJson(const QJsonValue& value);
  // "Norway · Category B"; empty with neither.
  QString detail() const;
  bool operator==(const ZwiftLookupCandidate&) const = default;
};

// The signed-in rider's latest name lookup ("fn_my_zwift_lookup").
struct ZwiftLookup {
  static constexpr int kMaxCandidates = 5;

  QString requestId;
  QString status = QStringLiteral("pending");
  QString queryName;
  std::optional<QDateTime> requestedAt;
  QList<ZwiftLookupCandidate> candidates;  // at most the first five that read

  // None without a non-blank "request_id".
  static std::optional<ZwiftLookup> fromJson(const QJsonValue& value);
  bool isPending() const { return status == u"pending"; }
  bool operator==(const ZwiftLookup&) const = default;
};

}  // namespace qor
