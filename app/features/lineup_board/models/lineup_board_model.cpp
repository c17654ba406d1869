/*
 * Turns taps and drops into edits of a shared draft through a small state: the held rider and a
 * pending override reason. A tap on a rider sets the hold, and a tap on a slot goes to place(),
 * which picks up, puts down, swaps, moves or adds. Drops set the hold and then follow the same
 * path, so both gestures obey the same rules. Edits show at once to whoever shares the draft,
 * since nothing is copied back.
 */
#include "app/features/lineup_board/models/lineup_board_model.h"

#include <algorithm>
#include <utility>

namespace qor {

namespace {

// Blank text becomes nullopt, so saving an empty field clears the instructions or the override
// reason.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QString t = text->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

qsizetype indexOf(const QList<LineupPick>& list, const QString& riderId) {
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].riderId() == riderId) return i;
  return -1;
}

// Whether `role` is one the line-up holds once (a leader among the starters, a
// road captain in the whole line-up) and another pick holds it already.
bool takenOnce(const LineupDraft& draft, RaceRole role, bool reserveList) {
  const auto holds = [role](const QList<LineupPick>& list) {
    return std::any_of(list.begin(), list.end(), [role](const LineupPick& p) { return p.role == role; });
  };
  if (role == RaceRole::leader) return !reserveList && holds(draft.starters);
  if (role == RaceRole::roadCaptain) return holds(draft.starters) || holds(draft.reserves);
  return false;
}

}  // namespace

LineupBoardModel::LineupBoardModel(std::shared_ptr<LineupDraft> draft, const QList<LineupRider>& riders,
                                   QHash<QString, RaceRole> defaultRoles)
    : draft_(draft ? std::move(draft) : std::make_shared<LineupDraft>()), defaultRoles_(std::move(defaultRoles)) {
  for (const LineupRider& r : riders) {
    // A rider given twice keeps the first position in the order but the last record.
    if (!riders_.contains(r.riderId)) order_.append(r.riderId);
    riders_.insert(r.riderId, r);
  }
}

std::optional<LineupRider> LineupBoardModel::rider(const QString& riderId) const {
  const auto it = riders_.constFind(riderId);
  if (it == riders_.constEnd()) return std::nullopt;
  return *it;
}

std::optional<LineupRider> LineupBoardModel::held() const {
  return heldId_ ? rider(*heldId_) : std::nullopt;
}

std::optional<HeldFrom> LineupBoardModel::heldFrom() const {
  if (!heldId_) return std::nullopt;
  if (indexOf(draft_->starters, *heldId_) >= 0) return HeldFrom::starter;
  if (indexOf(draft_->reserves, *heldId_) >= 0) return HeldFrom::reserve;
  // A held id found in neither list counts as pool, even if the board has no record of that rider.
  return HeldFrom::pool;
}

QList<LineupRider> LineupBoardModel::unpicked() const {
  QList<LineupRider> out;
  for (const QString& id : order_)
    if (!draft_->isPicked(id)) out.append(riders_.value(id));
  return out;
}

BoardOutcome LineupBoardModel::tapRider(const QString& riderId) {
  // A picked rider can be held even when missing from the board's riders, so the pick can still be
  // moved.
  if (!riders_.contains(riderId) && !draft_->isPicked(riderId)) return BoardOutcome::ignored();
  // A second tap on the same rider lets go.
  if (heldId_ == riderId)
    heldId_.reset();
  else
    heldId_ = riderId;
  return BoardOutcome::accepted();
}

BoardOutcome LineupBoardModel::dropOnStarter(const QString& riderId, qint64 slot) {
  heldId_ = riderId;
  return tapStarter(slot);
}

BoardOutcome LineupBoardModel::dropOnReserve(const QString& riderId, qint64 slot) {
  heldId_ = riderId;
  return tapReserve(slot);
}

BoardOutcome LineupBoardModel::settle(BoardOutcome outcome) {
  heldId_.reset();
  pendingOverride_.reset();
  return outcome;
}

