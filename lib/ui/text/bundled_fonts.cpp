#include "lib/ui/text/bundled_fonts.h"

#include "lib/base/log.h"

#include <QDir>
#include <QFontDatabase>
#include <QResource>

#if QOR_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace qor {

bool preferBundledFaces(const QStringList& families) {
#if QOR_HAS_FONTCONFIG
  if (families.isEmpty()) return false;
  // Fontconfig lists a family the system has installed too (fonts-inter,
  // the icon font's woff2 copy) beside the app's own faces and Qt takes
  // either, style by style: text could be set from a system file of another
  // version, and the woff2 icon font is decompressed on its first use, before
  // the first frame. The system's copies are refused, so the faces drawn are
  // the shipped ones on every machine. The app's faces come from memory and
  // never pass through this filter.
  QString rules = QStringLiteral("<fontconfig><selectfont><rejectfont>");
  for (const QString& family : families)
    rules += QStringLiteral("<pattern><patelt name=\"family\"><string>%1</string></patelt></pattern>")
                 .arg(family.toHtmlEscaped());
  rules += QStringLiteral("</rejectfont></selectfont></fontconfig>");
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return false;
  const QByteArray xml = rules.toUtf8();
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcFalse)) {
    log("Fonts", QStringLiteral("the font filter was not taken"));
    return false;
  }
  // The system set is read again (from fontconfig's caches) through the new
  // filter; the application set stays as it is.
  return FcConfigBuildFonts(config) == FcTrue;
#else
  Q_UNUSED(families);
  return false;
#endif
}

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
    // Every registration above cleared Qt's font lists, so they are read
    // again, through the filter, when text is first laid out.
    preferBundledFaces(out);
    return out;
  }();
  return families;
}

}  // namespace qor
