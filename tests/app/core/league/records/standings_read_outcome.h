#pragma once

// A standings read as a value to compare: the records, or the message of the
// RecordFormatError it threw. For the checks that read one answer both ways.
#include "app/core/league/records/standings_latest.h"
#include "app/core/utils/record_format_error.h"

#include <QString>

#include <optional>

namespace qor::test {

// What a read ends in: records or the error's message.
struct Outcome {
  std::optional<StandingsLatest> records;
  QString error;
  bool operator==(const Outcome&) const = default;
};

template <class Read>
Outcome outcomeOf(Read read) {
  try {
    return {read(), {}};
  } catch (const RecordFormatError& e) {
    return {std::nullopt, e.message()};
  }
}

}  // namespace qor::test
