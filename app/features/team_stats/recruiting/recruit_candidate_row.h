#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace qor {

class RecruitingBody;
class TaAction;

// What a candidate row may offer beyond Mail.
struct RecruitRowRules {
  bool canOffer = false;    // the user may make transfer offers
  bool canPropose = false;  // the team's squads may be managed and a squad is chosen
};

// One candidate of an idea ["recruit-candidate-<rider id>"], under a thin
// top border: the avatar, the name (opening the person menu), the facts
// line ["recruit-facts"] and the pool pill ["recruit-pool"]; then the
// actions: the bookmark ["recruit-shortlist-<id>"] unless the rider is of
// the club (disabled, filled, "On your watchlist" when watched), Mail
// ["recruit-mail-<id>"], and either "Propose a move" ["recruit-move-<id>"]
// for a rider of the club or "Offer" ["recruit-offer-<id>"] for anyone else,
// as the rules allow. Shortlist and Mail follow the body's busy state.
class RecruitCandidateRow : public QWidget {
  Q_OBJECT
 public:
  RecruitCandidateRow(RecruitingBody* body, RecruitCandidate candidate, RecruitRowRules rules,
                      QWidget* parent = nullptr);

  const RecruitCandidate& candidate() const { return candidate_; }
  QPushButton* shortlistButton() const { return shortlist_; }
  QPushButton* mailButton() const { return mail_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refreshBusy();

  QPointer<RecruitingBody> body_;
  RecruitCandidate candidate_;
  QPushButton* shortlist_ = nullptr;
  QPushButton* mail_ = nullptr;
};

}  // namespace qor
