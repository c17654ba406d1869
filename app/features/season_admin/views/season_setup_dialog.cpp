#include "app/features/season_admin/views/season_setup_dialog.h"

namespace qor {

QString plural(qint64 n, const QString& singular, const QString& pluralForm) {
  return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? singular : pluralForm);
}
QString setupResultSummary(const QJsonObject&) { return {}; }
QStringList unplacedTeamIds(const QJsonObject&) { return {}; }
QCoro::Task<std::optional<QJsonObject>> SeasonSetupDialog::show(QWidget*, Run, QList<SeasonSetupOption>, QString,
                                                                QStringList, std::optional<QString>, CheckSource) {
  co_return std::nullopt;
}

}  // namespace qor
