/*
 * Lets the user choose a logo image in a file dialog and hands back its bytes. A cancelled dialog
 * gives none, while a chosen file that can't be used ends in a LogoRejected thrown inside the
 * coroutine, so it reaches whoever awaits the pick.
 */
#include "app/features/team_look/services/logo_file_pick.h"

#include "lib/ui/file_dialogs.h"

#include <QFile>
#include <QFileInfo>

namespace qor {

namespace {

const QString kUnreadable = QStringLiteral("Could not read that file");

QCoro::Task<std::optional<QByteArray>> pickFile(QPointer<QWidget> context) {
  if (!context) co_return std::nullopt;
  FileDialogOptions options;
  options.title = QStringLiteral("Choose a logo");
  options.nameFilters = {QStringLiteral("Images (*.png *.jpg *.jpeg *.webp)")};
  const std::optional<QString> path = co_await fileDialogs().openFile(context, options);
  // The widget may be destroyed while the dialog is open; the QPointer is then null and the choice
  // is dropped unread.
  if (!path || !context) co_return std::nullopt;
  co_return readPickedLogoFile(*path);
}

}  // namespace

QByteArray readPickedLogoFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) throw LogoRejected(kUnreadable);
  if (info.size() > kLogoFileMaxBytes) throw LogoRejected(kLogoFileTooLarge);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw LogoRejected(kUnreadable);
  // One byte past the limit tells a file that grew since it was measured.
  const QByteArray bytes = file.read(kLogoFileMaxBytes + 1);
  // A read that fills the extra byte gives 20 MiB + 1 bytes, which proves the file is over the
  // limit.
  if (bytes.size() > kLogoFileMaxBytes) throw LogoRejected(kLogoFileTooLarge);
  if (bytes.isEmpty()) throw LogoRejected(QStringLiteral("That file is empty"));
  return bytes;
}

KitSponsorCallbacks::PickLogo logoFilePicker(QPointer<QWidget> context) {
  return [context] { return pickFile(context); };
}

}  // namespace qor
