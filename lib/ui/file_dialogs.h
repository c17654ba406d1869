#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <deque>
#include <optional>

class QWidget;

namespace qor {

struct FileDialogOptions {
  QString title;
  QString directory;        // where the dialog starts; empty: the user's documents (else home), never the working folder
  QStringList nameFilters;  // "Images (*.png *.jpg)", "All files (*)"; the first is selected
  QString suggestedName;    // save: the proposed file name
  QString defaultSuffix;    // save: added when the user types a name without one ("png")
};

// The system's file open and save dialogs. Both are window-modal over
// `parent` and awaited (no nested event loop): the answer is the chosen
// path, or nullopt when the user cancelled or `parent` went away meanwhile,
// so callers re-check their own guard after the co_await as usual.
// Replaceable in tests (ScriptedFileDialogs).
class FileDialogs {
 public:
  virtual ~FileDialogs();
  // An existing file to open.
  virtual QCoro::Task<std::optional<QString>> openFile(QWidget* parent, FileDialogOptions options) = 0;
  // Existing files to open, several at once (never an empty list).
  virtual QCoro::Task<std::optional<QStringList>> openFiles(QWidget* parent, FileDialogOptions options) = 0;
  // Where to save; the dialog itself asks before replacing an existing file.
  virtual QCoro::Task<std::optional<QString>> saveFile(QWidget* parent, FileDialogOptions options) = 0;
};

// QFileDialog (the platform's native dialog where it has one).
class SystemFileDialogs final : public FileDialogs {
 public:
  QCoro::Task<std::optional<QString>> openFile(QWidget* parent, FileDialogOptions options) override;
  QCoro::Task<std::optional<QStringList>> openFiles(QWidget* parent, FileDialogOptions options) override;
  QCoro::Task<std::optional<QString>> saveFile(QWidget* parent, FileDialogOptions options) override;
};

// Answers from a script and records every request (tests). Answers are used
// in order; with none left the user "cancels" (nullopt).
class ScriptedFileDialogs final : public FileDialogs {
 public:
  enum class Kind { open, openMany, save };
  struct Request {
    Kind kind;
    FileDialogOptions options;
  };

  void enqueue(std::optional<QString> answer) { answers_.push_back(std::move(answer)); }
  // An answer for openFiles; with none queued it takes the next single answer as a list of one.
  void enqueueFiles(std::optional<QStringList> answer) { manyAnswers_.push_back(std::move(answer)); }
  const QList<Request>& requests() const { return requests_; }

  QCoro::Task<std::optional<QString>> openFile(QWidget* parent, FileDialogOptions options) override;
  QCoro::Task<std::optional<QStringList>> openFiles(QWidget* parent, FileDialogOptions options) override;
  QCoro::Task<std::optional<QString>> saveFile(QWidget* parent, FileDialogOptions options) override;

 private:
  std::optional<QString> answer(Kind kind, FileDialogOptions options);

  std::deque<std::optional<QString>> answers_;
  std::deque<std::optional<QStringList>> manyAnswers_;
  QList<Request> requests_;
};

// The dialogs in use: the system's unless a test installed others.
FileDialogs& fileDialogs();
// Installs `dialogs` (not owned); nullptr restores the system dialogs.
void setFileDialogsForTesting(FileDialogs* dialogs);

}  // namespace qor
