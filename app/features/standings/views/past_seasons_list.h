#pragma once

#include "lib/base/load_ticket.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace qor {

// One finished season (a row of "seasons").
struct PastSeason {
  QString id;
  QString name;
  QString status;
  std::optional<QDateTime> startDate;
  std::optional<QDateTime> endDate;

  // None without a text "id".
  static std::optional<PastSeason> fromRow(const QJsonObject& row);
  // "Mar 3, 2025 – Jun 28, 2025", "—" for a missing date.
  QString dateRange() const;
  // "completed" gives "COMPLETED"; "_" reads as a space.
  QString statusLabel() const;
};

// The History tab's list of finished seasons, newest first. A tap on a
// season opens the season report of the user's team: the club they own,
// else the team they ride for. A failed read shows the error with Retry
// (not "No completed seasons yet."), and a failed owner lookup is a failure
// too: falling back to the roster team would open another team's reports.
class PastSeasonsList : public QWidget {
  Q_OBJECT
 public:
  // What an earlier list of the same page read, so a list built again when
  // the page rebuilds shows it at once and reads again quietly.
  struct Memo {
    QList<PastSeason> seasons;
    std::optional<QString> teamId;
  };
  explicit PastSeasonsList(std::shared_ptr<std::optional<Memo>> memo = {}, QWidget* parent = nullptr);

  bool isLoaded() const { return loaded_; }
  const QList<PastSeason>& seasons() const { return seasons_; }
  const std::optional<QString>& teamId() const { return teamId_; }
  // Loud: the list empties until the answer. Quiet: what is shown stays.
  void reload(bool quiet = false);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Loaded {
    QList<PastSeason> seasons;
    std::optional<QString> teamId;
  };
  static QCoro::Task<> run(QPointer<PastSeasonsList> self, LoadTicket ticket);
  static QCoro::Task<Loaded> read();
  void rebuild();
  void open(const PastSeason& season);

  QList<PastSeason> seasons_;
  std::optional<QString> teamId_;
  std::exception_ptr error_;
  bool loaded_ = false;
  bool started_ = false;
  LoadTickets loads_;
  QWidget* body_ = nullptr;
  std::shared_ptr<std::optional<Memo>> memo_;
};

}  // namespace qor
