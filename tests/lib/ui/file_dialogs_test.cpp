/*
 * Drives the file dialogs through their coroutine interface. answerDialog() starts a task, waits
 * for the QFileDialog to appear under the parent, lets the test act on it and waits for the
 * answer. The fixture supplies a temporary folder and a parent window for these real dialogs. The
 * last test swaps in ScriptedFileDialogs, which answers from a queue and shows nothing.
 */
#include "lib/ui/file_dialogs.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>

namespace qor {
namespace {

// Runs `task` while `act` drives the dialog once it is showing.
template <class T, class Act>
std::optional<T> answerDialog(QCoro::Task<std::optional<T>> task, QWidget* parent, Act act) {
  // The outer optional says whether the task has finished, the inner one is its answer, empty when
  // cancelled. It is shared because the coroutine may still be running if a wait below times out.
  auto out = std::make_shared<std::optional<std::optional<T>>>();
  // The task and result are parameters, not captures: a coroutine keeps its parameters in its own
  // frame, while captures would die with this temporary lambda.
  auto wrapper = [](QCoro::Task<std::optional<T>> t,
                    std::shared_ptr<std::optional<std::optional<T>>> o) -> QCoro::Task<> {
    *o = co_await std::move(t);
  }(std::move(task), out);
  // Turns null if the dialog is deleted, so act is not run on a dead one.
  QPointer<QFileDialog> dialog;
  EXPECT_TRUE(test::waitUntil([&] {
    dialog = parent->findChild<QFileDialog*>();
    return dialog && dialog->isVisible();
  }));
  // act may destroy the parent, as one test does, so parent must not be used after this.
  if (dialog) act(dialog.data());
  EXPECT_TRUE(test::waitUntil([&] { return out->has_value(); }));
  // An unfinished task also gives an empty answer here; the failed wait above tells it from a
  // cancelled one.
  return out->value_or(std::nullopt);
}

class SystemFileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    window->show();
  }
  QTemporaryDir dir;
  // Held by pointer so that a test can destroy it while a dialog is open.
  std::unique_ptr<QWidget> window;
  SystemFileDialogs dialogs;
};

TEST_F(SystemFileDialogsTest, OpenAnswersTheChosenFileAndIsWindowModal) {
  const QString file = dir.filePath("standings.csv");
  // The file has to exist, because a dialog in ExistingFile mode does not accept a missing one.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  FileDialogOptions options;
  options.title = "Import results";
  options.directory = dir.path();
  options.nameFilters = {"Tables (*.csv)", "All files (*)"};
  const auto answer = answerDialog(dialogs.openFile(window.get(), options), window.get(), [&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Import results"));
    EXPECT_EQ(d->windowModality(), Qt::WindowModal);
    EXPECT_EQ(d->nameFilters(), options.nameFilters);
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
    d->selectFile(file);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
  });
  EXPECT_EQ(answer, file);
  // Lets a deferred deletion of the dialog run before the check.
  test::pumpEvents();
  EXPECT_EQ(window->findChild<QFileDialog*>(), nullptr);  // cleaned up
}

