#pragma once

#include <QJsonObject>

namespace qor::test {

class FakeBackend;

// The notification tables as the hosted backend's row security serves them:
// a rider reads, writes and deletes only rows whose "rider_id" is their own,
// and a signed-out caller sees nothing and writes nothing.
// - "notification_preferences" (rider_id, in_app_enabled, push_enabled,
//   email_digest_enabled, mute_dm, mute_task, mute_race_lifecycle, mute_team,
//   discord_dm_enabled, discord_presence_visible): one row a rider;
// - "notification_devices" (id, rider_id, platform, device_label, last_seen_at);
// - "notifications" (id, rider_id, category, title, body, route, metadata,
//   dedup_count, created_at): written by the backend only; clients read
//   their own.
void installFakeNotifications(FakeBackend& backend);

// The backend writes a notice: the row is stored (with an id when it has
// none) and its insert goes out on realtime. Returns the stored row.
QJsonObject fakeNotify(FakeBackend& backend, QJsonObject row);

}  // namespace qor::test
