/*
 * Keeps track of what the rider has agreed to: it reads consent rows into records, words their
 * state for display, and asks for the terms and privacy policy when the backend says they are
 * still to be accepted. The prompt runs from runConsentCheck through runCheck, which asks the
 * backend, marks the rider as prompted and shows the sheet. Accepting in the sheet goes through
 * recordFor, which compares the signed-in rider with the one asked before it records. The set of
 * prompted riders lives in memory, so it starts empty with each run of the app.
 */
#include "app/features/privacy/services/consent_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/constants/legal_links.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/time_labels.h"
#include "app/features/privacy/widgets/consent_sheet.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace qor {

namespace {

// The check and the recording both send these arguments, so the versions a rider accepts are the
// same ones the check asked about.
QJsonObject versionArgs() {
  return QJsonObject{{QStringLiteral("p_terms_version"), QString::fromUtf8(kTermsVersion)},
                     {QStringLiteral("p_privacy_version"), QString::fromUtf8(kPrivacyVersion)}};
}

// The text form of a JSON value: a text as it is, a number without a
// fraction when whole; absent and null give an empty text.
QString textForm(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QJsonValue(v).toVariant().toString();
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

// Fills just the operations left empty, so a caller can replace one and keep the others. After
// this the service can call all three without testing them first.
ConsentService::Operations withDefaults(ConsentService::Operations ops) {
  if (!ops.isRequired) ops.isRequired = [] { return ConsentService::isRequiredRpc(); };
  if (!ops.record) ops.record = [] { return ConsentService::recordRpc(); };
  if (!ops.currentRider) ops.currentRider = [] { return SupabaseService::currentUserId(); };
  return ops;
}

}  // namespace

std::optional<ConsentRecord> ConsentRecord::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject row = value.toObject();
  const QJsonValue type = row.value(u"consent_type");
  if (!type.isString()) return std::nullopt;
  // A row without a readable time is dropped as a whole, because sorting and the displayed day
  // both depend on it.
  const std::optional<QDateTime> granted = readDateTime(QJsonValue(textForm(row.value(u"granted_at"))));
  if (!granted) return std::nullopt;
  ConsentRecord record;
  record.consentType = type.toString();
  record.grantedAt = *granted;
  const QJsonValue revoked = row.value(u"revoked_at");
  if (!revoked.isUndefined() && !revoked.isNull()) record.revokedAt = readDateTime(QJsonValue(textForm(revoked)));
  // Only the boolean false counts as a refusal; a row where the flag is absent or null is treated
  // as granted.
  const bool grantedFlag = row.value(u"granted") != QJsonValue(false);
  record.version = textForm(row.value(u"version"));
  // A refusal has no withdrawal time of its own. Giving it the granted time stops consentStateLine
  // from taking it for an active consent.
  if (!grantedFlag && !record.revokedAt) record.revokedAt = record.grantedAt;
  return record;
}

const QList<ConsentKind>& consentKinds() {
  static const QList<ConsentKind> kinds{
      {QStringLiteral("terms"), QStringLiteral("Terms of service"),
       QStringLiteral("Accepted at sign-up or when the terms change")},
      {QStringLiteral("privacy"), QStringLiteral("Privacy policy"),
       QStringLiteral("Accepted at sign-up or when the policy changes")},
      {QStringLiteral("zwift_data"), QStringLiteral("Zwift category and rating"), QStringLiteral("Settings → Zwift account")},
      {QStringLiteral("zwift_league"), QStringLiteral("Category and rating shown to the whole league"),
       QStringLiteral("Settings → Zwift account")},
      {QStringLiteral("zwift_power"), QStringLiteral("Power numbers (FTP and weight)"),
       QStringLiteral("Settings → Zwift account")},
      {QStringLiteral("live_race_data"), QStringLiteral("Live race data to your race staff"),
       QStringLiteral("Settings → Training data")},
      {QStringLiteral("intervals_connect"), QStringLiteral("Intervals.icu connection"),
       QStringLiteral("Settings → Training data")},
      {QStringLiteral("intervals_share"), QStringLiteral("Training data shared with your team staff"),
       QStringLiteral("Settings → Training data")},
      {QStringLiteral("public_listing"), QStringLiteral("Your name on your team's public page"),
       QStringLiteral("Privacy & Data → Public team page")},
  };
  return kinds;
}

QString consentDay(const QDateTime& time) {
  return formatDate(time);
}

// Looks for a consent still in force before it considers withdrawals. With one row agreed on 4 May
// and still open, and a newer one agreed on 5 May and revoked on 6 May, the line reads "Agreed"
// with 4 May, since the revoked row is skipped.
QString consentStateLine(const QString& key, const QList<ConsentRecord>& records) {
  QList<ConsentRecord> mine;
  for (const ConsentRecord& r : records)
    if (r.consentType == key) mine.append(r);
  // Newest first, so the first open row found below is the latest agreement and supplies the day
  // and version.
  std::stable_sort(mine.begin(), mine.end(),
                   [](const ConsentRecord& a, const ConsentRecord& b) { return a.grantedAt > b.grantedAt; });
  for (const ConsentRecord& r : mine) {
    if (r.revokedAt) continue;
    QString line = QStringLiteral("Agreed ") + consentDay(r.grantedAt);
    if (!r.version.isEmpty()) line += QStringLiteral(" (version ") + r.version + u')';
    return line;
  }
  if (mine.isEmpty()) return QStringLiteral("Not agreed");
  // Reading revokedAt without a test is sound here: the list is not empty, and the loop above
  // would have returned at a row without one.
  QDateTime latest = *mine.first().revokedAt;
  // The latest withdrawal need not belong to the latest grant, so all rows are compared. Rows
  // revoked on 3 June and 1 June give 3 June, whichever was granted first.
  for (const ConsentRecord& r : mine) latest = std::max(latest, *r.revokedAt);
  return QStringLiteral("Withdrawn ") + consentDay(latest);
}

