#pragma once

#include <QString>

namespace qor::test {

class FakeBackend;

// The hosted backend's row rules for the tables that hold one person's data,
// as one layer over every REST read, write and embed and every realtime row
// change (FakeRest::setRowPolicy, FakeRealtime::setRowRule):
// - the person's own rows only: "notifications", "notification_devices",
//   "notification_preferences", "data_export_jobs" (its rider's rows served
//   by the export's own read, else closed to REST);
// - the person's own rows only, and league admins ("admin",
//   "executive_staff"): "mail_items", "mail_labels", "consent_log"
//   ("user_id"), "data_exports", "calendar_tokens", "discord_links",
//   "intervals_connections", "zwift_data_prefs", "scout_saved_searches"
//   ("user_id"), "staff_emails", "rider_race_prefs", "consent_events",
//   "today_items", "riders_private" ("id");
// - the person and any league staff: "feedback_tickets", "registration_requests";
// - the person, the staff of the team it concerns (its owner, or a holder of
//   the team role "manager", "deputy_manager", "directeur_sportif" or
//   "coach") and league admins: "team_applications" ("team_id"),
//   "release_requests" ("team_id"), "renewal_offers" ("club_id"),
//   "team_rider_conditions" ("team_id"), "squad_moves" ("team_id"),
//   "transfer_offers" (the bidding club "from_club_id" and the rider's own
//   team), "rider_condition" (the rider's own team);
// - league admins: "admin_audit_log"; league staff: "admin_jobs",
//   "admin_console_health";
// - the members of the conversation: "messages";
// - the league's money, contracts, plans and desks, as installFakeReadRules
//   has them.
// A row written must be one the writer could read (42501 "new row violates
// row-level security policy"), with the write rules below on top. An
// anonymous caller sees none of these rows. The procedures read and write
// the tables directly and are not held by these rules. Installed with every
// procedure.
void installFakeRowPolicies(FakeBackend& backend);

// The write rules: no client write goes through unless a rule names who
// may make it (FakeRest::setWritesNeedRules; the anonymous key writes
// nothing), a row written being one the writer could read besides:
// - no client writes (the procedures and admin tools make them): the rows
//   that decide rights, "rider_roles", "team_riders", "rider_bans", the
//   league's own records, "admin_audit_log", "admin_jobs",
//   "admin_console_health", "consent_events", "today_items", and every
//   table without a rule below or in installFakeAppWriteRules;
// - no client writes of the server-kept columns of "riders" ("banned_at",
//   "market_value", "is_verified", "verified_at", "verified_by") and of
//   "riders_private" ("ban_reason", "stripe_customer_id");
// - "riders": a rider updates his own row only; "rider_statuses": every
//   rider reads them, each writes his own;
// - the tables the app writes straight, as installFakeAppWriteRules has them.
void installFakeWritePolicies(FakeBackend& backend);

// The team the rider rides for now (an active roster row), or empty.
QString fakeTeamOfRider(const FakeBackend& backend, const QString& riderId);

// Whether `userId` is on the staff of `teamId` as the rules above have it.
bool fakeIsTeamStaff(const FakeBackend& backend, const QString& teamId, const QString& userId);

}  // namespace qor::test
