#pragma once

#include "app/features/race_plan/race_plan_api.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace qor {

class QorIconGlyph;
class QorTextLine;

namespace ui {
class TileGridLayout;
}

// One fact of a desk stage card: a faintly tinted rounded box with a row of
// the icon, the label and an optional trailing view (a chip), the value
// below it and, when there is one, the detail in secondary text.
class DeskTile : public QWidget {
  Q_OBJECT
 public:
  DeskTile(char16_t icon, const QString& label, const QString& value, const QString& detail,
           QWidget* trailing = nullptr, QWidget* parent = nullptr);
  const QString& value() const { return value_; }
  const QString& detail() const { return detail_; }
  QWidget* trailing() const { return trailing_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString value_;
  QString detail_;
  QWidget* trailing_;
};

// The race desk's card of one coming stage: where the team stands on its
// line-up, plan, objective and availability, how long until the line-ups
// lock or the race starts, and the way into the stage page's briefing or
// tactics tab. Keyed "desk-stage-<stage id>"; the countdown
// ("desk-countdown") is worked out when the card is built, and the tiles ("desk-lineup",
// "desk-plan", "desk-objective", "desk-availability") stand in two columns,
// one on a compact window.
class DeskStageCard : public QWidget {
  Q_OBJECT
 public:
  // Opens the stage page on a tab: "briefing" or "tactics".
  using OpenTab = std::function<void(const QString& tab)>;

  DeskStageCard(DeskStage stage, OpenTab open, QWidget* parent = nullptr);
  ~DeskStageCard() override;

  const DeskStage& stage() const { return stage_; }

  // The countdown line at `now`: what the line-ups or the race wait for.
  QString countdown(const QDateTime& now) const;
  // The line-ups lock within six whole hours from `now` and the stage is not locked.
  bool isUrgent(const QDateTime& now) const;
  // The number of tile columns laid out now.
  int columns() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showCountdown();
  void applyColumns();

  DeskStage stage_;
  OpenTab open_;
  QorIconGlyph* timerIcon_ = nullptr;
  QorTextLine* countdown_ = nullptr;
  ui::TileGridLayout* tiles_ = nullptr;
  int columns_ = 0;
  bool urgent_ = false;
};

}  // namespace qor
