#pragma once

#include "app/core/league/records/jersey_standing_row.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/people/person_ref.h"

#include <QColor>
#include <QList>

#include <algorithm>
#include <optional>

// Small helpers the jersey views share.
namespace qor::jersey_parts {

inline PersonRef personOf(const JerseyStandingRow& row) {
  PersonRef person;
  person.riderId = row.riderId;
  person.name = row.displayName;
  person.avatarUrl = row.avatarUrl.value_or(QString());
  return person;
}

// The first row of a board, the one the others are measured against.
inline std::optional<JerseyStandingRow> leaderOf(const QList<JerseyStandingRow>& board) {
  if (board.isEmpty()) return std::nullopt;
  return board.first();
}

}  // namespace qor::jersey_parts
