#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace qor {

// The preview's answer: whether its optional checkbox was ticked.
struct PreviewAnswer {
  bool extra = false;
};

// What a bulk or for-good operation would do, as plain lines, before it is
// done: "This is what would happen (nothing has changed yet):", "• " and
// each line, the optional checkbox ["preview-extra"], "Cancel" and the
// confirm button ["preview-confirm"] (on the error colour when destructive).
// Nothing when cancelled or dismissed.
QCoro::Task<std::optional<PreviewAnswer>> confirmPreview(QWidget* context, QString confirmLabel, QStringList lines,
                                                         QString title, bool destructive = false,
                                                         std::optional<QString> extraLabel = std::nullopt);

// The text of a failed operation: the server-update text for a backend
// without the procedure, else the friendly text.
QString adminOpsErrorText(const std::exception_ptr& failure);

// Reason, dry run, preview, then the real run with the same reason. The
// dry run and everything before it end quietly when the view has gone; the
// real run's outcome is told in the window's messages even then (the change
// happened). A lost answer of the real run is told as such, never as a
// failure to repeat.
QCoro::Task<> dryThenDo(QWidget* context, QString doneText, std::function<QCoro::Task<QJsonObject>(QString)> dryRun,
                        std::function<QStringList(const QJsonObject&)> lines,
                        std::function<QCoro::Task<>(QString)> realRun, QString title);

// The preview lines of an erase dry run and of a merge answer.
QStringList eraseRiderLines(const QJsonObject& answer);
QStringList mergeRiderLines(const QJsonObject& answer, const QString& duplicate, const QString& kept);

// Erases a rider's account: reason, dry run (always forced, to list what
// goes), the preview (with "Erase anyway" for an open contract), the erase.
QCoro::Task<> eraseRiderFlow(QWidget* context, QString name, QString riderId);
// Folds a duplicate account into the one picked to keep.
QCoro::Task<> mergeRiderFlow(QWidget* context, QString duplicateId, QString duplicateName);

}  // namespace qor
