#pragma once

#include "app/features/season_admin/models/season_readiness.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace qor {

class ReadinessPanel;

// How a step stands in the builder.
struct BuilderStepState {
  bool enabled = false;
  bool current = false;
  bool done = false;
};

// One step of the builder as a chip (the row of medium and compact windows:
// badge and label) or a tile (the column of wide windows: badge, label and
// description). The badge holds the step's number, or a check once the step
// is done. Taps only while enabled. View key "step-<name>".
class BuilderStepButton : public QAbstractButton {
  Q_OBJECT
 public:
  BuilderStepButton(BuilderStep step, bool tile, QWidget* parent = nullptr);

  BuilderStep step() const { return step_; }
  const BuilderStepState& state() const { return state_; }
  void setState(BuilderStepState state);
  bool isSelected() const { return state_.current; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  BuilderStep step_;
  bool tile_;
  BuilderStepState state_;
  bool hovered_ = false;
};

// The compact windows' readiness bar: a row with the summary that folds
// open the compact readiness panel (at most 320 px, scrolling) under it.
// View keys "readiness-bar", "readiness-bar-toggle" (its text is the summary).
class ReadinessBar : public QWidget {
  Q_OBJECT
 public:
  ReadinessBar(std::function<void(BuilderStep)> onGo, std::function<void()> onToggle, QWidget* parent = nullptr);

  // The newest answer and error; a failed read keeps the last summary.
  void setReadiness(const std::optional<SeasonReadiness>& readiness, const std::optional<QString>& error);
  void setOpen(bool open);
  bool isOpen() const { return open_; }
  QString summary() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  std::optional<SeasonReadiness> readiness_;
  bool open_ = false;
  QAbstractButton* toggle_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  ReadinessPanel* panel_ = nullptr;
};

}  // namespace qor
