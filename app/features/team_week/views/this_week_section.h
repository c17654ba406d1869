#pragma once

#include "app/features/team_week/models/team_week.h"
#include "lib/base/load_ticket.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// One deadline of the week card ("week-<kind>-<id>"): the kind's icon, the
// line above the detail, a chevron; a click anywhere opens the route.
class WeekDeadlineRow : public QWidget {
  Q_OBJECT
 public:
  WeekDeadlineRow(WeekDeadline deadline, QDateTime now, std::function<void(QString)> onOpen, QWidget* parent = nullptr);

  const WeekDeadline& deadline() const { return deadline_; }
  bool isUrgent() const { return urgent_; }
  QString detailText() const { return detail_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  WeekDeadline deadline_;
  QString detail_;
  bool urgent_ = false;
  std::function<void(QString)> onOpen_;
};

// The "THIS WEEK" card over a loaded week ("this-week"): one row a deadline
// judged at `now`, the readiness chips (the Discord count only while Discord
// features are live) and the names of riders who have not answered or are out.
QWidget* thisWeekCard(const TeamWeek& week, const QDateTime& now, bool discordLive,
                      std::function<void(QString)> onOpen);

// A team's week on the race desk and in the coach view. Takes no space until
// the week of its own team has arrived; a row opens its route and coming back
// reloads the week, keeping the old card until the new one arrives.
class ThisWeekSection : public QWidget {
  Q_OBJECT
 public:
  explicit ThisWeekSection(QString teamId, QWidget* parent = nullptr);

  const QString& teamId() const { return teamId_; }
  // Another team forgets the shown week at once and loads that team's.
  void setTeamId(const QString& teamId);
  void load();
  const std::optional<TeamWeek>& week() const { return week_; }
  // Whether a week of the section's own team is loaded (and the card shown).
  bool showsWeek() const { return week_ && week_->teamId == teamId_; }

  // How a row's route is opened; awaited, then the week is loaded again.
  // The app router's push by default.
  using Opener = std::function<QCoro::Task<>(QString route)>;
  void setOpener(Opener opener) { opener_ = std::move(opener); }
  void open(const QString& route);

 Q_SIGNALS:
  void loaded();

 private:
  static QCoro::Task<> run(QPointer<ThisWeekSection> self, LoadTicket ticket, QString teamId);
  static QCoro::Task<> runOpen(QPointer<ThisWeekSection> self, Opener opener, QString route);
  void rebuild();

  QString teamId_;
  std::optional<TeamWeek> week_;
  LoadTickets loads_;
  Opener opener_;
  QWidget* body_ = nullptr;
};

}  // namespace qor
