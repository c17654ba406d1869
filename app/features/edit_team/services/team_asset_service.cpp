#include "app/features/edit_team/services/team_asset_service.h"

#include "app/core/platform/pick_file.h"
#include "app/core/team_identity/team_asset_storage.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QFile>
#include <QFileInfo>

namespace qor {

namespace {

class TeamAssetRejected : public Error {
 public:
  explicit TeamAssetRejected(QString message) : Error(QStringLiteral("TeamAssetRejected"), std::move(message)) {}
  // The message is the user's whole sentence.
  QString toString() const override { return message(); }
};

const QByteArray& pngSignature() {
  static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
  return signature;
}

}  // namespace

QString teamAssetKindName(TeamAssetKind kind) {
  switch (kind) {
    case TeamAssetKind::banner:
      return QStringLiteral("banner");
  }
  return QStringLiteral("banner");
}

bool hasPngSignature(const QByteArray& bytes) {
  return bytes.startsWith(pngSignature());
}

TeamAssetService& TeamAssetService::instance() {
  static TeamAssetService service;
  return service;
}

QCoro::Task<std::optional<QString>> TeamAssetService::pickAndUpload(QString teamId, TeamAssetKind kind) {
  std::optional<PickedFile> picked;
  const QStringList extensions{QStringLiteral("png")};
  try {
    picked = co_await pickOneFile(QStringLiteral("Pick a banner"), extensions);
  } catch (...) {
    log(u"TeamAsset", u"upload failed: " + errorText(std::current_exception()));
    throw;
  }
  if (!picked) co_return std::nullopt;
  co_return co_await upload(teamId, kind, *picked);
}

QCoro::Task<QString> TeamAssetService::upload(QString teamId, TeamAssetKind kind, PickedFile file) {
  try {
    // The size on disk now, not the one the dialog saw: nothing larger is read.
    const qint64 size = QFileInfo(file.path).size();
    if (size > kTeamAssetMaxBytes) throw TeamAssetRejected(QStringLiteral("File too large: max 8 MB"));
    // Both the name and the bytes must say PNG: the stored object is served as one.
    const qsizetype dot = file.name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || file.name.mid(dot).toLower() != u".png")
      throw TeamAssetRejected(QStringLiteral("Logos and banners must be PNG files"));
    QFile f(file.path);
    if (!f.open(QIODevice::ReadOnly))
      throw Error(QStringLiteral("FileSystemException"), QStringLiteral("Cannot open file: ") + f.errorString());
    // Read one byte past the limit, so a file that grew since is caught too.
    const QByteArray bytes = f.read(kTeamAssetMaxBytes + 1);
    if (bytes.size() > kTeamAssetMaxBytes) throw TeamAssetRejected(QStringLiteral("File too large: max 8 MB"));
    if (!hasPngSignature(bytes)) throw TeamAssetRejected(QStringLiteral("Logos and banners must be PNG files"));
    co_return co_await TeamLogoUploader::instance().upload(teamId, bytes, teamAssetKindName(kind));
  } catch (...) {
    log(u"TeamAsset", u"upload failed: " + errorText(std::current_exception()));
    throw;
  }
}

}  // namespace qor
