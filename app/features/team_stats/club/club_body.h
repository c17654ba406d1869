#pragma once

#include "app/features/team_stats/club/club_screen.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QPushButton;

namespace qor {

class QorChoiceChip;

// The club page's body for one load: the header, the grouping choice and the
// numbers line, one block of squad cards per group and the folded sections
// (moves, shared staff, club recruiting, riders on no squad). A change of
// grouping rebuilds the groups from the same load.
class ClubBody : public QWidget {
  Q_OBJECT
 public:
  ClubBody(QPointer<ClubScreen> screen, ClubData data, QWidget* parent = nullptr);

  const ClubData& data() const { return data_; }
  void choose(ClubGrouping grouping);

 private:
  void rebuildHeader();
  void rebuildGroups();
  QWidget* buildHeader();
  QWidget* buildSections();
  QWidget* movesBody();
  QWidget* staffBody();
  QWidget* recruitingBody();
  QWidget* notOnSquadBody();
  bool compact() const;

  QPointer<ClubScreen> screen_;
  ClubData data_;
  QWidget* headerSlot_ = nullptr;
  QPointer<QWidget> header_;
  QWidget* groupsSlot_ = nullptr;
  QPointer<QWidget> groups_;
  QorChoiceChip* chips_[3] = {nullptr, nullptr, nullptr};
};

// One squad's card: a tap opens its team stats; the menu holds the squad's
// sheets for those who may use them.
class ClubSquadCard : public QWidget {
  Q_OBJECT
 public:
  ClubSquadCard(QPointer<ClubScreen> screen, const ClubData& data, ClubSquad squad, QWidget* parent = nullptr);
  const ClubSquad& squad() const { return squad_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPointer<ClubScreen> screen_;
  ClubSquad squad_;
};

// The proposals and loans of the moves answer, with Withdraw and End the loan
// for staff who may manage them, each disabled while its own write runs.
class ClubMovesList : public QWidget {
  Q_OBJECT
 public:
  ClubMovesList(QPointer<ClubScreen> screen, const ClubData& data, QWidget* parent = nullptr);

 private:
  void refreshBusy();

  QPointer<ClubScreen> screen_;
  QHash<QString, QPushButton*> withdraw_;  // by move id
  QHash<QString, QPushButton*> endLoan_;   // by rider id
};

}  // namespace qor
