/*
 * Adds one banned rider to the fake backend, spread over the riders, riders_private and
 * stage_results tables. Each table is read, extended by one row and set again as a whole, so the
 * rows already there are kept. Call it after loading the data it should extend.
 */
#pragma once

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

// Links the public and the private row, and is the id tests open the sheet with. Being inline, it
// is one object shared by all files that include it.
inline const QString kViktor = QStringLiteral("70000000-0000-4000-8000-000000000001");

// A banned free agent whose one stage result under his Zwift ID no rider has claimed.
inline void addBannedRider(FakeBackend& backend) {
  // Nothing checks for an existing row, so a second call on the same backend would add the rider
  // twice.
  QJsonArray riders = backend.table("riders");
  riders.append(QJsonObject{{"id", kViktor},
                            {"display_name", "Viktor Sand"},
                            {"avatar_url", QJsonValue::Null},
                            {"specialty", "sprinter"},
                            {"bio", QJsonValue::Null},
                            {"rider_type", "sprinter"},
                            {"zrs", 402.5},
                            {"market_value", 0},
                            {"is_free_agent", true},
                            {"location", "NO"},
                            {"language", "nb"},
                            {"zwift_id", 4099001},
                            {"onboarding_completed", true},
                            {"created_at", "2025-09-14T10:00:00+00:00"},
                            {"updated_at", "2026-12-20T09:30:00Z"},
                            {"qor_score", QJsonValue::Null},
                            {"verified_at", QJsonValue::Null},
                            {"verified_by", QJsonValue::Null},
                            {"is_verified", false},
                            {"birth_year", 1994},
                            {"banned_at", "2026-12-20T09:30:00Z"}});
  backend.setTable("riders", riders);
  QJsonArray priv = backend.table("riders_private");
  // The email and the ban reason are kept apart from the public profile and joined to it by id.
  priv.append(QJsonObject{{"id", kViktor},
                          {"email", "viktor.sand@demo.qorvane.test"},
                          {"stripe_customer_id", QJsonValue::Null},
                          {"ban_reason", "Abusive messages in team chat (support ticket #42)"}});
  backend.setTable("riders_private", priv);
  QJsonArray results = backend.table("stage_results");
  // The rider_id is null, so only the Zwift ID 4099001 ties this result to the rider.
  results.append(QJsonObject{{"id", "7d000000-0000-4000-8000-000000000001"},
                             {"stage_id", "40000000-0000-4000-8000-000000000001"},
                             {"rider_id", QJsonValue::Null},
                             {"rider_name", "V. Sand"},
                             {"zwift_id", 4099001}});
  backend.setTable("stage_results", results);
}

}  // namespace qor::test
