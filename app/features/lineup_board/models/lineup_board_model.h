#pragma once

#include "app/features/lineup_board/models/board_context.h"
#include "app/features/lineup_board/models/lineup_draft.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qor {

// The answer to a board gesture: ok, not ok (nothing to show), or not ok with
// a message to show.
struct BoardOutcome {
  bool ok = false;
  std::optional<QString> message;

  static BoardOutcome accepted() { return {true, std::nullopt}; }
  static BoardOutcome ignored() { return {false, std::nullopt}; }
  static BoardOutcome refused(QString text) { return {false, std::move(text)}; }
};

// Turns the user's gestures on a line-up board into edits of a draft that it
// shares with its owner. Plain state: the owner rebuilds after each gesture.
class LineupBoardModel {
 public:
  LineupBoardModel(std::shared_ptr<LineupDraft> draft, const QList<LineupRider>& riders,
                   QHash<QString, RaceRole> defaultRoles = {});

  LineupDraft& draft() { return *draft_; }
  const LineupDraft& draft() const { return *draft_; }
  std::shared_ptr<LineupDraft> sharedDraft() const { return draft_; }
  const QHash<QString, RaceRole>& defaultRoles() const { return defaultRoles_; }

  std::optional<LineupRider> rider(const QString& riderId) const;
  std::optional<LineupRider> held() const;
  const std::optional<QString>& heldId() const { return heldId_; }
  void setHeldId(std::optional<QString> id) { heldId_ = std::move(id); }
  std::optional<HeldFrom> heldFrom() const;
  // The board riders in the order given, that are in neither list.
  QList<LineupRider> unpicked() const;
  const std::optional<QString>& pendingOverride() const { return pendingOverride_; }
  void setPendingOverride(std::optional<QString> reason) { pendingOverride_ = std::move(reason); }

  BoardOutcome tapRider(const QString& riderId);
  BoardOutcome tapStarter(qint64 slot) { return place(false, slot); }
  BoardOutcome tapReserve(qint64 slot) { return place(true, slot); }
  BoardOutcome dropOnStarter(const QString& riderId, qint64 slot);
  BoardOutcome dropOnReserve(const QString& riderId, qint64 slot);
  BoardOutcome remove(const QString& riderId);
  BoardOutcome setRole(const QString& riderId, std::optional<RaceRole> role);
  BoardOutcome setInstructions(const QString& riderId, std::optional<QString> text);
  BoardOutcome setOverride(const QString& riderId, const QString& text);
  void release() { heldId_.reset(); }

 private:
  BoardOutcome place(bool reserveList, qint64 slot);
  // Ends a placement: the hold and the pending reason go with every outcome,
  // so a reason typed for one rider never reaches the next.
  BoardOutcome settle(BoardOutcome outcome);
  LineupPick* pickOf(const QString& riderId);

  std::shared_ptr<LineupDraft> draft_;
  QList<QString> order_;
  QHash<QString, LineupRider> riders_;
  QHash<QString, RaceRole> defaultRoles_;
  std::optional<QString> heldId_;
  std::optional<QString> pendingOverride_;
};

}  // namespace qor
