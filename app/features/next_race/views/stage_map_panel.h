#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/stage_profile.h"
#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// "UPCOMING" with a dot that breathes for five one-second passes (up, down,
// up, down, up) the first time the badge is placed, and never again; with
// motion reduced the dot is fully opaque at once.
class UpcomingBadge : public QWidget {
  Q_OBJECT
 public:
  explicit UpcomingBadge(QWidget* parent = nullptr);
  // The dot's opacity now (0.4 to 1).
  double pulse() const;
  bool isPulsing() const { return ctrl_.isRunning(); }
  bool hasStarted() const { return started_; }
  static constexpr int kPasses = 5;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void passEnded();

  Animation ctrl_;
  int pass_ = 0;
  bool started_ = false;
};

// The next stage at a glance ("races-next-panel"): its type, the upcoming
// badge and date, title, world and route, the profile chart and a stats
// line of distance, climbing and start; "NO STAGE" without one, and a
// skeleton of the same shape while the overview loads.
class StageMapPanel : public QWidget {
  Q_OBJECT
 public:
  StageMapPanel(bool wide, bool loading, std::optional<Stage> stage, std::optional<StageProfile> profile,
                QString leagueZone, QWidget* parent = nullptr);

  static QWidget* badge(const QString& text, const QColor& color);
  static QWidget* chip(const QString& text, const QColor& color);
  static QWidget* statItem(char16_t icon, const QString& text, const QString& key = {});
  static QWidget* placeholder(bool wide);

  // The title and subtitle lines and the start item as shown.
  static QString titleOf(const std::optional<Stage>& stage);
  static QString subtitleOf(const std::optional<Stage>& stage);
  static QString startOf(const QDateTime& raceDate, const QString& leagueZone);
};

}  // namespace qor
