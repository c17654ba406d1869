#pragma once

namespace qor::test {

class FakeBackend;

// The privacy page's backend as the hosted one runs it.
//
// - "data_export_jobs" (id, rider_id, status, requested_at, completed_at,
//   download_url, expires_at, byte_size, error_message): a rider reads only
//   their own rows; clients write none. "request_data_export" (signed in)
//   adds a "pending" job and answers its id, or refuses with P0001 while the
//   rider's latest job is less than 24 h old. The export runs on the clock:
//   "processing" after 2 s, "ready" with a link valid for 7 days after 5 s;
//   every change goes out as a realtime row change. A job seeded as
//   "pending" or "processing" runs the same way once its rider first reads
//   the list.
// - A ready job's "download_url" is this backend's signed storage address
//   ("/storage/v1/object/sign/data-exports/<id>.zip?token=…"; a seeded row
//   with a link on "exports.demo.qorvane.test" is moved there when read), where a GET without a session answers the
//   zip of the rider's privacy rows as an attachment; a wrong token, or a
//   job that is not ready or has expired, is refused as storage refuses.
//   The file is made once, when the job finishes (a finished job of the seed,
//   which states no size, when the jobs are first read), and the job's
//   "byte_size" is that file's length.
// - "consent_log" (user_id, consent_type, version, granted, granted_at,
//   revoked_at): own rows only. "fn_consent_required" (p_terms_version,
//   p_privacy_version) is true while the rider lacks an active "terms" row of
//   that version or an active "privacy" row of that one;
//   "fn_record_consent" adds both rows.
// - Erasure: "fn_request_erasure" opens a row of "gdpr_erasure_requests"
//   (rider_id, requested_at, due_at 30 days on, cancelled_at), the table the
//   admin console's privacy queue reads, and sets the rider's
//   "riders_private.gdpr_deletion_requested_at"; a rider who owns a team is
//   refused (P0001 "You own <team>. …"), as is a second open request.
//   "fn_cancel_my_erasure" closes the open one (P0002 without one).
void installFakePrivacy(FakeBackend& backend);

}  // namespace qor::test
