// Renders every gallery entry in the dark and the light palette at three
// widths into one folder, with an index.html that shows them side by side.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "lib/base/asset_pack.h"
#include "lib/base/virtual_clock.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using qor::gallery::GalleryEntry;

constexpr int kWidths[] = {400, 800, 1280};

// The widths to render: --widths 600,900,1400, else the three usual ones.
std::vector<int> widthsFrom(const QStringList& args) {
  std::vector<int> widths(std::begin(kWidths), std::end(kWidths));
  const qsizetype at = args.indexOf(QStringLiteral("--widths"));
  if (at < 0 || at + 1 >= args.size()) return widths;
  std::vector<int> asked;
  for (const QString& part : args.at(at + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int width = part.trimmed().toInt(&ok);
    if (ok && width > 0 && width <= 4096) asked.push_back(width);
  }
  return asked.empty() ? widths : asked;
}

QString fileName(const GalleryEntry& entry, const QString& palette, int width) {
  return QStringLiteral("%1-%2-%3.png").arg(entry.name, palette).arg(width);
}

// Lets the widget finish arriving: the work queued after its first frame
// (a captcha token, a link exchanged, an invite read) and the layout
// requests that a changed line sends up its parents one event-loop turn at a
// time. One turn would picture a page half laid out.
void settle() {
  for (int i = 0; i < 8; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
  }
}

bool render(const GalleryEntry& entry, const QString& palette, int width, const QDir& out) {
  std::unique_ptr<QWidget> widget(entry.build());
  widget->setAttribute(Qt::WA_DontShowOnScreen);
  int height = entry.height;
  if (height <= 0) {
    height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
  }
  widget->resize(width, std::max(1, height));
  widget->show();
  settle();
  return widget->grab().save(out.filePath(fileName(entry, palette, width)));
}

void writeIndex(const std::vector<GalleryEntry>& entries, const std::vector<int>& widths, const QDir& out) {
  QFile file(out.filePath(QStringLiteral("index.html")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream html(&file);
  html << "<!doctype html><meta charset=utf-8><title>Kit gallery</title>"
          "<style>body{background:#888;font:14px sans-serif}td{vertical-align:top;padding:8px}"
          "img{display:block;max-width:100%}</style><table>";
  for (const GalleryEntry& entry : entries) {
    for (int width : widths) {
      html << "<tr><th colspan=2 align=left>" << entry.name.toHtmlEscaped() << " at " << width << " px</th></tr><tr>";
      for (const char* palette : {"dark", "light"}) {
        html << "<td><img src=\"" << fileName(entry, QString::fromLatin1(palette), width).toHtmlEscaped() << "\"></td>";
      }
      html << "</tr>";
    }
  }
  html << "</table>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The plates and sprites the app registers beside its module, by the
  // pack's built path (the gallery is not the module).
  qor::registerAssetPack(QStringLiteral(QOR_GALLERY_ASSET_PACK));
  // Time stands still at one instant for every picture: a countdown, an age
  // ("3 min ago") or an animation's phase then reads the same in both
  // palettes and on every run, however long the pictures before it took.
  // Mid-day on a weekday, so "3h ago" is still today.
  qor::VirtualClock frozen(qor::fromDateTime(QDateTime(QDate(2026, 3, 11), QTime(14, 0), Qt::UTC)));
  frozen.install();
  QString outPath = QStringLiteral("gallery");
  const QStringList args = QApplication::arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--out"));
  if (at >= 0 && at + 1 < args.size()) outPath = args.at(at + 1);
  // --only <text>: just the entries whose name contains it (quicker checks of a few).
  QString only;
  const qsizetype onlyAt = args.indexOf(QStringLiteral("--only"));
  if (onlyAt >= 0 && onlyAt + 1 < args.size()) only = args.at(onlyAt + 1);
  const std::vector<int> widths = widthsFrom(args);
  QDir out(outPath);
  if (!out.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "qor_gallery: cannot create %s\n", qPrintable(outPath));
    return 1;
  }

  auto& entries = qor::gallery::galleryEntries();
  if (!only.isEmpty()) {
    std::erase_if(entries, [&](const GalleryEntry& e) { return !e.name.contains(only); });
  }
  std::sort(entries.begin(), entries.end(),
            [](const GalleryEntry& a, const GalleryEntry& b) { return a.name < b.name; });
  int failures = 0;
  // The app's own palette scope switches the palette and the toolkit theme with the mode.
  qor::QorPaletteScope scope;
  for (qor::QorThemeMode mode : {qor::QorThemeMode::dark, qor::QorThemeMode::light}) {
    qor::qorThemeModeNotifier().setValue(mode);
    const QString name = qor::QorColors::isDark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (const GalleryEntry& entry : entries) {
      for (int width : widths) {
        if (!render(entry, name, width, out)) {
          std::fprintf(stderr, "qor_gallery: could not write %s\n", qPrintable(fileName(entry, name, width)));
          ++failures;
        }
      }
    }
  }
  writeIndex(entries, widths, out);
  std::printf("qor_gallery: %zu widgets written to %s\n", entries.size(), qPrintable(out.absolutePath()));
  return failures == 0 ? 0 : 1;
}
