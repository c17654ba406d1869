#pragma once

#include "lib/base/error.h"

#include <QByteArray>
#include <QList>

// Every image a user picks as a team or sponsor logo passes here before it
// is shown or uploaded.
namespace qor {

// A picked file that cannot be a logo; the message is the user's text.
class LogoRejected : public Error {
 public:
  explicit LogoRejected(QString message) : Error(QStringLiteral("LogoRejected"), std::move(message)) {}
};

inline constexpr qsizetype kLogoMaxPngBytes = 512 * 1024;
// The largest image file a logo is made from.
inline constexpr qsizetype kLogoMaxFileBytes = 16 * 1024 * 1024;
// The refusal of a file over kLogoMaxFileBytes, wherever it is measured.
inline const QString kLogoFileTooLarge = QStringLiteral("That file is too large \u2014 16 MB max");
inline const QList<int> kLogoSizeLadder{1024, 768, 512, 384};

// The picked file as a PNG of at most `maxBytes` whose longer side is at
// most the first step of `ladder` that fits (never enlarged). PNG, JPEG,
// WebP and GIF (its first frame) are read; anything else is refused. Throws
// LogoRejected.
QByteArray prepareLogoPng(const QByteArray& file, qsizetype maxBytes, const QList<int>& ladder);

}  // namespace qor
