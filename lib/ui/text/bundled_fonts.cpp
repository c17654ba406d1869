#include "lib/ui/text/bundled_fonts.h"

#include "lib/base/log.h"

#include <QDir>
#include <QFontDatabase>
#include <QResource>

namespace qor {

QStringList registerBundledFonts() {
  static const QStringList families = [] {
    QStringList out;
    const QDir folder(QString::fromLatin1(kBundledFontsFolder));
    // Filtered by hand: name filters would compile a regular expression
    // (a JIT compile) before the first frame.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
      if (!file.endsWith(QLatin1String(".otf")) && !file.endsWith(QLatin1String(".ttf"))) continue;
      // Straight from the resource data, which lives as long as the app: a
      // file read would copy every byte (10 MB of emoji) before the first frame.
      const QResource resource(folder.filePath(file));
      const int id = resource.compressionAlgorithm() == QResource::NoCompression
                         ? QFontDatabase::addApplicationFontFromData(
                               QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()))
                         : QFontDatabase::addApplicationFont(folder.filePath(file));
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
