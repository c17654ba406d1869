/*
 * Defines the sections of a team's vision and uses that one list to read a stored row into trimmed
 * texts by key; it also words the message for a failed save.
 */
#include "app/features/team_vision/models/vision_sections.h"

#include "app/core/errors/error_texts.h"
#include "app/core/utils/record_format_error.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"

#include <QJsonObject>

namespace qor {

// Built on the first call and shared by reference from then on. The list order is the order of the
// cards on the screen and of the fields in the editor, and each key is also the column name for
// reading and writing, so a changed key needs a matching column.
const QList<VisionSection>& visionSections() {
  static const QList<VisionSection> sections{
      {QStringLiteral("mission"), QStringLiteral("Mission Statement"),
       QStringLiteral("Define your team's identity and purpose. What does your team stand for?"), 0xe8f4},  // visibility
      {QStringLiteral("season_goals"), QStringLiteral("Season Goals"),
       QStringLiteral("Targets for the season: GC ambitions, jersey targets, division placement."), 0xe153},  // flag
      {QStringLiteral("multi_year_plan"), QStringLiteral("Multi-Year Plan"),
       QStringLiteral("Your team's trajectory over multiple seasons \u2014 promotion, dominance, legacy."), 0xe52e},  // directions: a route
      {QStringLiteral("team_identity"), QStringLiteral("Team Identity"),
       QStringLiteral("Your racing style \u2014 aggressive attackers, rouleurs, climbers, sprinters?"), 0xe40a},  // palette
      {QStringLiteral("values_culture"), QStringLiteral("Values & Culture"),
       QStringLiteral("The culture: teamwork, development focus, or win-at-all-costs?"), 0xebcb},  // handshake
  };
  return sections;
}

VisionTexts visionTextsFromRow(const QJsonObject& row) {
  VisionTexts texts;
  for (const VisionSection& s : visionSections()) {
    const QJsonValue v = row.value(s.key);
    // A column missing from the row reads as undefined and a database null as null; both count as
    // not written.
    if (v.isNull() || v.isUndefined()) continue;
    if (!v.isString()) throw RecordFormatError(QStringLiteral("team_vision.") + s.key + QStringLiteral(": expected text"));
    // "  Win  " is kept as "Win", while a text of spaces gets no entry, so value(key) on the
    // result gives an empty string for it.
    const QString text = v.toString().trimmed();
    if (!text.isEmpty()) texts.insert(s.key, text);
  }
  return texts;
}

QString saveFailureText(const std::exception_ptr& error) {
  // 42501 is PostgreSQL's code for insufficient privilege. A RestError with another code, or an
  // error of another type, gets the general text.
  const bool refused = withException<backend::RestError>(
      error, [](const backend::RestError& e) { return e.code() == u"42501"; }, false);
  return refused ? QStringLiteral("You can't edit this team's vision.")
                 : failureText(error, QStringLiteral("Couldn't save the team vision. Check your connection and try again."));
}

}  // namespace qor
