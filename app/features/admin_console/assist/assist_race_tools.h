#pragma once

#include "app/features/admin_console/assist/assist_action_form.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// A race a rider can answer for: a league stage or a ZRL round of their team.
struct AssistRace {
  QString kind;  // "stage" or "zrl"
  QString id;
  QString label;
};

// The rider's next races (up to six league stages, then up to six ZRL
// rounds of their team) as chips ["assist-race-<id>"], and the answer chips
// ["assist-answer-yes|maybe|no"]. Reports {kind, id, status} for the chosen
// race, or nothing while none is chosen. A failed read shows the load error
// with Retry instead of a list that would look empty.
class AssistAvailabilityPicker : public QWidget {
  Q_OBJECT
 public:
  AssistAvailabilityPicker(std::optional<QString> teamId, std::function<void(AssistValues)> report,
                           QWidget* parent = nullptr);
  bool loaded() const { return loaded_; }
  const QList<AssistRace>& races() const { return races_; }
  QCoro::Task<> load();

 private:
  static QCoro::Task<> run(QPointer<AssistAvailabilityPicker> self);
  void rebuild();
  void report();

  std::optional<QString> teamId_;
  std::function<void(AssistValues)> report_;
  QList<AssistRace> races_;
  std::optional<QString> chosen_;
  QString answer_ = QStringLiteral("yes");
  bool loaded_ = false;
  std::exception_ptr failure_;
  int generation_ = 0;
  QVBoxLayout* body_;
};

// Reopens a team's locked league line-up for an hour or sets its starters
// for a stage, through the console's line-up procedures with the reason of
// the assist view. Stages that started within the last hour are still
// offered. Both buttons are off while one runs; the outcome is told in the
// window's messages even when the tool has gone.
class AssistLineupTool : public QWidget {
  Q_OBJECT
 public:
  AssistLineupTool(QString teamId, std::function<QString()> reason, QWidget* parent = nullptr);
  const QString& teamId() const { return teamId_; }
  bool loaded() const { return loaded_; }
  bool busy() const { return busy_; }
  const QStringList& starters() const { return starters_; }
  QCoro::Task<> load();
  QCoro::Task<> act(bool set);

 private:
  static QCoro::Task<> run(QPointer<AssistLineupTool> self);
  void rebuild();

  QString teamId_;
  std::function<QString()> reason_;
  QList<QPair<QString, QString>> stages_;
  QList<QPair<QString, QString>> roster_;
  std::optional<QString> chosen_;
  QStringList starters_;
  bool loaded_ = false;
  bool busy_ = false;
  std::exception_ptr failure_;
  int generation_ = 0;
  QVBoxLayout* body_;
};

}  // namespace qor
