// Line-up boards and board contexts as a broken backend would send them,
// then the board's draft, its checks and a few edits driven by the input.
// Nothing may crash, overflow or hang; the places read stay in the rule's
// range, and the draft never holds a rider twice.

#include "app/core/utils/record_format_error.h"
#include "app/features/lineup_board/models/board_context.h"
#include "app/features/lineup_board/models/lineup_board_model.h"
#include "app/features/lineup_board/models/lineup_checks.h"
#include "app/features/lineup_board/models/lineup_draft.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/guarded_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <limits>
#include <memory>

namespace {

using namespace qor;

using fuzz::guarded;

// Zero reserves is a valid board, zero starters is not. Both upper bounds are the app's own
// constants, so a changed limit needs no edit here.
void checkPlaces(qint64 starters, qint64 reserves) {
  QOR_FUZZ_CHECK(starters >= 1 && starters <= kMostStarterPlaces);
  QOR_FUZZ_CHECK(reserves >= 0 && reserves <= kMostReservePlaces);
}

// One set spans both lists, so a rider who is a starter and also a reserve fails just like one
// listed twice among the starters.
void checkDraft(const LineupDraft& draft) {
  QSet<QString> seen;
  for (const QList<LineupPick>* list : {&draft.starters, &draft.reserves})
    for (const LineupPick& pick : *list) {
      QOR_FUZZ_CHECK(!seen.contains(pick.riderId()));
      seen.insert(pick.riderId());
    }
}

// Edits as a user would make them, chosen by the input's bytes.
void edit(LineupBoardModel& model, const QList<LineupRider>& riders, const QByteArray& moves) {
  // The rider index below is taken modulo the list's size, which would divide by zero on an empty
  // list.
  if (riders.isEmpty()) return;
  // Two bytes make one edit, and an odd last byte is left out. The callers pass at most 32 bytes,
  // so at most 16 edits run.
  for (qsizetype i = 0; i + 1 < moves.size() && i < 64; i += 2) {
    // The cast to quint8 keeps the index from going negative where char is signed: byte 0xFF is
    // 255, which picks index 3 of 4 riders.
    const QString& id = riders[qsizetype(quint8(moves[i])) % riders.size()].riderId;
    // Slots run from 0 to 11 whatever the board's size, so on a board with one starter place slots
    // 1 to 11 lie past its end.
    const qint64 slot = qint64(quint8(moves[i + 1]) % 12);
    // The byte that picked the rider also picks the edit: with 4 riders, byte 7 means rider 3 and
    // case 2, a tap on a reserve slot.
    switch (quint8(moves[i]) % 5) {
      case 0:
        model.tapRider(id);
        break;
      case 1:
        model.tapStarter(slot);
        break;
      case 2:
        model.tapReserve(slot);
        break;
      case 3:
        model.dropOnStarter(id, slot);
        break;
      case 4:
        model.remove(id);
        break;
    }
    // Checked after every edit, so a duplicate is reported at the edit that made it.
    checkDraft(model.draft());
  }
}

// Checks the draft as built, copies it into a shared one that the model edits, then runs the
// line-up checks on that edited draft.
void checkBoard(const LineupDraft& built, const QList<LineupRider>& riders, BoardKind kind,
                const std::optional<BoardRules>& rule, std::optional<ZrlLeague> league, const QByteArray& moves) {
  checkDraft(built);
  auto draft = std::make_shared<LineupDraft>(built);
  LineupBoardModel model(draft, riders);
  edit(model, riders, moves);
  // The fourth argument is left out first, then given as the smallest and the largest qint64,
  // where careless arithmetic on it would overflow.
  const QList<LineupWarning> warnings = LineupChecks::run(*draft, kind, rule, std::nullopt, league);
  (void)LineupChecks::describe(warnings, [](const QString& id) { return id; });
  (void)LineupChecks::run(*draft, kind, rule, std::numeric_limits<qint64>::min(), league);
  (void)LineupChecks::run(*draft, kind, rule, std::numeric_limits<qint64>::max(), league);
  for (const LineupRider& rider : riders) (void)valueLine(rider);
  (void)draft->fingerprint();
}

// The value's kind is unknown, so it is tried as each of three records, each in its own guard so
// that one refusal does not skip the others.
void readValue(const QJsonValue& value, const QByteArray& moves) {
  guarded([&] {
    if (const std::optional<LineupBoard> board = LineupBoard::fromJson(value)) {
      checkPlaces(board->starterPlaces, board->reservePlaces);
      // A board carries its places twice, on itself and in its line-up, and both must be in range.
      checkPlaces(board->lineup.maxStarters, board->lineup.maxReserves);
      checkBoard(LineupDraft::fromBoard(*board), board->riders, BoardKind::stage, std::nullopt, std::nullopt, moves);
    }
  });
  guarded([&] {
    if (const std::optional<LineupBoardContext> ctx = LineupBoardContext::fromJson(value)) {
      checkPlaces(ctx->starterPlaces, ctx->reservePlaces);
      // Only the places are copied from a context; the edits then fill the draft.
      LineupDraft draft;
      draft.starterPlaces = ctx->starterPlaces;
      draft.reservePlaces = ctx->reservePlaces;
      checkBoard(draft, ctx->riders, BoardKind::zrl, ctx->rule, ctx->league, moves);
    }
  });
  guarded([&] {
    if (const std::optional<MyStageStatus> status = MyStageStatus::fromJson(value); status && status->lineup)
      checkPlaces(status->lineup->maxStarters, status->lineup->maxReserves);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  const QByteArray bytes = fuzz::bytes(data, size);
  const QJsonDocument doc = QJsonDocument::fromJson(bytes);
  // The edits come from the tail of the same bytes that were parsed; right() returns the whole
  // input when it is shorter than 32.
  const QByteArray moves = bytes.right(32);
  // A list is read whole and then element by element, so a nested list reaches the readers too.
  if (doc.isArray()) {
    readValue(doc.array(), moves);
    for (const QJsonValue& value : doc.array()) readValue(value, moves);
  } else {
    readValue(doc.object(), moves);
  }
  return 0;
}