QCoro::Task<QList<ConsentRecord>> defaultLoadMyConsents() {
  const std::optional<QString> user = SupabaseService::currentUserId();
  // Signed out gives an empty list without a request, which consentStateLine words as "Not agreed"
  // for each kind.
  if (!user) co_return QList<ConsentRecord>{};
  const backend::RestResult result = co_await SupabaseService::client()
                                         .from(QStringLiteral("consent_log"))
                                         .select(QStringLiteral("consent_type, version, granted, granted_at, revoked_at"))
                                         .eq(QStringLiteral("user_id"), *user)
                                         .order(QStringLiteral("granted_at"))
                                         .execute();
  QList<ConsentRecord> records;
  // A row that fromJson rejects is left out and the rest still load. A failed request is not
  // caught here and reaches the caller.
  for (const QJsonValue& v : result.rows())
    if (std::optional<ConsentRecord> r = ConsentRecord::fromJson(v)) records.append(*r);
  co_return records;
}

// Hands out a reference to one shared function object, so assigning to it replaces the loader for
// later callers.
std::function<QCoro::Task<QList<ConsentRecord>>()>& loadMyConsents() {
  static std::function<QCoro::Task<QList<ConsentRecord>>()> loader = [] { return defaultLoadMyConsents(); };
  return loader;
}

ConsentService& ConsentService::instance() {
  static ConsentService service;
  return service;
}

ConsentService::ConsentService(Operations operations) : ops_(withDefaults(std::move(operations))) {}

void ConsentService::resetForTesting(Operations operations) {
  ops_ = withDefaults(std::move(operations));
  prompted_.clear();
}

QCoro::Task<bool> ConsentService::isRequiredRpc() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_consent_required"), versionArgs());
  // Compared with the boolean itself: a text "true", the number 1 or a null answer all mean that
  // no consent is required.
  co_return answer == QJsonValue(true);
}

QCoro::Task<> ConsentService::recordRpc() {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_record_consent"), versionArgs());
}

// A failed check answers false, so a backend that cannot be reached does not bring up the sheet.
// runCheck then leaves the rider unmarked, and a later call can check again.
QCoro::Task<bool> ConsentService::isRequired() {
  try {
    auto check = ops_.isRequired();
    co_return co_await std::move(check);
  } catch (const std::exception& e) {
    log("consent", QStringLiteral("check failed: %1").arg(errorText(e)));
  }
  co_return false;
}

QCoro::Task<> ConsentService::record() {
  auto recorder = ops_.record();
  co_await std::move(recorder);
}

// The id is taken by value, so the coroutine holds its own copy while suspended. Being signed out
// also counts as a mismatch, and the exception reaches whoever awaits the task, so the sheet's
// accept action fails instead of appearing to succeed.
QCoro::Task<> ConsentService::recordFor(QString riderId) {
  // The sheet asked this rider: another signed in meanwhile must not accept for them.
  if (ops_.currentRider() != std::optional<QString>(riderId))
    throw std::runtime_error("the rider who was asked is no longer signed in");
  co_await record();
}

QCoro::Task<> ConsentService::runCheck(QWidget* context) {
  // The widget can be destroyed while the check is awaited; the guarded pointer then reads as null
  // and no sheet is opened.
  QPointer<QWidget> view(context);
  const std::optional<QString> rider = ops_.currentRider();
  if (!rider || prompted_.contains(*rider)) co_return;
  const bool required = co_await isRequired();
  if (!required || !view) co_return;
  // Tested a second time because another runCheck for the same rider may have got past the first
  // test while this one waited. Nothing suspends between here and the insert, so only one of them
  // shows the sheet.
  if (prompted_.contains(*rider)) co_return;
  if (ops_.currentRider() != rider) co_return;  // the user changed while the check ran
  // Marked before the sheet opens, not after it is answered, so a rider who closes it without
  // accepting is not asked again in this run.
  prompted_.insert(*rider);
  const QString riderId = *rider;
  // Binds the id of the rider being asked, not whoever is signed in at the moment of the click;
  // recordFor relies on that difference.
  std::function<QCoro::Task<>()> accept = [this, riderId] { return recordFor(riderId); };
  auto shown = ConsentSheet::show(view, std::move(accept), riderId);
  co_await std::move(shown);
}

QCoro::Task<> runConsentCheck(QWidget* context) {
  try {
    auto check = ConsentService::instance().runCheck(context);
    co_await std::move(check);
  } catch (const std::exception& e) {
    log("consent", QStringLiteral("prompt failed: %1").arg(errorText(e)));
  } catch (...) {
    log("consent", QStringLiteral("prompt failed"));
  }
}

}  // namespace qor
