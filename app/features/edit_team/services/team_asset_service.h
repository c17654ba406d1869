#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

struct PickedFile;

// The kinds of team picture this page uploads; the name is the folder.
enum class TeamAssetKind { banner };
QString teamAssetKindName(TeamAssetKind kind);

inline constexpr qint64 kTeamAssetMaxBytes = 8 * 1024 * 1024;

// Picks one PNG from the computer and uploads it to the team's folder in
// "team-assets" ("{team}/{kind}/{ms}.png", never overwriting); answers the
// public URL, or none when the user picked nothing. The size is checked on
// disk before anything is read; the name must end in ".png" (any case) and
// the file must begin with the PNG signature. Failures are logged and thrown on.
class TeamAssetService {
 public:
  static TeamAssetService& instance();

  QCoro::Task<std::optional<QString>> pickAndUpload(QString teamId, TeamAssetKind kind);
  // The checks and the upload of a file already picked.
  QCoro::Task<QString> upload(QString teamId, TeamAssetKind kind, PickedFile file);
};

// Whether the bytes begin with the eight-byte PNG signature.
bool hasPngSignature(const QByteArray& bytes);

}  // namespace qor
