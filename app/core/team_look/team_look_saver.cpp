/*
 * Saves a team look as a chain of awaited backend calls in which each step feeds the next: sponsor
 * logo URLs go into the identity, the identity into the kit pictures, and their URLs into the body
 * that is written. `uploads` gathers the storage paths this run has created, and freeUploads takes
 * them back when a sponsor upload or the identity save fails. Failed kit pictures only clear a
 * flag, and the save goes on. A new logo is written by a second call after the identity, so its
 * failure leaves the identity saved.
 */
#include "app/core/team_look/team_look_saver.h"

#include "app/core/errors/write_outcome.h"
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/team_identity/kit/kit_exporter.h"
#include "app/core/team_identity/team_asset_storage.h"
#include "app/core/team_look/team_identity_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QSet>

namespace qor {

namespace {

QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// An unset value becomes an explicit null, not a missing key. saveTeamLook relies on this when it
// filters a first save with isNull().
QJsonObject columnsOf(const TeamIdentity& id) {
  return {
      {QStringLiteral("founded_year"), id.foundedYear() ? QJsonValue(*id.foundedYear()) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("logo_url"), orNull(id.logoUrl())},
      {QStringLiteral("banner_url"), orNull(id.bannerUrl())}};
}

// Every file an identity points at.
QSet<QString> pathsUsedBy(const TeamIdentity& id) {
  QSet<QString> used;
  auto add = [&used](const std::optional<QString>& url) {
    if (!url) return;
    // URLs that yield no storage path are skipped, so the set can be compared directly with the
    // paths freeUploads is given.
    if (auto path = teamAssetPathOf(*url)) used.insert(*path);
  };
  add(id.logoUrl());
  add(id.bannerUrl());
  if (id.kit().png) {
    add(id.kit().png->frontUrl);
    add(id.kit().png->backUrl);
  }
  for (const KitSponsor& s : id.kit().sponsors) add(s.logoUrl());
  return used;
}

// Removes files this save uploaded. After a failure whose outcome is unknown
// the server may have taken the save: the stored look is read again, and
// only files it does not point at are removed; when it cannot be read,
// nothing is.
QCoro::Task<> freeUploads(TeamLogoUploader* uploader, TeamIdentityService* service, QString teamId, QStringList paths,
                          bool outcomeUnknown, QString what) {
  // Only paths that belong to this team are ever handed to remove(); the others are dropped here
  // without a log entry.
  QStringList doomed;
  for (const QString& p : paths)
    if (isOwnTeamAssetPath(teamId, p)) doomed.append(p);
  if (doomed.isEmpty()) co_return;
  if (outcomeUnknown) {
    try {
      const std::optional<TeamIdentity> stored = co_await service->fetchIdentity(teamId);
      // No stored identity means that no file is in use, so the whole list stays doomed. With a
      // stored look that uses a, the list a, b shrinks to b.
      const QSet<QString> used = stored ? pathsUsedBy(*stored) : QSet<QString>();
      doomed.removeIf([&used](const QString& p) { return used.contains(p); });
    } catch (const std::exception& e) {
      log("TeamLook", QStringLiteral("kept ") + doomed.join(QStringLiteral(", ")) +
                          QStringLiteral(": the save's outcome is unknown and the look could not be read: ") +
                          errorText(e));
      co_return;
    }
    if (doomed.isEmpty()) co_return;
  }
  try {
    // A failed removal is only logged, so that it does not replace the result the caller is about
    // to return.
    co_await uploader->remove(doomed);
  } catch (const std::exception& e) {
    log("TeamLook", what + doomed.join(QStringLiteral(", ")) + QStringLiteral(": ") + errorText(e));
  }
}

bool showsCrest(const KitSpec& kit) {
  for (KitLogoKind k : kit.logos)
    if (k == KitLogoKind::crest) return true;
  return false;
}

// `saved` stays false and `identity` empty. A given logo gets the same error, because the save
// stops before the logo's turn comes.
TeamLookSaveResult failed(std::exception_ptr error, bool logoGiven) {
  TeamLookSaveResult r;
  r.error = error;
  if (logoGiven) r.logoError = error;
  return r;
}

}  // namespace

bool saveOutcomeUnknown(const std::exception_ptr& error) {
  return writeOutcomeUnknown(error);
}

// The values are taken by copy and so live in the coroutine across every co_await. `service` and
// `uploader` are plain pointers and must outlive the task.
QCoro::Task<TeamLookSaveResult> saveTeamLook(std::optional<QString> fontFamily, TeamIdentity identity,
                                             std::optional<QByteArray> newLogo, TeamIdentityService* service,
                                             QString teamId, TeamLogoUploader* uploader,
                                             std::optional<TeamIdentity> loaded) {
  const QString removeText = QStringLiteral("could not remove ");
  QStringList uploads;
  const bool logoGiven = newLogo.has_value();

  // 1. The row's own columns: all that are set, or, against the loaded look, the changed ones.
  QJsonObject columns;
  // Without a loaded look there is nothing to compare with, so unset columns are left out instead
  // of being written as null. A look with the founding year 1998 and no image URLs gives
  // founded_year alone.
  if (!loaded) {
    const QJsonObject all = columnsOf(identity);
    for (auto it = all.begin(); it != all.end(); ++it)
      if (!it.value().isNull()) columns.insert(it.key(), it.value());
  } else {
    columns = changedIdentityColumns(columnsOf(*loaded), columnsOf(identity));
  }

  // 2. Sponsor logos not uploaded yet, one after another.
  const QList<KitSponsor>& sponsors = identity.kit().sponsors;
  if (std::any_of(sponsors.begin(), sponsors.end(), [](const KitSponsor& s) { return s.pendingPng() != nullptr; })) {
    QList<KitSponsor> uploaded;
    std::exception_ptr failure;
    for (const KitSponsor& s : sponsors) {
      // Sponsors without a pending picture are copied as they are, which keeps the list complete
      // and in its order.
      if (!s.pendingPng()) {
        uploaded.append(s);
        continue;
      }
      const Settled<QString> url =
          co_await settle(uploader->upload(teamId, *s.pendingPng(), QStringLiteral("sponsor")));
      if (url.failure) {
        failure = url.failure;
        break;
      }
      // Noted straight after each upload, so that a later failure can free it: if the third of
      // three pending logos fails, the first two paths are already here.
      if (auto path = teamAssetPathOf(*url.value)) uploads.append(*path);
      uploaded.append(s.withLogoUrl(*url.value));
    }
    if (failure) {
      // The identity has not been written yet, so the outcome counts as known and the stored look
      // is not read.
      co_await freeUploads(uploader, service, teamId, uploads, false, removeText);
      co_return failed(failure, logoGiven);
    }
    KitSpec kit = identity.kit();
    kit.sponsors = uploaded;
    // From here on the identity carries the uploaded URLs; the rendering, the body and the result
    // all build on it.
    identity = identity.copyWith({.kit = kit});
  }

  // 3. Whether the kit pictures change.
  bool render = !loaded || !loaded->kit().png;
  // The new logo's bytes travel beside the identity, so the fingerprints compared next are not
  // given them. A kit that shows the logo as its crest must therefore force a rendering here.
  if (!render && logoGiven && identity.crest().mode == CrestMode::logo && showsCrest(identity.kit())) render = true;
  // `render` is still false only if `loaded` holds a look with kit pictures, which is why it can
  // be dereferenced.
  if (!render) render = kitPictureFingerprint(identity) != kitPictureFingerprint(*loaded);

  // 4. The kit pictures; a failure here does not stop the save.
  bool kitPicturesSaved = true;
  std::optional<KitPng> kitPng;
  if (render) {
    // Kept apart from `uploads` until both pictures are up. If the back fails, only the front is
    // freed, and the sponsor logos stay for the identity that is still to be saved.
    QStringList kitPaths;
    try {
      const KitPictures pictures = co_await KitPictureRenderer::instance().render(identity, fontFamily, newLogo);
      const QString front = co_await uploader->upload(teamId, pictures.front, QStringLiteral("kit_front"));
      if (auto path = teamAssetPathOf(front)) kitPaths.append(*path);
      const QString back = co_await uploader->upload(teamId, pictures.back, QStringLiteral("kit_back"));
      if (auto path = teamAssetPathOf(back)) kitPaths.append(*path);
      // Set only after both uploads, so the body gets both picture URLs or neither.
      kitPng = KitPng{front, back};
      uploads.append(kitPaths);
    } catch (const std::exception& e) {
      log("TeamLook", QStringLiteral("kit pictures not saved: ") + errorText(e));
      kitPicturesSaved = false;
    }
    // C++ allows no co_await inside a catch handler, so the flag carries the failure out and the
    // clean-up runs here.
    if (!kitPicturesSaved) co_await freeUploads(uploader, service, teamId, kitPaths, false, removeText);
  }

  // 5. The identity itself.
  QJsonObject body = identity.toJson();
  // insert() replaces a key that is already there, so these columns win over what toJson() wrote.
  for (auto it = columns.begin(); it != columns.end(); ++it) body.insert(it.key(), it.value());
  if (kitPng) {
    body.insert(QStringLiteral("kit_front_url"), kitPng->frontUrl);
    body.insert(QStringLiteral("kit_back_url"), kitPng->backUrl);
  }
  std::exception_ptr saveFailure = (co_await settle(service->set(teamId, body))).failure;
  if (saveFailure) {
    // After a clear refusal all uploads go at once; after an unknown outcome freeUploads first
    // checks which of them the stored look uses.
    co_await freeUploads(uploader, service, teamId, uploads, saveOutcomeUnknown(saveFailure), removeText);
    co_return failed(saveFailure, logoGiven);
  }

  // 6. The saved look carries its new kit pictures.
  if (kitPng) {
    KitSpec kit = identity.kit();
    kit.png = kitPng;
    identity = identity.copyWith({.kit = kit});
  }
  TeamLookSaveResult result;
  result.saved = true;
  result.kitPicturesSaved = kitPicturesSaved;
  result.identity = identity;
  if (!newLogo) {
    result.logoSaved = true;
    co_return result;
  }

  // 8. The new logo, uploaded and saved last.
  const Settled<QString> logoUpload = co_await settle(uploader->upload(teamId, *newLogo, QStringLiteral("logo")));
  // The identity is already stored, so `saved` stays true and only the logo error is reported. The
  // upload gave no URL, so there is no path to free.
  if (logoUpload.failure) {
    result.logoError = logoUpload.failure;
    co_return result;
  }
  const QString logoUrl = *logoUpload.value;
  QJsonObject logo;
  logo.insert(QStringLiteral("logo_url"), logoUrl);
  const std::exception_ptr logoFailure = (co_await settle(service->set(teamId, logo))).failure;
  if (logoFailure) {
    result.logoError = logoFailure;
    QStringList logoPath;
    if (auto path = teamAssetPathOf(logoUrl)) logoPath.append(*path);
    // Only the logo's own path is passed: the files in `uploads` now belong to the saved identity
    // and must stay.
    co_await freeUploads(uploader, service, teamId, logoPath, saveOutcomeUnknown(logoFailure),
                         QStringLiteral("could not remove refused logo "));
    co_return result;
  }
  result.logoSaved = true;
  // The URL enters the result only after its own write succeeded; on the failure exits above, the
  // result keeps the earlier logo URL.
  result.identity = identity.copyWith({.logoUrl = logoUrl});
  co_return result;
}

}  // namespace qor
