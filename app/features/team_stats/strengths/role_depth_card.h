#pragma once

#include "app/features/team_stats/models/role_coverage.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QList>
#include <QWidget>

namespace qor {

// The four depth dots of one role: first choices filled in the primary
// colour, back-ups as primary rings, the rest as faint rings.
class RoleDepthDotsView : public QWidget {
  Q_OBJECT
 public:
  explicit RoleDepthDotsView(RoleDepthDots dots, QWidget* parent = nullptr);
  const RoleDepthDots& dots() const { return dots_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RoleDepthDots dots_;
};

// The role depth chart of a squad (or the whole team) ["role-depth-card"]:
// the heading, a key of the dots, what a line-up needs, one row per role in
// the coverage's order ["role-depth-<role key>": icon and label, verdict
// pill, depth dots and the riders' names], the next step, and for staff
// while a role is thin or a gap the action "Recruiting ideas"
// ["role-depth-recruiting"], which opens the recruiting page on the same
// squad.
class RoleDepthCard : public QWidget {
  Q_OBJECT
 public:
  RoleDepthCard(const TeamStatsScope& scope, QList<RoleDepth> coverage, int rosterCount, bool staff,
                QWidget* parent = nullptr);

  // Where "Recruiting ideas" leads: "/team-stats/recruiting" and the scope's query.
  const QString& recruitingLocation() const { return recruiting_; }

 private:
  QString recruiting_;
};

}  // namespace qor
