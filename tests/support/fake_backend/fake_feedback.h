#pragma once

namespace qor::test {

class FakeBackend;

// The support tickets as the hosted backend keeps them, in the table
// "feedback_tickets": an insert gets the status "open", the priority
// "medium", no flags, no votes, its creation time and an SLA deadline three
// days later; the sender's and the assignee's names embed from "riders"
// ("riders!feedback_tickets_rider_id_fkey", "assigned:riders!..._assigned_to_fkey").
// The tracker's mirror is the table "plane_tasks" ("state_group",
// "project_name") and the tickets' own "plane_issue_id", "plane_sequence" and
// "plane_sync_error"; the poll's state is the one row of "plane_sync_state"
// ("last_poll_at", "last_poll_error", "poll_active").
// - "fn_admin_update_ticket" (p_ticket, p_changes): applies "status" (a
//   resolving status stamps "resolved_at"), "priority", "assigned_to" (""
//   unassigns), "admin_note", "flags" and "escalate" (one priority step,
//   "escalated_at", "escalated_by"). League admins may change anything; the
//   ticket's sender may only escalate; anyone else is refused with "42501".
// - "fn_admin_support_sync" (p_tickets): the tracker fields of the named
//   tickets and the poll's state; league admins only ("42501").
// - "escalate_overdue_tickets" (): one step up for every open or in-progress
//   ticket past its SLA deadline that is not urgent yet; the count. League
//   admins only ("42501").
// The table's rows follow the hosted row rules: a rider reads and changes
// only his own tickets and sends them in his own name ("42501" otherwise), a
// league admin reads and changes all of them and alone deletes; signed out,
// nobody reads any.
// League admins are the riders with the league role "admin" in "rider_roles".
void installFakeFeedback(FakeBackend& backend);

}  // namespace qor::test
