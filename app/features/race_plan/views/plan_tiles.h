#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/race_plan/models/key_moment.h"
#include "app/features/race_plan/models/plan_phase.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qor {

// A tile of the plan's phases or key moments: a badge, a column of lines and
// an optional trailing view; with an `onTap` the whole tile answers taps
// (rounded ink). They show what they are given and keep nothing.
class PlanTile : public QWidget {
  Q_OBJECT
 public:
  using OnTap = std::function<void()>;

 protected:
  PlanTile(OnTap onTap, int radius, QWidget* parent);
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  OnTap onTap_;
  int radius_;
  bool hover_ = false;
};

// A phase: "P<n>" badge; its name, its trigger in words for the route, its
// note, and a tag per dial it sets in the fixed dial order. Key "phase-tile-<n>".
class PhaseTile : public PlanTile {
  Q_OBJECT
 public:
  PhaseTile(int index, const PlanPhase& phase, const RouteFacts* facts, QWidget* trailing = nullptr,
            OnTap onTap = {}, QWidget* parent = nullptr);
};

// A key moment: a round numbered badge; its title for the route, the kind
// line ("Sprint · km 12.3") in the kind's colour, and its description.
// Key "key-moment-tile-<n>".
class KeyMomentTile : public PlanTile {
  Q_OBJECT
 public:
  KeyMomentTile(int index, const KeyMoment& moment, const StageProfile* profile, const RouteFacts* facts,
                QWidget* trailing = nullptr, OnTap onTap = {}, QWidget* parent = nullptr);
};

// The kind line of a key moment: its label and, when it is placed on the
// profile, " · km " with one decimal.
QString keyMomentKindLine(const KeyMoment& moment, const StageProfile* profile);
// The colour of a moment's kind: green jersey, polka dot, primary text or accent.
QColor keyMomentKindColor(KeyMomentKind kind);

}  // namespace qor
