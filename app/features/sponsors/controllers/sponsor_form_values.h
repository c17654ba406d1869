#pragma once

#include "app/features/sponsors/models/sponsor_contract.h"

#include <QString>

#include <optional>
#include <variant>

namespace qor {

// What the sponsor form holds, as typed, and the rules that turn it into the
// deal it saves. Kept apart from the sheet so the rules are read in one place.
struct SponsorFormValues {
  QString name;
  QString logo;
  QString link;
  QString fee;
  QString target;
  qint64 seasons = 1;

  // The deal's values, or those of a new deal (fee "0", one season).
  static SponsorFormValues of(const std::optional<SponsorContract>& deal);
};

// The draft to send, or the line that says why nothing can be sent (only an
// empty name). The fee is the text read as a whole number, 0 when it does not
// read as one; the target likewise, none when it does not or is below 1.
// Nothing else is checked and no length is limited. Addresses go as typed:
// the sponsor card loads a logo only from this backend's public team assets
// (https), whatever was saved.
std::variant<SponsorDraft, QString> sponsorDraftFrom(const SponsorFormValues& values, const QString& teamId,
                                                     const std::optional<SponsorContract>& deal);

}  // namespace qor
