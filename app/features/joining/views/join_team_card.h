#pragma once

#include "app/features/joining/models/join_records.h"
#include "lib/ui/motion/animation.h"

#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QPushButton;

namespace qor {

class QorMorph;
class QorResultPill;

// One recruiting team: its initial, name and division, and the way in. A
// card whose team the rider has applied to shows the result pill "Applied"
// where "Apply" was (the two morph into each other); while the rider is on
// another team (one that accepted the rider) it reads "On a team" and is
// drawn at half opacity. Given the state the previous build showed, the card
// animates the change (250 ms; at once with reduced motion). The pill is
// spoken only when it takes over from "Apply", not each time a reload
// rebuilds the card.
// View key "join-team-" + the team id.
class JoinTeamCard : public QWidget {
  Q_OBJECT
 public:
  struct State {
    bool applied = false;
    bool onTeam = false;
  };

  JoinTeamCard(JoinTeam team, State state, std::optional<State> before, std::function<void()> onApply,
               QWidget* parent = nullptr);

  const JoinTeam& team() const { return team_; }
  State state() const { return state_; }
  // The opacity the card is drawn at now.
  double opacity() const;
  // The switch between "Apply" and "Applied"; none while on a team.
  QorMorph* morph() const { return morph_; }
  QPushButton* applyButton() const { return apply_; }

  // Whether "Apply" may be pressed (not while another application is sent).
  void setApplyEnabled(bool enabled);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildAction(std::function<void()> onApply);

  JoinTeam team_;
  State state_;
  std::optional<State> before_;
  QGraphicsOpacityEffect* dim_ = nullptr;
  QorMorph* morph_ = nullptr;
  QorResultPill* pill_ = nullptr;
  QPushButton* apply_ = nullptr;
  // Whether the previous build showed "Applied": only a change to it is news.
  bool wasApplied_ = false;
  Animation dimming_;
  double from_ = 1.0;
  double to_ = 1.0;
  bool started_ = false;
};

}  // namespace qor
