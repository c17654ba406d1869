#pragma once

#include "app/core/navigation/app_mode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class AdaptiveSheet;

// "View as Rider" for league staff ("view-as-rider-toggle"): turned on it
// ends a team view, goes to the manager home and stores manager (through
// `switchMode`), then runs `afterOn` (the drawer closes); turned off it only
// turns the flag off. While it is on, admin mode is not offered.
class ViewAsRiderToggle : public QWidget {
  Q_OBJECT
 public:
  ViewAsRiderToggle(std::function<void(AppMode)> switchMode, std::function<void()> afterOn = {}, int minimumHeight = 44,
                    QWidget* parent = nullptr);

  void toggle();

 private:
  void rebuild();

  std::function<void(AppMode)> switchMode_;
  std::function<void()> afterOn_;
  QPointer<QWidget> body_;
};

// "View as Team" for league staff ("view-as-team-picker"): opens the
// "Inspect Team" sheet with "Staff View (no team)" ("view-as-team-none")
// and one row per team ("view-as-team-<id>"), which works as that team
// through the team context. The teams are read once ("teams", id and name,
// by name ascending); a failed read leaves only the staff row. Nothing is
// shown for anyone who is not league staff.
class ViewAsTeamPicker : public QWidget {
  Q_OBJECT
 public:
  struct Team {
    QString id;
    QString name;
    bool operator==(const Team&) const = default;
  };
  using Fetch = std::function<QCoro::Task<QList<Team>>()>;

  explicit ViewAsTeamPicker(int minimumHeight = 44, QWidget* parent = nullptr);

  void openSheet();
  // The teams read so far (empty until the read has answered).
  static const QList<Team>& teams();

  // Tests: where the teams come from, and forgetting what was read.
  static void setFetchForTesting(Fetch fetch);
  static void resetForTesting();

 protected:
  bool event(QEvent* event) override;

 private:
  void rebuild();
  static QCoro::Task<> loadTeams();
  QWidget* sheetBody(AdaptiveSheet* sheet) const;

  int minimumHeight_;
  bool shown_ = false;
  QPointer<QWidget> body_;
};

}  // namespace qor