// Handles a tap on a slot. With nothing held, an occupied slot is picked up. With a rider held,
// the same slot lets go, a picked rider is swapped or moved, and an unpicked one becomes a new
// pick that replaces whoever has the slot.
BoardOutcome LineupBoardModel::place(bool reserveList, qint64 slot) {
  QList<LineupPick>& target = reserveList ? draft_->reserves : draft_->starters;
  const qint64 limit = reserveList ? draft_->reservePlaces : draft_->starterPlaces;
  // Slots count from 1. A slot outside the current picks counts as empty and the rider goes to the
  // end of the list: with 3 starters, a tap on slot 6 makes a fourth starter, not a gap.
  const qint64 index = slot - 1;
  const bool occupied = index >= 0 && index < target.size();
  const std::optional<QString> reason = std::exchange(pendingOverride_, std::nullopt);  // whatever the outcome, a reason serves only the placement it was asked for
  if (!heldId_) {
    if (!occupied) return BoardOutcome::ignored();
    heldId_ = target[index].riderId();
    return BoardOutcome::accepted();
  }
  const QString held = *heldId_;
  if (occupied && target[index].riderId() == held) {
    heldId_.reset();
    return BoardOutcome::accepted();
  }
  // Only an empty slot needs a free place; swapping and replacing leave the list's length as it
  // is.
  if (!occupied && target.size() >= limit)
    return settle(BoardOutcome::refused(QStringLiteral("All ") + QString::number(limit) +
                                        (reserveList ? QStringLiteral(" reserve places are taken.")
                                                     : QStringLiteral(" starting places are taken."))));
  const qsizetype inStarters = indexOf(draft_->starters, held);
  const qsizetype inReserves = indexOf(draft_->reserves, held);
  if (inStarters >= 0 || inReserves >= 0) {
    QList<LineupPick>& source = inStarters >= 0 ? draft_->starters : draft_->reserves;
    const qsizetype from = inStarters >= 0 ? inStarters : inReserves;
    // Whole picks change places, so role, instructions and reason travel with the rider, also
    // between starters and reserves. On an empty slot of the same list the rider goes last: with A
    // held, A, B, C becomes B, C, A.
    if (occupied)
      std::swap(source[from], target[index]);
    else
      target.append(source.takeAt(from));
    return settle(BoardOutcome::accepted());
  }
  const auto it = riders_.constFind(held);
  // A new pick is built from the rider's record, so an id without one cannot be placed.
  if (it == riders_.constEnd()) return settle(BoardOutcome::ignored());
  const LineupRider& r = *it;
  const std::optional<QString> pending = reason;
  std::optional<RaceRole> role = r.raceRole;
  // A team's default role is a suggestion: it never makes a second leader or
  // road captain by itself (the staff give that role on purpose, and the
  // checks would then warn of two).
  if (!role && defaultRoles_.contains(held)) {
    // Looked at in a copy, so that replacing the only leader with a rider whose default role is
    // leader still gives the role, while adding that rider beside the leader leaves the role
    // empty.
    LineupDraft after = *draft_;  // without the pick this one replaces
    if (occupied) (reserveList ? after.reserves : after.starters).removeAt(index);
    if (!takenOnce(after, defaultRoles_.value(held), reserveList)) role = defaultRoles_.value(held);
  }
  // A reason just given wins over the one in the rider's record.
  LineupPick pick{r, role, r.instructions, pending ? pending : r.overrideReason};
  if (occupied)
    target[index] = pick;
  else
    target.append(pick);
  return settle(BoardOutcome::accepted());
}

BoardOutcome LineupBoardModel::remove(const QString& riderId) {
  // The hold is released whichever rider is removed, and also when the removal is ignored.
  heldId_.reset();
  if (!draft_->isPicked(riderId)) return BoardOutcome::ignored();
  draft_->remove(riderId);
  return BoardOutcome::accepted();
}

// The pointer leads into the draft's own list, so use it at once: adding or removing picks can
// invalidate it.
LineupPick* LineupBoardModel::pickOf(const QString& riderId) {
  if (const qsizetype i = indexOf(draft_->starters, riderId); i >= 0) return &draft_->starters[i];
  if (const qsizetype i = indexOf(draft_->reserves, riderId); i >= 0) return &draft_->reserves[i];
  return nullptr;
}

BoardOutcome LineupBoardModel::setRole(const QString& riderId, std::optional<RaceRole> role) {
  LineupPick* pick = pickOf(riderId);
  if (!pick) return BoardOutcome::ignored();
  // Set as given, without the takenOnce() test, so a second leader is possible here and is left to
  // the checks to report.
  pick->role = role;
  return BoardOutcome::accepted();
}

BoardOutcome LineupBoardModel::setInstructions(const QString& riderId, std::optional<QString> text) {
  LineupPick* pick = pickOf(riderId);
  if (!pick) return BoardOutcome::ignored();
  pick->instructions = trimmedOrNone(text);
  return BoardOutcome::accepted();
}

BoardOutcome LineupBoardModel::setOverride(const QString& riderId, const QString& text) {
  LineupPick* pick = pickOf(riderId);
  if (!pick) return BoardOutcome::ignored();
  pick->overrideReason = trimmedOrNone(text);
  return BoardOutcome::accepted();
}

}  // namespace qor
