#include "lib/ui/text/bundled_fonts.h"

#include "lib/base/log.h"

#include <QDir>
#include <QFontDatabase>

namespace qor {

QStringList registerBundledFonts() {
  static const QStringList families = [] {
    QStringList out;
    const QDir folder(QString::fromLatin1(kBundledFontsFolder));
    const QStringList files =
        folder.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
      const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
      if (id < 0) {
        log("Fonts", QStringLiteral("could not register %1").arg(file));
        continue;
      }
      for (const QString& family : QFontDatabase::applicationFontFamilies(id))
        if (!out.contains(family)) out.append(family);
    }
    return out;
  }();
  return families;
}

}  // namespace qor
