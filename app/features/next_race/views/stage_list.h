#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/next_race/models/races_rules.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QDateTime;

namespace qor {

class QorTextBox;

// Opens a stage's page, on a tab when one is named.
using OpenStage = std::function<void(const QString& stageId, const std::optional<QString>& tab)>;

// The small label of a stage's live state ("RACING", "RESULTS PENDING",
// "CANCELLED") in its role colour.
class StageStateChip : public QWidget {
  Q_OBJECT
 public:
  explicit StageStateChip(StageRowState state, QWidget* parent = nullptr);
  StageRowState state() const { return state_; }
  QString text() const;
  static QString textOf(StageRowState state);
  static QColor colorOf(StageRowState state);

 private:
  StageRowState state_;
  QorTextBox* box_ = nullptr;
};

// One stage of the season ("races-stage-<id>"): its number in the type's
// colour, name (with "NEXT" for the next stage), world, distance, climbing
// and date, and its type or live state; completed and cancelled stages are
// dimmed. A tap opens the stage's page.
class StageRow : public TapTarget {
  Q_OBJECT
 public:
  StageRow(Stage stage, bool isNext, OpenStage open, const QDateTime& now, QWidget* parent = nullptr);
  const Stage& stage() const { return stage_; }
  bool isNext() const { return isNext_; }
  bool isDimmed() const;
  QString typeLabel() const;
  QColor typeColor() const;
  // The second line: world, distance, climbing and date that are known.
  static QString detailLine(const Stage& stage);
  QSize minimumSizeHint() const override;

 private:
  static QWidget* frameOf(const Stage& stage, bool isNext, const QDateTime& now);
  Stage stage_;
  bool isNext_;
};

// The season's stages in one or two columns (two from 610 px), or
// "No stages found for this season.".
class StageList : public QWidget {
  Q_OBJECT
 public:
  StageList(bool wide, const QList<Stage>& stages, const std::optional<Stage>& nextStage, OpenStage open,
            const QDateTime& now, QWidget* parent = nullptr);
};

// Six placeholder rows in the list's grid ("races-skeleton-stages").
class StageListSkeleton : public QWidget {
  Q_OBJECT
 public:
  explicit StageListSkeleton(bool wide, QWidget* parent = nullptr);
};

// A small bold label of the overview's chips: `text` in `textColor` on
// `color` at `fillAlpha`, bordered with it at `borderAlpha` (none at 0).
QorTextBox* racesChip(const QString& text, const QColor& color, const QColor& textColor, qreal fillAlpha,
                      qreal borderAlpha, int weight, qreal letterSpacing, qreal radius = 6);

// The responsive grid of stage rows: at least 300 wide, at most two columns.
QWidget* stageGrid(bool wide, const QList<QWidget*>& tiles);

}  // namespace qor
