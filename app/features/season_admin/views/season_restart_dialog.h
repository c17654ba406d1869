#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

enum class SeasonRestartMode { shift, regenerate, clear };
// "shift", "regenerate" or "clear": the mode as the backend names it.
QString seasonRestartModeName(SeasonRestartMode mode);

// The count lines of a restart answer and its one-line summary.
QStringList restartCountLines(const QJsonObject& answer);
QString restartResultSummary(const QJsonObject& answer);

class SeasonRestartDialog {
 public:
  // Runs the restart (a trial when `dryRun`) and gives its answer.
  using OnRestart = std::function<QCoro::Task<QJsonObject>(SeasonRestartMode mode, std::optional<QDate> firstRace,
                                                           bool dryRun)>;
  // The answer of a completed restart, none when the admin cancelled.
  static QCoro::Task<std::optional<QJsonObject>> show(QWidget* context, bool canRegenerate, OnRestart onRestart,
                                                      QString seasonName);
};

}  // namespace qor
