#include "lib/ui/file_dialogs.h"

#include "lib/base/async.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>

namespace qor {

FileDialogs::~FileDialogs() = default;

namespace {

using Answer = std::optional<QString>;

// Resumes the waiter from a posted call, never from inside the dialog's own
// signals or its parent's destructor.
void completeSoon(Completer<Answer> done, Answer answer) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [done, answer]() mutable { done.complete(answer); }, Qt::QueuedConnection);
}

QCoro::Task<Answer> showDialog(QWidget* parent, FileDialogOptions options, QFileDialog::AcceptMode mode) {
  QPointer<QFileDialog> dialog = new QFileDialog(parent, options.title, options.directory);
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!options.nameFilters.isEmpty()) dialog->setNameFilters(options.nameFilters);
  if (!options.defaultSuffix.isEmpty()) dialog->setDefaultSuffix(options.defaultSuffix);
  if (!options.suggestedName.isEmpty()) dialog->selectFile(options.suggestedName);

  Completer<Answer> done;
  QFileDialog* raw = dialog.data();
  QObject::connect(raw, &QDialog::finished, raw, [done, raw](int result) {
    // Checked first: a dialog being destroyed reports Rejected and must not be asked for more.
    if (result != QDialog::Accepted) return completeSoon(done, std::nullopt);
    const QStringList chosen = raw->selectedFiles();
    completeSoon(done, chosen.isEmpty() ? Answer() : Answer(chosen.first()));
  });
  // The parent (and with it the dialog) went away before an answer.
  QObject::connect(raw, &QObject::destroyed, QCoreApplication::instance(),
                   [done] { completeSoon(done, std::nullopt); });
  dialog->open();
  Answer answer = co_await done;
  if (dialog) dialog->deleteLater();
  co_return answer;
}

}  // namespace

QCoro::Task<Answer> SystemFileDialogs::openFile(QWidget* parent, FileDialogOptions options) {
  return showDialog(parent, std::move(options), QFileDialog::AcceptOpen);
}

QCoro::Task<Answer> SystemFileDialogs::saveFile(QWidget* parent, FileDialogOptions options) {
  return showDialog(parent, std::move(options), QFileDialog::AcceptSave);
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
