/*
 * Turns backend JSON into plain value records and formats them as display text. Each fromJson
 * first needs an object; without one it gives none, or an empty page for MyZwiftData. Fields are
 * then read one by one, so an unreadable optional field stays empty without spoiling the rest,
 * while the lookup records are refused when an identifying field is missing. The text methods skip
 * missing pieces and join the others with a middle dot.
 */
#include "app/core/zwift/zwift_data_records.h"

#include "app/core/utils/json_readers.h"
#include "app/core/zwift/zwift_data_texts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace qor {

namespace {

QString joined(const QStringList& pieces) {
  return pieces.join(QStringLiteral(" · "));
}

// One decimal, without the decimal when whole: 72 and 72.5.
QString weightText(double kg) {
  // Rounding comes before the whole-number test, so 71.96 becomes 72.0 and prints as "72", while
  // 72.46 prints as "72.5".
  const double tenths = std::round(kg * 10.0) / 10.0;
  if (tenths == std::trunc(tenths)) return QString::number(static_cast<qint64>(tenths));
  return QString::number(tenths, 'f', 1);
}

}  // namespace

std::optional<RiderZwiftData> RiderZwiftData::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  RiderZwiftData d;
  d.zpCategory = readNonBlankString(o->value(u"zp_category"));
  d.velo = readDouble(o->value(u"velo"));
  d.veloCategory = readNonBlankString(o->value(u"velo_category"));
  d.raceCount90d = readIntLoose(o->value(u"race_count_90d"));
  d.ftpW = readIntLoose(o->value(u"ftp_w"));
  d.weightKg = readDouble(o->value(u"weight_kg"));
  d.source = readNonBlankString(o->value(u"source"));
  d.fetchedAt = readDateTime(o->value(u"fetched_at"));
  d.checkedAt = readDateTime(o->value(u"checked_at"));
  return d;
}

QString RiderZwiftData::summary() const {
  QStringList pieces;
  if (zpCategory) pieces << QStringLiteral("Category ") + *zpCategory;
  // The vELO category is shown only beside a rating and is dropped without one. A rating of 1499.6
  // in Diamond reads "vELO 1500 (Diamond)".
  if (velo) {
    QString rating = QStringLiteral("vELO ") + QString::number(std::llround(*velo));
    if (veloCategory) rating += QStringLiteral(" (") + *veloCategory + QStringLiteral(")");
    pieces << rating;
  }
  return joined(pieces);
}

std::optional<double> RiderZwiftData::wkg() const {
  // Written as !(x > 0) so that zero, negative and NaN weights are all refused before the
  // division.
  if (!ftpW || !weightKg || !(*weightKg > 0)) return std::nullopt;
  // Scaling by ten around the rounding keeps one decimal: 250 W at 72.5 kg is 3.448, then 34.48,
  // then 34, giving 3.4.
  return static_cast<double>(std::llround(static_cast<double>(*ftpW) / *weightKg * 10.0)) / 10.0;
}

std::optional<QString> RiderZwiftData::powerLine() const {
  // One of the two values is enough for a line: an FTP of 250 alone gives "FTP 250 W". The W/kg
  // piece follows wkg(), so it needs both and a positive weight.
  if (!ftpW && !weightKg) return std::nullopt;
  QStringList pieces;
  if (ftpW) pieces << QStringLiteral("FTP %1 W").arg(*ftpW);
  if (weightKg) pieces << weightText(*weightKg) + QStringLiteral(" kg");
  if (const std::optional<double> perKg = wkg()) pieces << QString::number(*perKg, 'f', 1) + QStringLiteral(" W/kg");
  return joined(pieces);
}

QString RiderZwiftData::sourceLine() const {
  QString label;
  // A missing source matches none of the keys below and reads "Zwift", just as an unknown one
  // does.
  const QString key = source.value_or(QString());
  if (key == u"zwiftpower")
    label = QStringLiteral("ZwiftPower");
  else if (key == u"zwiftracing")
    label = kZwiftRatingSiteName;
  else if (key == u"both")
    label = QStringLiteral("ZwiftPower · ") + kZwiftRatingSiteName;
  else if (key == u"admin")
    label = QStringLiteral("Set by a league admin");
  else
    label = QStringLiteral("Zwift");
  if (!fetchedAt) return label;
  return label + QStringLiteral(" · ") + zwiftShortDate(*fetchedAt);
}

std::optional<ZwiftDataPrefs> ZwiftDataPrefs::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  ZwiftDataPrefs p;
  p.dataEnabled = readStrictBool(o->value(u"data_enabled"));
  p.sharePower = readStrictBool(o->value(u"share_power"));
  p.showLeague = readStrictBool(o->value(u"show_league"));
  p.consentVersion = readNonBlankString(o->value(u"consent_version"));
  p.checkedAt = readDateTime(o->value(u"checked_at"));
  return p;
}

MyZwiftData MyZwiftData::fromJson(const QJsonValue& value) {
  MyZwiftData page;
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return page;
  page.prefs = ZwiftDataPrefs::fromJson(o->value(u"prefs"));
  page.profile = RiderZwiftData::fromJson(o->value(u"profile"));
  const QJsonValue imports = o->value(u"imports");
  // Entries that are not objects are skipped, so imports can be shorter than the array; the order
  // of the others is kept.
  if (imports.isArray())
    for (const QJsonValue& v : imports.toArray())
      if (std::optional<RiderZwiftData> d = RiderZwiftData::fromJson(v)) page.imports << *d;
  page.queued = readStrictBool(o->value(u"queued"));
  page.zwiftStatus = ZwiftIdStatus::fromJson(o->value(u"zwift_status"));
  return page;
}

std::optional<ZwiftLookupCandidate> ZwiftLookupCandidate::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<qint64> id = readIntLoose(o->value(u"zwift_id"));
  const std::optional<QString> name = readNonBlankString(o->value(u"display_name"));
  // Both are required, so a candidate lacking either is left out of the lookup's list instead of
  // appearing half filled.
  if (!id || !name) return std::nullopt;
  return ZwiftLookupCandidate{*id, *name, readNonBlankString(o->value(u"country")),
                              readNonBlankString(o->value(u"zp_category"))};
}

QString ZwiftLookupCandidate::detail() const {
  QStringList pieces;
  if (country) pieces << *country;
  if (zpCategory) pieces << QStringLiteral("Category ") + *zpCategory;
  return joined(pieces);
}

std::optional<ZwiftLookup> ZwiftLookup::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> id = readNonBlankString(o->value(u"request_id"));
  // Answering a lookup takes its request ID, so one without it is treated as no lookup at all.
  if (!id) return std::nullopt;
  ZwiftLookup lookup;
  lookup.requestId = *id;
  // Only a text replaces the default, so an answer without a status still counts as pending.
  if (const QJsonValue s = o->value(u"status"); s.isString()) lookup.status = s.toString();
  if (const QJsonValue q = o->value(u"query_name"); q.isString()) lookup.queryName = q.toString();
  lookup.requestedAt = readDateTime(o->value(u"requested_at"));
  const QJsonValue candidates = o->value(u"candidates");
  if (candidates.isArray()) {
    for (const QJsonValue& v : candidates.toArray()) {
      // The limit counts accepted candidates, not entries looked at: with seven entries of which
      // the first two are unreadable, the other five are all kept.
      if (lookup.candidates.size() >= kMaxCandidates) break;
      if (std::optional<ZwiftLookupCandidate> c = ZwiftLookupCandidate::fromJson(v)) lookup.candidates << *c;
    }
  }
  return lookup;
}

}  // namespace qor
