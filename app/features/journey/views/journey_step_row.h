#pragma once

#include "app/features/journey/models/journey_records.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

// A status's colour (of the active palette) and icon.
struct JourneyStatusStyle {
  QColor color;
  char16_t icon = 0;
};
JourneyStatusStyle journeyStatusStyle(JourneyStatus status);

// "<value> / <target>" of a counted step that is not done, else empty.
QString journeyProgressText(const JourneyStep& step);

// The status label in a rounded outline of its colour; " · optional" for an
// optional step that is neither done nor skipped.
class JourneyStatusChip : public QWidget {
  Q_OBJECT
 public:
  JourneyStatusChip(JourneyStatus status, bool optional, QWidget* parent = nullptr);
  QString text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  JourneyStatus status_;
  QString text_;
};

// One step of a chapter card: its status icon, title with chip, blurb and
// detail line, and the step's button when it has an action. The whole row
// opens the step's sheet; a dimmed row (a chapter ahead) stays tappable.
// View keys: "journey-step-<key>", its button "journey-action-<key>".
class JourneyStepRow : public QWidget {
  Q_OBJECT
 public:
  JourneyStepRow(const JourneyStep& step, std::function<void()> onTap, std::function<void()> onAction, bool dimmed,
                 QWidget* parent = nullptr);
  QPushButton* actionButton() const { return action_; }
  bool isDimmed() const { return dimmed_; }
  QString detailText() const { return detail_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPushButton* action_ = nullptr;
  std::function<void()> onTap_;
  bool hovered_ = false;
  bool dimmed_ = false;
  QString detail_;
};

}  // namespace qor
