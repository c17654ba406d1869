#pragma once

#include "app/features/sponsors/models/sponsor_contract.h"

#include <QString>

#include <optional>
#include <variant>

namespace qor {

// What the sponsor form holds, as typed, and the rules that turn it into the
// deal it saves. Kept apart from the sheet so the rules are read in one place.
struct SponsorFormValues {
  // Fees and targets are whole credits and points of at most this many digits:
  // enough for any deal, and far inside every integer the backend reads.
  static constexpr int kMaxDigits = 9;

  QString name;
  QString logo;
  QString link;
  QString fee;
  QString target;
  qint64 seasons = 1;

  // The deal's values, or those of a new deal (fee "0", one season).
  static SponsorFormValues of(const std::optional<SponsorContract>& deal);
};

// The draft to send, or the line that says why nothing can be sent. A fee or
// target that is not a whole number of at most kMaxDigits digits is refused
// rather than sent as 0; an empty fee is 0 and an empty target, or one below
// 1, is none. Addresses go as typed: the sponsor card loads a logo only
// from this backend's public team assets (https), whatever was saved.
std::variant<SponsorDraft, QString> sponsorDraftFrom(const SponsorFormValues& values, const QString& teamId,
                                                     const std::optional<SponsorContract>& deal);

}  // namespace qor
