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
// "Set up: 2 divisions copied · 8 teams placed · 8 enrolled · 8 slates (0 unplaced)";
// a missing count reads 0.
QString setupResultSummary(const QJsonObject& result);
// The "unplaced_team_ids" of a result as texts; empty when missing.
QStringList unplacedTeamIds(const QJsonObject& result);
// The source the dialog starts on: the first finished (completed or
// archived) option, else the first option, else "" (none).
QString initialSetupSource(const QList<SeasonSetupOption>& options);

// Runs Set up season for one season from a chosen source. Set up places
// teams for good, so a source other than the one the caller already checked
// (`checkedSourceId`) is checked with `checkSource` before anything runs, and
// a refusal is shown in the dialog. While the run is on its way the dialog
// is held (no Escape, Back or scrim) and its actions are disabled; a failure
// shows its friendly text and a snack bar, and the admin may choose again.
// The outcome's summary shows in a snack bar, on the warning colour when
// teams stay unplaced; such a run keeps the dialog open on the unplaced
// teams with only "Close". View keys "season-setup-dialog",
// "season-setup-previous", "season-setup-step-up-<i>", "season-setup-error",
// "season-setup-summary", "season-setup-unplaced-<i>", "season-setup-cancel",
// "season-setup-confirm", "season-setup-close".
class SeasonSetupDialog {
 public:
  // Sets the season up from `previousSeasonId` ("" for none) and gives the result map.
  using Run = std::function<QCoro::Task<QJsonObject>(QString previousSeasonId)>;
  // Checks a source before the set-up runs: a refusal to show (a pending or
  // unreadable promotion / relegation), none when the source may be used.
  using CheckSource = std::function<QCoro::Task<std::optional<QString>>(QString sourceSeasonId)>;
  // The result map, or none when the admin cancelled. `checkedSourceId` is
  // the source the caller already checked. A run that succeeds after the
  // layer was taken down still shows its snack bar, and this completes with
  // its result only once that run has ended, so the caller's reload follows it.
  static QCoro::Task<std::optional<QJsonObject>> show(QWidget* context, Run run, QList<SeasonSetupOption> options,
                                                      QString seasonName, QStringList stepUps = {},
                                                      std::optional<QString> checkedSourceId = std::nullopt,
                                                      CheckSource checkSource = {});
};

}  // namespace qor
