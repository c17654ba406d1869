#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// Shows the join-league screen in place of a League-only team page while the
// staff's own team is outside the League. A user without a context, without
// staff capabilities or viewing the app as another team passes through to
// the page, and so does anyone while the team's status is unknown. The gate
// decides from the status it read when it started (the status it finds
// remembered, else the one read arrives) and does not follow later changes.
class LeagueTeamGate : public QWidget {
  Q_OBJECT
 public:
  using PageBuilder = std::function<QWidget*()>;

  explicit LeagueTeamGate(PageBuilder page, QWidget* parent = nullptr);

  // Whether the join-league screen is shown in place of the page.
  bool isBlocking() const;
  QWidget* shown() const { return shown_; }

 private:
  static QCoro::Task<> readStatus(QPointer<LeagueTeamGate> self, QString teamId);
  void show(std::optional<QString> status);

  PageBuilder page_;
  std::optional<QString> teamId_;
  std::optional<QString> status_;
  QPointer<QWidget> shown_;
  bool blocking_ = false;
};

}  // namespace qor
