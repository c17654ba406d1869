#include "app/features/season_admin/views/season_restart_dialog.h"

#include <QStringList>

namespace qor {

QString seasonRestartModeName(SeasonRestartMode mode) {
  switch (mode) {
    case SeasonRestartMode::shift:
      return QStringLiteral("shift");
    case SeasonRestartMode::regenerate:
      return QStringLiteral("regenerate");
    case SeasonRestartMode::clear:
      return QStringLiteral("clear");
  }
  return QStringLiteral("shift");
}
QStringList restartCountLines(const QJsonObject&) { return {}; }
QString restartResultSummary(const QJsonObject&) { return {}; }
QCoro::Task<std::optional<QJsonObject>> SeasonRestartDialog::show(QWidget*, bool, OnRestart, QString) {
  co_return std::nullopt;
}

}  // namespace qor
