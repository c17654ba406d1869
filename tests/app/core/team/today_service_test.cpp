/*
 * Runs the today list's fetch and snooze against a fake backend, checking both the results and the
 * requests sent. The two calls fail differently: fetch throws when a row is malformed, while
 * snooze turns a backend error into false. Both leave a log line, which the tests capture.
 */
#include "app/core/team/today_service.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor::test {
namespace {

class TodayServiceTest : public FakeBackendServiceTest {};

// A complete, valid row without the optional subtitle and sort_at. Tests change or remove single
// fields, so a failure points at that field.
QJsonObject row(const char* key, const char* tier) {
  return QJsonObject{{"item_key", key},   {"tier", tier},        {"icon_key", "i"},
                     {"title", "A title"}, {"cta_label", "Open"}, {"cta_route", "/my-team"}};
}

TEST_F(TodayServiceTest, SignedOutGivesNothingWithoutACall) {
  EXPECT_TRUE(await(TodayService::fetch()).isEmpty());
  EXPECT_TRUE(rpcRequests("fn_today_items_for_rider").isEmpty());
}

TEST_F(TodayServiceTest, ReadsTheRowsInTheAnswersOrderForTheSignedInRider) {
  const QString me = signIn();
  // The tier and sort_at are read leniently: an unknown word or an unreadable time gets a fallback
  // instead of failing the row.
  QJsonObject late = row("b", "surprise");
  late.insert("sort_at", "not a time");
  QJsonObject first = row("a", "urgent");
  first.insert("subtitle", "Before Thursday");
  first.insert("sort_at", "2026-04-01T10:00:00Z");
  backend.setRpcResult("fn_today_items_for_rider", QJsonArray{first, late});
  const QList<TodayItem> items = await(TodayService::fetch());
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].itemKey, "a");
  EXPECT_EQ(items[0].tier, TodayTier::urgent);
  EXPECT_EQ(items[0].subtitle, QStringLiteral("Before Thursday"));
  EXPECT_EQ(items[1].tier, TodayTier::awareness);  // an unknown word
  EXPECT_FALSE(items[1].subtitle.has_value());
  EXPECT_TRUE(items[1].sortAt.isValid());  // the moment of reading
  EXPECT_EQ(rpcRequests("fn_today_items_for_rider").last().json().toObject().value("p_rider_id").toString(), me);

  // A null answer counts as an empty list, not as a format error.
  backend.setRpcResult("fn_today_items_for_rider", QJsonValue::Null);
  EXPECT_TRUE(await(TodayService::fetch()).isEmpty());
}

TEST_F(TodayServiceTest, OneBadRowFailsTheWholeListAndIsLogged) {
  signIn();
  struct Case {
    const char* name;
    QJsonObject row;
  };
  // Each case breaks one field. The subtitle may be absent, but when present it has to be text.
  QJsonObject noRoute = row("a", "urgent");
  noRoute.remove("cta_route");
  QJsonObject numberTitle = row("a", "urgent");
  numberTitle.insert("title", 3);
  QJsonObject badSubtitle = row("a", "urgent");
  badSubtitle.insert("subtitle", 7);
  for (const Case& c : {Case{"no route", noRoute}, Case{"number title", numberTitle}, Case{"subtitle", badSubtitle}}) {
    // The valid row comes first, so the throw shows that rows already read are not handed out as a
    // partial list.
    backend.setRpcResult("fn_today_items_for_rider", QJsonArray{row("ok", "awareness"), c.row});
    // Created inside the loop, so each case is judged by its own log lines.
    LogCapture logs;
    EXPECT_THROW(await(TodayService::fetch()), RecordFormatError) << c.name;
    EXPECT_TRUE(logs.contains(u"fetching fn_today_items_for_rider")) << c.name;
  }
}

TEST_F(TodayServiceTest, SnoozeSendsWholeHoursOrNullAndNeverThrows) {
  signIn();
  backend.setRpcResult("fn_snooze_today_item", QJsonValue::Null);
  // Seven days go out as the plain number 168.
  EXPECT_TRUE(await(TodayService::snooze("k1", std::chrono::hours(168))));
  EXPECT_EQ(rpcRequests("fn_snooze_today_item").last().json().toObject(),
            json(R"({"p_item_key":"k1","p_duration_hours":168})").toObject());
  // The duration key is still sent, as null, when no duration is given.
  EXPECT_TRUE(await(TodayService::snooze("k2", std::nullopt)));
  EXPECT_EQ(rpcRequests("fn_snooze_today_item").last().json().toObject(),
            json(R"({"p_item_key":"k2","p_duration_hours":null})").toObject());
  backend.rpcError("fn_snooze_today_item", 500, "XX000", "down");
  LogCapture logs;
  EXPECT_FALSE(await(TodayService::snooze("k3", std::chrono::hours(24))));
  EXPECT_TRUE(logs.contains(u"snoozing today item k3"));
}

}  // namespace
}  // namespace qor::test
