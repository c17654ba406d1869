/*
 * Drives saveUserFile through scripted dialogs instead of real ones and checks what lands in a
 * temporary folder. A test enqueues the path to be "chosen" before it saves; with nothing
 * enqueued, the dialog counts as cancelled.
 */
#include "app/core/platform/save_user_file.h"

#include "lib/base/error.h"
#include "lib/ui/file_dialogs.h"
#include "tests/support/harness/test_helpers.h"

#include <QFile>
#include <QTemporaryDir>

namespace qor {
namespace {

class SaveUserFileTest : public ::testing::Test {
 protected:
  // The pointer refers to a member of the fixture, so TearDown has to clear it before that member
  // is destroyed.
  void SetUp() override { setFileDialogsForTesting(&dialogs); }
  void TearDown() override { setFileDialogsForTesting(nullptr); }

  static QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
};

TEST_F(SaveUserFileTest, ACancelledDialogWritesNothing) {
  EXPECT_FALSE(test::run(saveUserFile("qor_calendar.ics", "BEGIN:VCALENDAR", "Save the Qorvane Dizuro calendar")));
  ASSERT_EQ(dialogs.requests().size(), 1);
  EXPECT_EQ(dialogs.requests()[0].options.title, "Save the Qorvane Dizuro calendar");
  EXPECT_EQ(dialogs.requests()[0].options.suggestedName, "qor_calendar.ics");
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SaveUserFileTest, SavingReplacesAnExistingFileEntirely) {
  const QString path = dir.filePath("card.png");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is far longer than "new", so a save that did not truncate would leave a tail
    // of 'o' bytes.
    old.write(QByteArray(1000, 'o'));
  }
  dialogs.enqueue(path);
  EXPECT_EQ(test::run(saveUserFile("card.png", "new", "Save the card")), path);
  EXPECT_EQ(contents(path), "new");
}

TEST_F(SaveUserFileTest, AFailedWriteReachesTheCaller) {
  // The parent folder does not exist, so the file cannot be opened for writing.
  dialogs.enqueue(dir.filePath("missing-folder/card.png"));
  EXPECT_THROW(test::run(saveUserFile("card.png", "x", "Save the card")), Error);
}

}  // namespace
}  // namespace qor
