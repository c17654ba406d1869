#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class QorChoiceChip;
class QorModal;
class QorStateText;
class TeamStatsApi;

// What a move proposal starts from. `riderName` is carried for callers that
// know it; the sheet shows the names of the squads answer.
struct SquadMoveSheetInputs {
  QString teamId;
  TeamSquads squads;
  std::optional<QString> riderId;
  std::optional<QString> riderName;
  std::optional<Squad> toSquad;
  std::optional<QString> swapRiderId;
  std::optional<int> fromRound;
  MoveKind kind = MoveKind::move;
};

// Staff propose that a rider of the club moves to another squad, races for
// one on loan in chosen rounds, or swaps places with one of its riders. The
// sheet only sends the proposal: the rider (both riders for a swap) decides
// in My Career, and the done view lists what still has to happen on WTRL.
// While the send runs the sheet is held and its button disabled; a refusal
// keeps every choice and says why.
class SquadMoveSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kNoteMax = 280;

  SquadMoveSheet(SquadMoveSheetInputs inputs, QorModal* modal, TeamStatsApi* api, std::shared_ptr<bool> sent,
                 QWidget* parent = nullptr);

  MoveKind kind() const { return kind_; }
  const std::optional<QString>& rider() const { return rider_; }
  const std::optional<Squad>& target() const { return to_; }
  const std::optional<QString>& swapPartner() const { return swap_; }
  QList<int> rounds() const;
  bool isSending() const { return sending_; }
  bool isDone() const { return done_; }

  void chooseKind(MoveKind kind);
  void chooseRider(const QString& riderId);
  void chooseTarget(const QString& squadId);
  void chooseSwap(const QString& riderId);
  void toggleRound(int round);
  void send();

  // Every member of every squad, then the riders on no squad; each rider once.
  QList<SquadMember> allRiders() const;
  // The first squad that has the chosen rider as its own.
  std::optional<Squad> fromSquad() const;

 private:
  static QCoro::Task<> runSend(QPointer<SquadMoveSheet> self);
  QList<Squad> targets() const;
  bool targetFull() const;
  void refresh();

  SquadMoveSheetInputs inputs_;
  QPointer<QorModal> modal_;
  TeamStatsApi* api_;
  std::shared_ptr<bool> sent_;
  MoveKind kind_;
  std::optional<QString> rider_;
  std::optional<Squad> to_;
  std::optional<QString> swap_;
  QSet<int> rounds_;
  std::optional<QString> error_;
  bool sending_ = false;
  bool done_ = false;

  QWidget* form_ = nullptr;
  QWidget* doneView_ = nullptr;
  QorChoiceChip* kinds_[3] = {nullptr, nullptr, nullptr};
  QComboBox* riderBox_ = nullptr;
  QorStateText* nowLine_ = nullptr;
  QLabel* targetLabel_ = nullptr;
  QComboBox* targetBox_ = nullptr;
  QWidget* roundsBlock_ = nullptr;
  QList<QPair<int, QorChoiceChip*>> roundChips_;
  QWidget* swapBlock_ = nullptr;
  QLabel* swapLabel_ = nullptr;
  QComboBox* swapBox_ = nullptr;
  QWidget* fullWarning_ = nullptr;
  QorStateText* fullText_ = nullptr;
  QLineEdit* note_ = nullptr;
  QLabel* counter_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* sendButton_ = nullptr;
};

// Opens the move sheet: true once a proposal was sent, however the sheet is
// closed afterwards (the Done button, the scrim, Escape); nothing when it
// was closed without sending.
QCoro::Task<std::optional<bool>> showSquadMoveSheet(QWidget* context, SquadMoveSheetInputs inputs,
                                                    TeamStatsApi* api = nullptr);

}  // namespace qor
