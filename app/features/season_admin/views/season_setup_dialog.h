#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// A season offered as a source (set-up, copying divisions).
struct SeasonSetupOption {
  QString id;
  QString name;
  QString status;
  bool operator==(const SeasonSetupOption&) const = default;
};

// "{n} {singular}" when n is exactly 1, else "{n} {pluralForm}".
QString plural(qint64 n, const QString& singular, const QString& pluralForm);
QString setupResultSummary(const QJsonObject& result);
QStringList unplacedTeamIds(const QJsonObject& result);

class SeasonSetupDialog {
 public:
  // Sets the season up from `previousSeasonId` ("" for none) and gives the result map.
  using Run = std::function<QCoro::Task<QJsonObject>(QString previousSeasonId)>;
  // Checks a source before the set-up runs: a refusal to show (a pending or
  // unreadable promotion / relegation), none when the source may be used.
  using CheckSource = std::function<QCoro::Task<std::optional<QString>>(QString sourceSeasonId)>;
  // The result map, or none when the admin cancelled. `preselectedId` is the
  // source already checked by the caller.
  static QCoro::Task<std::optional<QJsonObject>> show(QWidget* context, Run run, QList<SeasonSetupOption> options,
                                                      QString seasonName, QStringList stepUps = {},
                                                      std::optional<QString> preselectedId = std::nullopt,
                                                      CheckSource checkSource = {});
};

}  // namespace qor
