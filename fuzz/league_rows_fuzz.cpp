// REST rows and procedure answers of the league, as a hostile or broken
// backend would send them: every record reader of app/core gets the input's
// object (or each object of its list). A reader may refuse a row
// (RecordFormatError); it may not crash, overflow or cast out of range.

#include "app/core/invites/invite_records.h"
#include "app/core/league/league_data_service.h"
#include "app/core/league/league_entry_records.h"
#include "app/core/league/records/home_summary.h"
#include "app/core/league/records/jersey_standing_row.h"
#include "app/core/league/records/league_season.h"
#include "app/core/league/records/league_stage.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/league/records/season_division.h"
#include "app/core/league/records/standings_latest.h"
#include "app/core/league/records/team_standing_row.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/league/system_announcement.h"
#include "app/core/utils/json_text.h"
#include "app/core/utils/last_seen.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/rider/rider_attributes.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/utils/season_objective.h"
#include "app/core/zwift/zwift_claim_outcome.h"
#include "app/core/zwift/zwift_id_status.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/guarded_read.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace qor;

using fuzz::guarded;

// Each reader gets the same row inside its own guard, because a refusal ends the guarded call: in
// one shared guard, the first RecordFormatError would keep the later readers from seeing the
// input. The results are dropped; what counts is that a reader returns or throws
// RecordFormatError, since any other exception passes through the guard and ends the run.
void readRow(const QJsonObject& row) {
  guarded([&] { (void)HomeSummary::fromJson(row); });
  guarded([&] { (void)JerseyStandingRow::fromJson(row); });
  guarded([&] { (void)LeagueSeason::fromJson(row); });
  guarded([&] { (void)LeagueStage::fromJson(row); });
  guarded([&] { (void)MyRosterRow::fromRow(row); });
  guarded([&] { (void)SeasonDivision::fromJson(row); });
  guarded([&] { (void)StandingsLatest::fromJson(row); });
  guarded([&] { (void)TeamStandingRow::fromJson(row); });
  guarded([&] { (void)TeamStandingRow::fromJsonRequired(row); });
  guarded([&] { (void)JoinCheck::fromJson(row); });
  guarded([&] { (void)LeagueRequest::fromJson(row); });
  guarded([&] { (void)JoinConfirmations::fromJson(row); });
  guarded([&] { (void)LeagueJoinStatus::fromJson(row); });
  guarded([&] { (void)LeagueJoinAsk::fromJson(row); });
  guarded([&] { (void)AdminLeagueRequest::fromJson(row); });
  guarded([&] { (void)InvitePreview::fromJson(row); });
  guarded([&] { (void)InviteDetails::fromJson(row); });
  guarded([&] { (void)InviteOutcome::fromJson(row); });
  guarded([&] { (void)TeamInvite::fromJson(row); });
  guarded([&] { (void)InviteBlock::fromJson(row); });
  guarded([&] { (void)ExpectedRider::fromJson(row); });
  guarded([&] { (void)ExpectedList::fromJson(row); });
  guarded([&] { (void)ExpectedAddResult::fromJson(row); });
  guarded([&] { (void)SignOnSendResult::fromJson(row); });
  guarded([&] { (void)SignOnRequest::fromJson(row); });
  guarded([&] { (void)InviteAsk::fromJson(row); });
  guarded([&] { (void)SeasonObjective::fromJson(row); });
  guarded([&] { (void)RiderAttributes::fromMap(row); });
  guarded([&] { (void)RiderLastSeen::fromJson(row); });
  guarded([&] { (void)RouteFacts::fromRow(row); });
  guarded([&] { (void)SystemAnnouncement::fromMap(row); });
  guarded([&] { (void)riderPrivateStatusRow(row); });
}

}  // namespace

// Parses the input once and hands it out at two levels: some readers get the whole answer, and
// readRow gets single objects. For [{"a":1}, 5] that is one pass over the list and two calls of
// readRow.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
  // Bytes that are not JSON leave a null document, whose object() is empty, so the readers below
  // still run, on an object without fields.
  const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
  (void)jsonTextForm(value);
  // These three take a QJsonValue and get the answer unsplit, so they meet lists as well as
  // objects.
  guarded([&] { (void)ZwiftIdStatus::fromJson(value); });
  guarded([&] { (void)ZwiftIdCheck::fromJson(value); });
  guarded([&] { (void)ZwiftClaimOutcome::fromJson(value, 1234567); });
  if (doc.isArray()) {
    const QJsonArray rows = doc.array();
    // These two take the whole list with a fixed id, so they run before it is split into rows; a
    // refusal here does not stop the rows from being read.
    guarded([&] { (void)pickEnrolledDivision(rows, QStringLiteral("season-1")); });
    guarded([&] { (void)latestJerseyPositions(rows, QStringLiteral("division-1")); });
    // toObject() turns an element that is not an object into an empty one, so the 5 in [{"a":1},
    // 5] is read as a row without fields.
    for (const QJsonValue& row : rows) readRow(row.toObject());
  } else {
    // Also reached when the input is not JSON; the row is empty then.
    readRow(doc.object());
  }
  return 0;
}
