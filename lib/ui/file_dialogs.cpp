#include "lib/ui/file_dialogs.h"

#include "lib/base/async.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace qor {

FileDialogs::~FileDialogs() = default;

namespace {

using Answer = std::optional<QString>;
using Answers = std::optional<QStringList>;

// Resumes the waiter from a posted call, never from inside the dialog's own
// signals or its parent's destructor.
void completeSoon(Completer<Answers> done, Answers answer) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [done, answer]() mutable { done.complete(answer); }, Qt::QueuedConnection);
}

// The working folder of a desktop app is wherever it was started from (the
// build folder, say), never a place the user chose: without a folder of its
// own a dialog starts in the user's documents.
QString startFolder(const QString& directory) {
  if (!directory.isEmpty()) return directory;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents;
  return QDir::homePath();
}

QCoro::Task<Answers> showDialog(QWidget* parent, FileDialogOptions options, QFileDialog::FileMode fileMode) {
  QPointer<QFileDialog> dialog = new QFileDialog(parent, options.title, startFolder(options.directory));
  dialog->setAcceptMode(fileMode == QFileDialog::AnyFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(fileMode);
  if (!options.nameFilters.isEmpty()) dialog->setNameFilters(options.nameFilters);
  if (!options.defaultSuffix.isEmpty()) dialog->setDefaultSuffix(options.defaultSuffix);
  if (!options.suggestedName.isEmpty()) dialog->selectFile(options.suggestedName);

  Completer<Answers> done;
  QFileDialog* raw = dialog.data();
  QObject::connect(raw, &QDialog::finished, raw, [done, raw](int result) {
    // Checked first: a dialog being destroyed reports Rejected and must not be asked for more.
    if (result != QDialog::Accepted) return completeSoon(done, std::nullopt);
    const QStringList chosen = raw->selectedFiles();
    completeSoon(done, chosen.isEmpty() ? Answers() : Answers(chosen));
  });
  // The parent (and with it the dialog) went away before an answer.
  QObject::connect(raw, &QObject::destroyed, QCoreApplication::instance(),
                   [done] { completeSoon(done, std::nullopt); });
  dialog->open();
  Answers answer = co_await done;
  if (dialog) dialog->deleteLater();
  co_return answer;
}

QCoro::Task<Answer> showSingle(QWidget* parent, FileDialogOptions options, QFileDialog::FileMode fileMode) {
  QCoro::Task<Answers> shown = showDialog(parent, std::move(options), fileMode);
  const Answers chosen = co_await std::move(shown);
  if (!chosen) co_return std::nullopt;
  co_return chosen->first();
}

}  // namespace

QCoro::Task<Answer> SystemFileDialogs::openFile(QWidget* parent, FileDialogOptions options) {
  return showSingle(parent, std::move(options), QFileDialog::ExistingFile);
}

QCoro::Task<Answers> SystemFileDialogs::openFiles(QWidget* parent, FileDialogOptions options) {
  return showDialog(parent, std::move(options), QFileDialog::ExistingFiles);
}

QCoro::Task<Answer> SystemFileDialogs::saveFile(QWidget* parent, FileDialogOptions options) {
  return showSingle(parent, std::move(options), QFileDialog::AnyFile);
}

Answer ScriptedFileDialogs::answer(Kind kind, FileDialogOptions options) {
  requests_.append(Request{kind, std::move(options)});
  if (answers_.empty()) return std::nullopt;
  Answer next = std::move(answers_.front());
  answers_.pop_front();
  return next;
}

QCoro::Task<Answer> ScriptedFileDialogs::openFile(QWidget*, FileDialogOptions options) {
  co_return answer(Kind::open, std::move(options));
}

QCoro::Task<Answers> ScriptedFileDialogs::openFiles(QWidget*, FileDialogOptions options) {
  if (manyAnswers_.empty()) {
    const Answer single = answer(Kind::openMany, std::move(options));
    co_return single ? Answers(QStringList{*single}) : Answers();
  }
  requests_.append(Request{Kind::openMany, std::move(options)});
  Answers next = std::move(manyAnswers_.front());
  manyAnswers_.pop_front();
  co_return next;
}

QCoro::Task<Answer> ScriptedFileDialogs::saveFile(QWidget*, FileDialogOptions options) {
  co_return answer(Kind::save, std::move(options));
}

namespace {
FileDialogs* g_testDialogs = nullptr;
}

FileDialogs& fileDialogs() {
  if (g_testDialogs) return *g_testDialogs;
  static SystemFileDialogs system;
  return system;
}

void setFileDialogsForTesting(FileDialogs* dialogs) {
  g_testDialogs = dialogs;
}

}  // namespace qor
