#include "lib/base/asset_pack.h"

#include "lib/base/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace qor {
namespace {

QByteArray builtPack() {
  QFile file(QStringLiteral(QOR_TEST_ASSET_PACK));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A pack that is missing, empty, of another kind or cut short is reported
// in one line naming it and refused; nothing reads from it.
TEST(AssetPackTest, AMissingOrBrokenPackIsReportedAndRefused) {
  const QByteArray pack = builtPack();
  ASSERT_GT(pack.size(), 1024) << "the build's pack is in place";
  struct Case {
    const char* name;
    std::optional<QByteArray> bytes;  // nullopt: no file at all
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", QByteArray()},
      {"another kind of file", QByteArray("RIFF\0\0\0\0WAVEfmt ", 16).repeated(8)},
      {"only the header", pack.left(20)},
      {"cut after its first kilobyte", pack.left(1024)},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral(".rcc"));
    if (c.bytes) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(*c.bytes);
    }
    LogCapture logs;
    EXPECT_FALSE(registerAssetPack(path));
    ASSERT_EQ(logs.lines().size(), 1);
    EXPECT_TRUE(logs.lines().front().startsWith(QStringLiteral("[Assets] ")));
    EXPECT_TRUE(logs.lines().front().contains(QFileInfo(path).absoluteFilePath()));
  }
}

// The build's pack registers (the test main has registered it already: a
// second registration of the same file is the same one) and its pictures
// and the emoji font read through the usual resource paths.
TEST(AssetPackTest, TheBuiltPackServesItsFilesUnderTheirResourcePaths) {
  LogCapture logs;
  EXPECT_TRUE(registerAssetPack(QStringLiteral(QOR_TEST_ASSET_PACK)));
  EXPECT_TRUE(ensureAssetPack());
  EXPECT_TRUE(logs.lines().isEmpty());
  for (const char* path : {":/assets/cabinet/cabinet.json", ":/assets/photoreal/trophies/sprites.json",
                           ":/qor/fonts/NotoColorEmoji.ttf"}) {
    SCOPED_TRACE(path);
    QFile file(QString::fromLatin1(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 0);
  }
}

// The pack is looked for in the folder of the code that asks (the module;
// here the test program), never in the working folder.
TEST(AssetPackTest, ThePackIsLookedForBesideTheModuleOnly) {
  const QString path = assetPackPath();
  EXPECT_EQ(QFileInfo(path).fileName(), QString::fromLatin1(kAssetPackFile));
  EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  QFile planted(QDir(elsewhere.path()).filePath(QString::fromLatin1(kAssetPackFile)));
  ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
  planted.write(builtPack());
  planted.close();
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  const QString whileElsewhere = assetPackPath();
  QDir::setCurrent(before);
  EXPECT_EQ(whileElsewhere, path);
}

}  // namespace
}  // namespace qor
