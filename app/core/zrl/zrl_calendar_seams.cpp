/*
 * Forwards the calendar's requests to whichever functions were last installed in one shared set,
 * and gives each request its own outcome when its function is not set: a null widget, an empty
 * result or, for the season board, an exception.
 */
#include "app/core/zrl/zrl_calendar_seams.h"

#include <stdexcept>

namespace qor {

namespace {

ZrlCalendarPieces& pieces() {
  static ZrlCalendarPieces installed;
  return installed;
}

}  // namespace

void installZrlCalendarPieces(ZrlCalendarPieces installed) {
  pieces() = std::move(installed);
}

QWidget* makeZrlSeasonBody(const QString& key, QWidget* parent) {
  return pieces().seasonBody ? pieces().seasonBody(key, parent) : nullptr;
}

QCoro::Task<ZrlSeasonPasteStart> readZrlSeasonPasteStart() {
  if (!pieces().seasonBoard) throw std::runtime_error("no ZRL season board");
  auto read = pieces().seasonBoard();
  co_return co_await std::move(read);
}

QCoro::Task<std::optional<QVariant>> showZrlSchedulePasteSheet(QWidget* context, QString teamId,
                                                               ZrlSeasonPasteStart start) {
  if (!pieces().schedulePasteSheet) co_return std::nullopt;
  auto sheet = pieces().schedulePasteSheet(context, std::move(teamId), std::move(start));
  co_return co_await std::move(sheet);
}

QCoro::Task<std::optional<ZrlBoard>> readZrlTeamBoard() {
  if (!pieces().teamBoard) co_return std::nullopt;
  // The block covers both the call and the wait, so a failure before or after the first suspension
  // ends the same way.
  try {
    auto read = pieces().teamBoard();
    co_return co_await std::move(read);
  } catch (...) {
    co_return std::nullopt;  // the round form opens without a board
  }
}

}  // namespace qor
