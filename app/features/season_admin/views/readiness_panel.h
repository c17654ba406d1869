#pragma once

#include "app/features/season_admin/models/season_readiness.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

class QorStateText;

// One readiness check as a line: its icon, "<step> · <label>" (or the label
// alone) and its detail. A check that belongs to a step is a button that
// goes there; any other line takes no tap. View key "readiness-<check key>".
class ReadinessLine : public QAbstractButton {
  Q_OBJECT
 public:
  ReadinessLine(SeasonReadinessCheck check, std::function<void(BuilderStep)> onGo, QWidget* parent = nullptr);

  const SeasonReadinessCheck& check() const { return check_; }
  QString title() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int textWidth(int width) const;

  SeasonReadinessCheck check_;
  bool hovered_ = false;
};

// What the backend still finds missing in a season: a summary and one line a
// check, each line with a step leading there through `onGo`. A failed read
// shows its text instead; before the first answer it asks for the basics to
// be saved. The full form sits in its own box under a "READINESS" heading;
// the compact form is the bare column the builder's folding bar holds.
// View keys "readiness-panel", "readiness-summary", "readiness-empty",
// "readiness-error" and each line's.
class ReadinessPanel : public QWidget {
  Q_OBJECT
 public:
  ReadinessPanel(std::optional<SeasonReadiness> readiness, std::optional<QString> error,
                 std::function<void(BuilderStep)> onGo, bool compact = false, QWidget* parent = nullptr);

  // Shows another answer or error in place (the panel keeps its scroll place in its host).
  void setReadiness(const std::optional<SeasonReadiness>& readiness, const std::optional<QString>& error);
  bool isCompact() const { return compact_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  std::optional<SeasonReadiness> readiness_;
  std::optional<QString> error_;
  std::function<void(BuilderStep)> onGo_;
  bool compact_;
  QVBoxLayout* lines_ = nullptr;
};

// A whole number set with a minus and a plus button between `min` and `max`
// in steps of `step`, the value shown with its `suffix` (" h"). It holds no
// value of its own: `onChanged` gets the new value and the owner shows it
// (setValue, or setRange where the bounds move with other fields). Without
// `onChanged`, while locked or while the stepper is disabled, both buttons
// are off and muted. It is at most 360 px wide, so the buttons stay near their
// label on a wide form. View keys "<label>-stepper", "<label>-minus",
// "<label>-value", "<label>-plus".
class BuilderStepper : public QWidget {
  Q_OBJECT
 public:
  BuilderStepper(QString label, int value, int min, int max, std::function<void(int)> onChanged, int step = 1,
                 QString suffix = {}, QWidget* parent = nullptr);

  int value() const { return value_; }
  void setValue(int value);
  void setRange(int value, int min, int max);
  // Turns the buttons off (a save runs) without forgetting the callback.
  void setLocked(bool locked);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void refresh();

  QString label_;
  int value_;
  int min_;
  int max_;
  int step_;
  QString suffix_;
  std::function<void(int)> onChanged_;
  bool locked_ = false;
  QPushButton* minus_ = nullptr;
  QPushButton* plus_ = nullptr;
  QorStateText* valueText_ = nullptr;
};

}  // namespace qor
