#pragma once

namespace qor::test {

class FakeBackend;

// The race entry and weekday race procedures as the hosted backend runs
// them, over the tables "races", "race_entries" ("paid_credits", "team_id"
// of the club that paid, "cancelled_at"), "contracts" (active ones by
// "club_id" and "rider_id"), "teams" ("owner_id"), "riders" and
// "rider_roles" (league "admin" or "executive_staff").
// - "enter_race" (p_race, p_rider) answers the new entry's id. The rider
//   enters themselves, or the owner of the rider's contracted club enters
//   them (the club pays). Refused with "42501": not signed in, someone
//   else's rider, a contracted rider entering a paid race themselves; with
//   "P0001": the race is unknown, cancelled, settled, started or full; with
//   "23505": the rider already holds a live entry; and "P0001" when the
//   payer (the club, else the rider's free-agent pouch) cannot pay the fee,
//   which goes from the payer to the race's prize pool in "credit_ledger"
//   ("race_entry", the entry's id as "pair_id"); every refund below books
//   it back.
// - "cancel_race_entry" (p_entry): the rider cancels their own entry, the
//   paying club's owner the club's; only before the start ("P0001"); the
//   fee is refunded (the entry keeps what was paid). Others "42501".
// - "fn_race_entry_counts" (p_races): [{race_id, entries}] of live entries.
// - "fn_my_club_race_entries" (p_race): the live entries the caller's owned
//   club paid for, with the riders' names.
// - "fn_admin_save_weekday_event", "fn_admin_cancel_race" and
//   "settle_race_prize_pool": league admins only ("42501"). Saving without
//   an event group creates one race per category under a new group and
//   answers the group; with one it updates the group's races. Cancelling
//   refunds the live entries and answers how many. Settling pays the
//   results by the league's scale and answers {"status","pool","burned"},
//   "already_settled" the second time.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeWeekdayRaces(FakeBackend& backend);

}  // namespace qor::test
