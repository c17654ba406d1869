#pragma once

#include "app/core/league/season_progress.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class SeasonRider;

// Where the season stands, as the stage dots draw it: one slot a stage of
// equal width with 6 px connectors between them; a dot done (filled),
// current (a ring with a glow) or upcoming (a thin ring), and under it, on
// request, its number. Both forms of the season progress bar paint with it.
struct StageDotsPainter {
  static constexpr double kConnector = 6;

  int currentStage = 0;
  int totalStages = 0;
  double dotSize = 12;
  bool numbers = true;

  enum class DotState { done, current, upcoming };
  DotState stateOf(int stage) const;
  // The slot of stage `stage` (1-based) on a row `width` wide, from x = 0.
  QRectF slot(int stage, double width, double height) const;
  // The row's drawing: dots from y = `top`, numbers 4 px under them.
  void paint(QPainter& painter, double width, double top) const;
};

// The season's progress ("season-bar" full, "season-progress-bar" compact).
// The full form, a card for the manager home: "SEASON PROGRESS" with the
// pills (paused, the countdown to the next stage, the transfer window), the
// title and the stage label, the stage dots with their numbers (the season
// rider above them in play), and while paused the paused title and detail.
// The compact form, for the sidebar: the title in capitals with the status
// ("PAUSED", "PRE-SEASON", "FINAL" or "<current>/<total>") and small dots.
// Without a season: "season-bar-none" ("season-bar-none-compact"); before
// the progress is known, nothing ("season-bar-unknown"). Follows
// the season progress notifier and the league settings. A stage slot opens
// that stage through the stage opener, where the stage ids reach it.
class SeasonProgressBar : public QWidget {
  Q_OBJECT
 public:
  enum class Situation { paused, preSeason, completed, inPlay };
  using StageOpener = std::function<void(QWidget* context, QString stageId)>;

  explicit SeasonProgressBar(bool compact = true, QWidget* parent = nullptr);

  // What a slot tap calls; the app's install sets it (stage pages).
  static StageOpener& stageOpener();

  static Situation situationOf(const SeasonProgress& progress);
  // "Paused", "Final standings", "Pre-season", "Pre-season · first race Mon 9 Mar", "Stage 3 of 8".
  static QString stageLabel(const SeasonProgress& progress);
  // The compact form's status: "PAUSED", "PRE-SEASON", "FINAL", "3/8"; nothing without a season.
  static QString statusText(const SeasonProgress& progress);
  // The countdown pill's text, none when there is none: "First race in 3 d",
  // "Next stage in 1 d", "Stage day".
  static std::optional<QString> countdownText(const SeasonProgress& progress);

  bool isCompact() const { return compact_; }

 private:
  void rebuild();
  QWidget* fullForm(const SeasonProgress& progress);
  QWidget* noSeasonForm();

  bool compact_;
  QWidget* content_ = nullptr;
};

// The dots row with a slot button a stage that has an id ("season-stage-<n>",
// "Stage <n>"), and the season rider above the dots when given its key.
class StageDotsRow : public QWidget {
  Q_OBJECT
 public:
  StageDotsRow(StageDotsPainter dots, QStringList stageIds, std::optional<QString> riderKey, double top,
               QWidget* parent = nullptr);

  const StageDotsPainter& dots() const { return dots_; }
  // The slot buttons, in stage order (null for a slot without an id).
  QList<QAbstractButton*> slots() const { return slots_; }
  SeasonRider* rider() const { return rider_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeRider();

  StageDotsPainter dots_;
  QStringList stageIds_;
  std::optional<QString> riderKey_;
  double top_;
  QList<QAbstractButton*> slots_;
  SeasonRider* rider_ = nullptr;
  int riderWidth_ = -1;
};

}  // namespace qor
