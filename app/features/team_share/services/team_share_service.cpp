/*
 * Reads and changes a team's public sharing state through remote procedures and publishes share
 * card images to storage. The backend class makes the raw calls and returns JSON; the service
 * insists on an object and turns it into the model types. Publishing runs in a fixed order:
 * upload, record the address, remove the image no longer wanted, read the status again. Failures
 * reach the caller as exceptions, except those of the removals, which are only logged.
 */
#include "app/features/team_share/services/team_share_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team_identity/team_asset_storage.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/storage_bucket.h"
#include "lib/backend/storage_client.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QRegularExpression>
#include <QUrl>

#include <chrono>

namespace qor {

namespace {

// Takes the place of the real service while set. It is not owned, so whoever sets it must keep it
// alive and pass null before it goes.
TeamShareService* gService = nullptr;

// Coroutines name their procedures through these: GCC 12 cannot place a
// QStringLiteral's array inside a coroutine frame.
QString statusProcedure() { return QStringLiteral("fn_team_public_status"); }
QString setPublicProcedure() { return QStringLiteral("fn_team_set_public"); }
QString listingProcedure() { return QStringLiteral("fn_set_my_public_listing"); }
QString shareCardProcedure() { return QStringLiteral("fn_team_set_share_card"); }

// Encoding keeps a slash in the id from adding a folder level: "a/b" becomes "a%2Fb". Dots pass
// through unchanged, which is why the path functions below refuse "." and ".." themselves.
QString teamFolder(const QString& teamId) {
  return QString::fromLatin1(QUrl::toPercentEncoding(teamId));
}

// Every answer is first taken as an object; anything else fails the call.
QJsonObject rowOf(const QJsonValue& answer, const QString& procedure) {
  // Without this check an array or null would reach fromJson as an empty object and read as a team
  // with everything switched off.
  if (!answer.isObject())
    throw Error(QStringLiteral("TypeError"), QStringLiteral("The answer of ") + procedure + QStringLiteral(" is not an object"));
  return answer.toObject();
}

// The card the answer says the new one replaced, when it is to be removed.
// The server names it; only a card of this team's own share folder is ever
// removed, whatever path the answer holds.
std::optional<QString> replacedCard(const QString& teamId, const QString& path, const QJsonObject& row) {
  const QJsonValue previous = row.value(u"previous_share_card");
  // Nothing is removed when the answer names no card, an empty one, or the path just uploaded;
  // removing that last one would delete the new card.
  if (!previous.isString() || previous.toString().isEmpty() || previous.toString() == path) return std::nullopt;
  if (!isOwnShareCardPath(teamId, previous.toString())) {
    log(u"TeamShare", u"not removing " + previous.toString() + u": not one of the team's share cards");
    return std::nullopt;
  }
  return previous.toString();
}

void logRemoveFailure(const QStringList& paths, const std::exception_ptr& failure) {
  log(u"TeamShare", u"could not remove " + paths.join(u", ") + u": " + errorText(failure));
}

}  // namespace

// Team "ab1" at 1500 milliseconds gives "ab1/share/1500.png". The time in the name gives cards
// published at different milliseconds their own files, and isOwnShareCardPath must accept the same
// form, so change the two together.
QString shareCardPath(const QString& teamId, qint64 milliseconds) {
  if (teamId.isEmpty() || teamId == u"." || teamId == u"..")
    throw Error(QStringLiteral("ArgumentError"), QStringLiteral("A share card needs a team id"));
  return teamFolder(teamId) + QStringLiteral("/share/") + QString::number(milliseconds) + QStringLiteral(".png");
}

bool isOwnShareCardPath(const QString& teamId, const QString& path) {
  if (teamId.isEmpty() || teamId == u"." || teamId == u"..") return false;
  // All that follows the folder must be digits and ".png": "ab1/share/1500.png" passes, while
  // "ab1/share/x/1500.png" and "ab1/share/1500.png.bak" do not.
  static const QRegularExpression file(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+\\.png")));
  const QString folder = teamFolder(teamId) + QStringLiteral("/share/");
  return path.startsWith(folder) && file.match(path.mid(folder.size())).hasMatch();
}

namespace {

// Takes its arguments by value, because the methods below return this task without awaiting it.
// References to their locals would dangle once they return.
QCoro::Task<QJsonValue> callProcedure(QString name, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(name), std::move(args));
}

}  // namespace

QCoro::Task<QJsonValue> SupabaseTeamShareBackend::status(QString teamId) const {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  return callProcedure(QStringLiteral("fn_team_public_status"), args);
}

QCoro::Task<QJsonValue> SupabaseTeamShareBackend::setPublic(QString teamId, bool enabled, bool showCode,
                                                            bool listRiders) const {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  args.insert(QStringLiteral("p_enabled"), enabled);
  args.insert(QStringLiteral("p_show_code"), showCode);
  args.insert(QStringLiteral("p_list_riders"), listRiders);
  return callProcedure(QStringLiteral("fn_team_set_public"), args);
}

QCoro::Task<QJsonValue> SupabaseTeamShareBackend::listing(std::optional<bool> on) const {
  QJsonObject args;
  // A missing choice is sent as an explicit null, so p_on is part of every call. myListing sends
  // the null, setMyListing true or false.
  args.insert(QStringLiteral("p_on"), on ? QJsonValue(*on) : QJsonValue(QJsonValue::Null));
  return callProcedure(QStringLiteral("fn_set_my_public_listing"), args);
}

QCoro::Task<QJsonValue> SupabaseTeamShareBackend::setShareCard(QString teamId, QString url) const {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  args.insert(QStringLiteral("p_url"), url);
  return callProcedure(QStringLiteral("fn_team_set_share_card"), args);
}

QCoro::Task<QString> SupabaseTeamShareBackend::upload(QString path, QByteArray png) const {
  backend::StorageFileOptions options;
  options.contentType = QString::fromLatin1("image/png");
  options.cacheControl = QString::fromLatin1("3600");
  // With upsert off, a file already at this path makes the upload fail and is not overwritten.
  options.upsert = false;
  const backend::StorageBucket bucket = SupabaseService::client().storage().from(kTeamAssetsBucket);
  co_await bucket.upload(path, std::move(png), options);
  // Reached only after the upload has succeeded, so a caller never gets the address of an image
  // that failed to upload.
  co_return bucket.publicUrl(path);
}

QCoro::Task<> SupabaseTeamShareBackend::remove(QStringList paths) const {
  if (paths.isEmpty()) co_return;
  co_await SupabaseService::client().storage().from(kTeamAssetsBucket).remove(std::move(paths));
}

TeamShareService& TeamShareService::instance() {
  // Tested before the static below, so the real service is built only on the first call made
  // without an override.
  if (gService) return *gService;
  static SupabaseTeamShareService service;
  return service;
}

void TeamShareService::setInstanceForTesting(TeamShareService* service) {
  gService = service;
}

QCoro::Task<TeamPublicStatus> SupabaseTeamShareService::status(QString teamId) {
  const QJsonValue answer = co_await backend_.status(teamId);
  co_return TeamPublicStatus::fromJson(rowOf(answer, statusProcedure()));
}

QCoro::Task<TeamPublicStatus> SupabaseTeamShareService::setPublic(QString teamId, bool enabled, bool showCode,
                                                                  bool listRiders) {
  const QJsonValue answer = co_await backend_.setPublic(teamId, enabled, showCode, listRiders);
  co_return TeamPublicStatus::fromJson(rowOf(answer, setPublicProcedure()));
}

QCoro::Task<MyPublicListing> SupabaseTeamShareService::myListing() {
  const QJsonValue answer = co_await backend_.listing(std::nullopt);
  co_return MyPublicListing::fromJson(rowOf(answer, listingProcedure()));
}

QCoro::Task<MyPublicListing> SupabaseTeamShareService::setMyListing(bool on) {
  const QJsonValue answer = co_await backend_.listing(on);
  co_return MyPublicListing::fromJson(rowOf(answer, listingProcedure()));
}

QCoro::Task<TeamPublicStatus> SupabaseTeamShareService::publishCard(QString teamId, QByteArray png) {
  const qint64 ms = std::chrono::floor<std::chrono::milliseconds>(clock().now().time_since_epoch()).count();
  const QString path = shareCardPath(teamId, ms);
  // An upload failure passes on with nothing recorded.
  const QString publicUrl = co_await backend_.upload(path, std::move(png));
  // Settled and not awaited directly, because a failure must first lead to the removal of the
  // uploaded image and only then reach the caller.
  Settled<QJsonValue> recorded = co_await settle(backend_.setShareCard(teamId, publicUrl));
  QJsonObject row;
  std::exception_ptr failure = recorded.failure;
  if (!failure) {
    try {
      // An answer that is not an object counts as a failed recording and takes the same path as a
      // failed call.
      row = rowOf(*recorded.value, shareCardProcedure());
    } catch (...) {
      // C++ allows no co_await inside a catch handler, so the exception is kept and the removal
      // awaited after the block.
      failure = std::current_exception();
    }
  }
  if (failure) {
    // An image whose recording failed does not stay behind.
    co_await quietRemove(QStringList(path));
    // The caller gets the recording's own error; quietRemove logs a failed removal and does not
    // throw, so it cannot hide this one.
    std::rethrow_exception(failure);
  }
  // The old card goes only after the new address is recorded. Removed earlier, it would leave the
  // team pointing at a missing image if the recording failed.
  if (const std::optional<QString> replaced = replacedCard(teamId, path, row))
    co_await quietRemove(QStringList(*replaced));
  // The recording's answer served only to find the replaced card, so the state is read anew. If
  // this read fails the caller gets an exception although the card is already published.
  co_return co_await status(teamId);
}

QCoro::Task<> SupabaseTeamShareService::quietRemove(QStringList paths) {
  // The paths are passed as a copy, since the log line below still needs them.
  Settled<> removed = co_await settle(backend_.remove(paths));
  if (removed.failure) logRemoveFailure(paths, removed.failure);
}

}  // namespace qor