TEST_F(SystemFileDialogsTest, OpenFilesAnswersEveryChosenFile) {
  QStringList files;
  for (const char* name : {"a.png", "b.pdf"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    files.append(f.fileName());
  }
  FileDialogOptions options;
  options.directory = dir.path();
  const auto answer = answerDialog(dialogs.openFiles(window.get(), options), window.get(), [&](QFileDialog* d) {
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
    // Several names go into the dialog's name field in quotes, relative to its folder.
    d->selectFile(QStringLiteral("\"a.png\" \"b.pdf\""));
    QMetaObject::invokeMethod(d, "accept");
  });
  ASSERT_TRUE(answer);
  QStringList chosen = *answer;
  // The order of the answer is not relied on; files is already in sorted order.
  chosen.sort();
  EXPECT_EQ(chosen, files);
}

TEST_F(SystemFileDialogsTest, SaveSuggestsTheNameAndAddsTheSuffix) {
  FileDialogOptions options;
  options.directory = dir.path();
  options.suggestedName = "standings";
  options.defaultSuffix = "png";
  const auto answer = answerDialog(dialogs.saveFile(window.get(), options), window.get(), [&](QFileDialog* d) {
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    // Accepted untouched, so the answer comes from the options alone: "standings" plus the suffix
    // "png" in the given folder.
    QMetaObject::invokeMethod(d, "accept");
  });
  EXPECT_EQ(answer, dir.filePath("standings.png"));
}

TEST_F(SystemFileDialogsTest, WithoutAFolderTheDialogsStartInTheDocumentsNotTheWorkingFolder) {
  // The user's folders as the desktop names them (user-dirs.dirs).
  const QString documents = QDir(dir.filePath("Documents")).absolutePath();
  ASSERT_TRUE(QDir().mkpath(documents));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("config")));
  QFile dirs(dir.filePath("config/user-dirs.dirs"));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
  dirs.close();
  // The environment and the working folder belong to the whole process, so both are saved here and
  // put back at the end.
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
  const QString working = QDir::currentPath();
  ASSERT_TRUE(QDir().mkpath(dir.filePath("started-here")));
  // A folder other than Documents, so a dialog that fell back to the working folder would fail the
  // check.
  ASSERT_TRUE(QDir::setCurrent(dir.filePath("started-here")));
  FileDialogOptions options;
  options.suggestedName = "calendar.ics";
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "save" : "open");
    auto task = save ? dialogs.saveFile(window.get(), options) : dialogs.openFile(window.get(), options);
    answerDialog(std::move(task), window.get(), [&](QFileDialog* d) {
      EXPECT_EQ(QDir(d->directory()).absolutePath(), documents);
      d->reject();
    });
  }
  QDir::setCurrent(working);
  // A null value means the variable was not set, which differs from set but empty, so it is
  // removed again.
  if (config.isNull()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", config);
}

TEST_F(SystemFileDialogsTest, CancellingOrLosingTheParentAnswersNothing) {
  EXPECT_EQ(answerDialog(dialogs.openFile(window.get(), {}), window.get(), [](QFileDialog* d) { d->reject(); }),
            std::nullopt);
  // Copied first, since window is reset while the dialog is open. Losing the parent takes the
  // dialog along, and the task must still finish, with no answer.
  QWidget* raw = window.get();
  EXPECT_EQ(answerDialog(dialogs.saveFile(raw, {}), raw, [&](QFileDialog*) { window.reset(); }), std::nullopt);
}

TEST(ScriptedFileDialogsTest, AnswersInOrderThenCancelsAndRecordsRequests) {
  ScriptedFileDialogs scripted;
  setFileDialogsForTesting(&scripted);
  scripted.enqueue(QStringLiteral("/tmp/a.png"));
  scripted.enqueue(std::nullopt);
  FileDialogOptions options;
  options.suggestedName = "a.png";
  EXPECT_EQ(test::run(fileDialogs().saveFile(nullptr, options)), QStringLiteral("/tmp/a.png"));
  // Takes the queued empty answer. The next call finds the queue used up and is cancelled as well.
  EXPECT_EQ(test::run(fileDialogs().openFile(nullptr, {})), std::nullopt);
  EXPECT_EQ(test::run(fileDialogs().openFile(nullptr, {})), std::nullopt);
  ASSERT_EQ(scripted.requests().size(), 3);
  EXPECT_EQ(scripted.requests()[0].kind, ScriptedFileDialogs::Kind::save);
  EXPECT_EQ(scripted.requests()[0].options.suggestedName, QStringLiteral("a.png"));
  EXPECT_EQ(scripted.requests()[1].kind, ScriptedFileDialogs::Kind::open);
  // scripted is a local, so the system dialogs must be back in place before it goes.
  setFileDialogsForTesting(nullptr);
  EXPECT_NE(dynamic_cast<SystemFileDialogs*>(&fileDialogs()), nullptr);
}

}  // namespace
}  // namespace qor
