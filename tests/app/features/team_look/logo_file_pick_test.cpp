// A picked logo file is measured on disk before a byte of it is read.
#include "app/features/team_look/services/logo_file_pick.h"

#include "lib/ui/file_dialogs.h"
#include "tests/support/harness/test_helpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Returns the path even when a check here fails, since EXPECT only records the failure. The file
// is flushed and closed when the QFile goes out of scope.
QString fileOf(const QTemporaryDir& dir, const char* name, qint64 size) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  // resize() makes a sparse file: a huge one costs no disk and no writing.
  EXPECT_TRUE(file.resize(size));
  // The position is still 0 after resize(), so this overwrites the zeros without changing the
  // size: 8 gives "pppppppp", which the dialog test compares byte for byte. Larger files stay
  // zeros.
  if (size > 0 && size < 16) file.write(QByteArray(size, 'p'));
  return path;
}

// An empty error marks a file that must be read whole. A read that should have been refused fails
// the check on c.error, and a wrong refusal fails on its message.
TEST(LogoFilePickTest, RefusesAFileByItsSizeOnDisk) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    QString path;
    QString error;  // empty: read
    qint64 size;
  };
  // The limit itself is accepted and one byte more is refused. The qint64 keeps the 4 GiB product,
  // 4294967296, from overflowing a 32-bit int.
  const std::vector<Case> cases = {
      {"small", fileOf(dir, "small.png", 8), "", 8},
      {"at the limit", fileOf(dir, "limit.png", kLogoFileMaxBytes), "", kLogoFileMaxBytes},
      {"over the limit", fileOf(dir, "big.png", kLogoFileMaxBytes + 1), "That file is too large — 16 MB max", 0},
      {"huge", fileOf(dir, "huge.png", qint64(4) * 1024 * 1024 * 1024), "That file is too large — 16 MB max", 0},
      {"empty", fileOf(dir, "empty.png", 0), "That file is empty", 0},
      {"missing", dir.filePath(QStringLiteral("nothing.png")), "Could not read that file", 0},
      {"a folder", dir.path(), "Could not read that file", 0},
  };
  for (const Case& c : cases) {
    try {
      const QByteArray bytes = readPickedLogoFile(c.path);
      EXPECT_TRUE(c.error.isEmpty()) << c.name;
      EXPECT_EQ(bytes.size(), c.size) << c.name;
    } catch (const LogoRejected& rejected) {
      EXPECT_EQ(rejected.message(), c.error) << c.name;
    }
  }
}

TEST(LogoFilePickTest, PicksThroughTheFileDialog) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ScriptedFileDialogs dialogs;
  setFileDialogsForTesting(&dialogs);
  QWidget context;
  const auto picker = logoFilePicker(&context);
  // Each answer is queued before its picker run, and nullopt stands for a dialog closed without a
  // choice. One picker serves all three runs.
  dialogs.enqueue(std::nullopt);
  EXPECT_EQ(test::run(picker()), std::nullopt);
  dialogs.enqueue(fileOf(dir, "logo.png", 8));
  EXPECT_EQ(test::run(picker()), QByteArray(8, 'p'));
  dialogs.enqueue(fileOf(dir, "big.png", kLogoFileMaxBytes + 1));
  EXPECT_THROW(test::run(picker()), LogoRejected);
  // The run that threw still counts as a request, because the file is refused after the dialog has
  // answered.
  ASSERT_EQ(dialogs.requests().size(), 3);
  EXPECT_EQ(dialogs.requests().at(0).options.nameFilters,
            QStringList{QStringLiteral("Images (*.png *.jpg *.jpeg *.webp)")});
  setFileDialogsForTesting(nullptr);
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// The hosts' preparation runs prepareLogoPng off the UI thread and keeps
// its rejection as a rejection.
TEST(LogoPrepareTest, MakesAPngOrRejectsWithTheUsersText) {
  const auto prepare = prepareLogoPngCallback();
  const QByteArray png = test::run(prepare(test::pngBytes(2000, 1000), kLogoMaxPngBytes, kLogoSizeLadder));
  const QImage image = QImage::fromData(png, "PNG");
  ASSERT_FALSE(image.isNull());
  // The 2:1 shape is kept: 2000 to 1024 is a factor of 0.512, and 1000 times 0.512 is 512.
  EXPECT_EQ(image.size(), QSize(1024, 512));
  EXPECT_LE(png.size(), kLogoMaxPngBytes);
  try {
    test::run(prepare(QByteArray("not an image"), kLogoMaxPngBytes, kLogoSizeLadder));
    // Reached only when nothing was thrown, so accepted garbage can't pass silently.
    ADD_FAILURE() << "garbage was accepted";
  } catch (const LogoRejected& rejected) {
    EXPECT_FALSE(rejected.message().isEmpty());
  }
}

}  // namespace
}  // namespace qor
