#pragma once

#include "lib/base/notifier.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class AdminLoader;

// One stage and division of the results status.
struct StageResultsRow {
  QString stageId;
  QString stageName = QStringLiteral("Stage");
  qint64 stageNumber = 0;
  QString division;
  QString state = QStringLiteral("waiting");
  std::optional<QDateTime> raceDate;  // local time
  std::optional<QDateTime> lastTry;   // local time
  std::optional<QString> lastError;
  bool requested = false;

  static StageResultsRow fromJson(const QJsonObject& row);
  // Failing, overdue or without a ZwiftPower event id.
  bool needsLook() const;
};

// Whether the results of the recent races came in, from one server read.
// An answer of another shape is the empty status; no field ever fails it.
struct ResultsStatus {
  QList<StageResultsRow> stages;
  std::optional<QDateTime> lastResultsFetch;  // local time
  QList<QJsonObject> riderDataRuns;
  QList<QJsonObject> zrlStandings;
  qint64 zrlResultsMissing = 0;

  static ResultsStatus fromJson(const QJsonValue& answer);
};

// A state's word and its colour in the active palette.
struct ResultsStateWord {
  QString word;
  QColor color;
};
ResultsStateWord resultsStateWords(const QString& state);

// One team that runs ZRL rounds.
struct ZrlTeamRow {
  QString teamId;
  QString teamName = QStringLiteral("Team");
  std::optional<QString> tag;
  std::optional<QString> leagueStatus;
  qint64 roundsAhead = 0;
  std::optional<QDateTime> nextAt;  // local time
  bool nextLineupPublished = false;
  qint64 nextStarters = 0;
  qint64 nextStartersWanted = 0;
  qint64 wtrlLinkMissing = 0;
  qint64 resultsMissing = 0;

  static QList<ZrlTeamRow> listFromJson(const QJsonValue& answer);
  // The one problem the admins are shown (first match wins), or none.
  std::optional<QString> problem(const QDateTime& now) const;
};

// The results status at "Results & data": the stages that need a look, the
// raced stages of the last 21 days, the rider-data runs and the ZRL figures;
// for league admins the ZRL entry (where installed) and "Run now" of the
// stage tick, which `runTick` answers (handed the button it came from).
class AdminResultsView : public QWidget {
  Q_OBJECT
 public:
  AdminResultsView(ValueNotifier<int>* refresh, bool leagueAdmin, std::function<void(QWidget* button)> runTick,
                   QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  QWidget* build(const ResultsStatus& status);

  bool leagueAdmin_;
  std::function<void(QWidget*)> runTick_;
  AdminLoader* loader_ = nullptr;
};

// The ZRL rounds at a glance: every team that runs them, flagged with at
// most one problem.
class AdminZrlView : public QWidget {
  Q_OBJECT
 public:
  explicit AdminZrlView(ValueNotifier<int>* refresh, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  AdminLoader* loader_ = nullptr;
};

// Reads "fn_admin_results_status" and "fn_admin_zrl_overview".
QCoro::Task<ResultsStatus> loadResultsStatus();
QCoro::Task<QList<ZrlTeamRow>> loadZrlOverview();

// Installs the results status ("results" / "status") and the ZRL overview
// ("zrl" / "zrl") into the console.
void installAdminOpsParts();

}  // namespace qor
