#pragma once

#include <QString>

namespace qor::test {

class FakeBackend;

// The hosted backend's row rules for the tables that hold one person's data,
// as one layer over every REST read, update and delete (FakeRest::setRowPolicy):
// - the person's own rows only, and league admins ("admin",
//   "executive_staff"): "mail_items", "mail_labels", "notifications",
//   "notification_devices", "notification_preferences", "consent_log"
//   ("user_id"), "data_exports", "calendar_tokens", "discord_links",
//   "intervals_connections", "zwift_data_prefs", "scout_saved_searches"
//   ("user_id"), "staff_emails", "rider_race_prefs";
// - the person and any league staff: "feedback_tickets", "registration_requests";
// - the person, the staff of the team it concerns (its owner, or a holder of
//   the team role "manager", "deputy_manager", "directeur_sportif" or
//   "coach") and league admins: "team_applications" ("team_id"),
//   "release_requests" ("team_id"), "renewal_offers" ("club_id"),
//   "transfer_offers" (the bidding club "from_club_id" and the rider's own
//   team).
// An anonymous caller sees none of these rows. The procedures read the tables
// directly and are not held by these rules. Installed with every procedure.
void installFakeRowPolicies(FakeBackend& backend);

// Whether `userId` is on the staff of `teamId` as the rules above have it.
bool fakeIsTeamStaff(const FakeBackend& backend, const QString& teamId, const QString& userId);

}  // namespace qor::test
