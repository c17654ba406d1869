// Every file the app's resource lists name resolves under its ":/" path in
// a program that links the whole app, with the asset pack registered as the
// module registers it: the lists the pack carries (cmake/asset_pack.txt),
// the ones compiled in, and the fonts. Each reads byte for byte as the file
// in the source tree, so a pack built from older files fails too.
#include "lib/base/asset_pack.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

// The resource lists compiled into the module's layers, registered as their
// readers do the first time they are used.
static void registerCompiledInLists() {
  Q_INIT_RESOURCE(qor_sounds);
  Q_INIT_RESOURCE(kit_assets);
  Q_INIT_RESOURCE(logo_assets);
  Q_INIT_RESOURCE(auth_photos);
}

namespace qor {
namespace {

const QString kSourceRoot = QStringLiteral(QOR_SOURCE_DIR);

QString fromRoot(const QString& path) { return QFileInfo(path).absoluteFilePath().mid(kSourceRoot.size() + 1); }

// The resource lists cmake/asset_pack.txt names, from the source root.
QStringList packLists() {
  QFile file(kSourceRoot + QStringLiteral("/cmake/asset_pack.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList out;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw.left(raw.indexOf('#') < 0 ? raw.size() : raw.indexOf('#'))).trimmed();
    if (!line.isEmpty()) out.append(line);
  }
  return out;
}

struct Listed {
  QString resource;  // ":/assets/cabinet/cabinet.json"
  QString source;    // the file in the tree
};

// The files one .qrc names, with the paths they are read by.
QList<Listed> filesOf(const QString& qrc) {
  QFile file(qrc);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<Listed> out;
  QXmlStreamReader xml(&file);
  QString prefix;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("qresource")) {
      prefix = xml.attributes().value(QLatin1String("prefix")).toString();
      if (!prefix.endsWith(u'/')) prefix += u'/';
    } else if (xml.name() == QLatin1String("file")) {
      const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
      const QString path = xml.readElementText().trimmed();
      out.append({QLatin1Char(':') + prefix + (alias.isEmpty() ? path : alias),
                  QFileInfo(QFileInfo(qrc).dir(), path).absoluteFilePath()});
    }
  }
  EXPECT_FALSE(xml.hasError()) << qrc.toStdString();
  return out;
}

TEST(AssetPackPathsTest, EveryListedFileResolvesWithThePackRegistered) {
  registerCompiledInLists();
  ASSERT_TRUE(ensureAssetPack());
  const QStringList inPack = packLists();
  ASSERT_GE(inPack.size(), 5) << "cmake/asset_pack.txt names the pack's lists";
  const QSet<QString> compiledIn = {
      QStringLiteral("app/core/audio/qor_sounds.qrc"), QStringLiteral("app/core/kit/kit_assets.qrc"),
      QStringLiteral("app/core/widgets/motion/logo_assets.qrc"),
      QStringLiteral("app/features/auth/views/auth_photos.qrc")};
  QDirIterator lists(kSourceRoot + QStringLiteral("/app"), {QStringLiteral("*.qrc")}, QDir::Files,
                     QDirIterator::Subdirectories);
  int checked = 0;
  while (lists.hasNext()) {
    const QString qrc = lists.next();
    const QString name = fromRoot(qrc);
    SCOPED_TRACE(name.toStdString());
    // A new list goes in the pack or is compiled in and registered above.
    EXPECT_TRUE(inPack.contains(name) != compiledIn.contains(name));
    for (const Listed& listed : filesOf(qrc)) {
      SCOPED_TRACE(listed.resource.toStdString());
      QFile source(listed.source);
      ASSERT_TRUE(source.open(QIODevice::ReadOnly));
      QFile resource(listed.resource);
      ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
      EXPECT_TRUE(resource.readAll() == source.readAll());
      ++checked;
    }
  }
  EXPECT_GT(checked, 400) << "the walk reads every list";
  // The fonts: the text and icon faces compiled in, the emoji font in the pack.
  for (const char* font : {":/qor/fonts/Inter-Regular.otf", ":/qor/fonts/MaterialIcons-Regular.ttf",
                           ":/qor/fonts/NotoColorEmoji.ttf"}) {
    SCOPED_TRACE(font);
    QFile file(QString::fromLatin1(font));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 100'000);
  }
}

}  // namespace
}  // namespace qor
