/*
 * Answers who won and in what time from the first row alone, so the rows must already be in
 * classification order.
 */
#include "app/core/feedback/broadcast/reveal_data.h"

namespace qor {

std::optional<RevealRow> RevealData::winner() const {
  if (!hasWinner || rows.isEmpty() || !rows.first().isWinner()) return std::nullopt;
  return rows.first();
}

std::optional<qint64> RevealData::leaderMs() const {
  if (rows.isEmpty() || !rows.first().isWinner()) return std::nullopt;
  return rows.first().timeMs;
}

QString RevealData::announce() const {
  const auto first = winner();
  // Without a presented winner the line gives no name, even where leaderMs() has a time.
  if (!first) return title + QStringLiteral(": results are in");
  QString text = title + QStringLiteral(": ") + first->name + QStringLiteral(" wins");
  if (first->teamName && !first->teamName->isEmpty()) text += QStringLiteral(" for ") + *first->teamName;
  return text;
}

}  // namespace qor
