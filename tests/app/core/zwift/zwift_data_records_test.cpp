// The Zwift data records and texts: the lenient readers, the one-line texts
// and the time and gap formats.
#include "app/core/config/app_flags.h"
#include "app/core/zwift/zwift_data_records.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "app/core/zwift/zwift_zrl_results.h"
#include "tests/support/fake_backend/fake_http.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Takes raw JSON text, so a reader can be handed an array or a half-filled object as easily as a
// complete record.
QJsonValue json(const char* text) {
  return test::fakeParseJson(QByteArray(text));
}

// Holds the live flag at a fixed value for one block. The destructor removes the override instead
// of putting back an earlier one, so two scopes must not overlap: the end of the inner one would
// leave the outer block without its value.
class ZwiftFlagScope {
 public:
  explicit ZwiftFlagScope(bool live) { AppFlags::debugOverrides()[AppFlag::zwiftFetcherLive] = live; }
  ~ZwiftFlagScope() { AppFlags::debugOverrides().remove(AppFlag::zwiftFetcherLive); }
};

TEST(ZwiftDataRecordsTest, RiderDataReadsLooseNumbersAndCountsOnlyCategoryOrRatingAsData) {
  // The rating and FTP come as quoted strings and the weight as a plain number; the reader has to
  // take both forms.
  const std::optional<RiderZwiftData> d =
      RiderZwiftData::fromJson(json(R"({"zp_category":"B","velo":"1234.5","ftp_w":"250","weight_kg":72.5,
                                         "source":"both","fetched_at":"2026-11-03T10:00:00Z"})"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->velo, 1234.5);
  EXPECT_EQ(d->ftpW, 250);
  EXPECT_TRUE(d->hasData());
  // Something other than an object gives no record at all, while an object with unusable fields
  // still gives one. The next two checks dereference the result on that ground.
  EXPECT_FALSE(RiderZwiftData::fromJson(json("[1]")));
  EXPECT_FALSE(RiderZwiftData::fromJson(json(R"({"ftp_w":250,"weight_kg":70})"))->hasData());
  // An unreadable number leaves just its own field empty; the record itself is kept.
  EXPECT_FALSE(RiderZwiftData::fromJson(json(R"({"velo":"fast"})"))->velo);
}

TEST(ZwiftDataRecordsTest, SummaryPowerAndSourceLines) {
  // The rows cover rounding and missing parts. 1499.5 is shown as 1500, and 250 W over 72.5 kg is
  // 3.448, shown as 3.4 W/kg. A weight without FTP, FTP without a weight, or a weight of zero
  // leaves W/kg out. A missing or unknown source falls back to "Zwift", and a fetch time adds the
  // day and month after the source.
  const struct {
    const char* data;
    const char* summary;
    const char* power;  // "-" for none
    const char* source;
  } cases[] = {
      {R"({"zp_category":"A","velo":1499.5})", "Category A · vELO 1500", "-", "Zwift"},
      {R"({"velo":1612,"velo_category":"Ruby","source":"zwiftracing"})", "vELO 1612 (Ruby)", "-", "Zwift Racing"},
      {R"({"zp_category":"B","ftp_w":250,"weight_kg":72.5,"source":"both"})", "Category B", "FTP 250 W · 72.5 kg · 3.4 W/kg",
       "ZwiftPower · Zwift Racing"},
      {R"({"zp_category":"B","weight_kg":72.0,"source":"zwiftpower"})", "Category B", "72 kg", "ZwiftPower"},
      {R"({"zp_category":"C","ftp_w":250,"weight_kg":0,"source":"admin"})", "Category C", "FTP 250 W · 0 kg",
       "Set by a league admin"},
      {R"({"zp_category":"C","ftp_w":250,"source":"something"})", "Category C", "FTP 250 W", "Zwift"},
      {R"({"zp_category":"D","source":"admin","fetched_at":"2026-11-03T10:00:00Z"})", "Category D", "-",
       "Set by a league admin · 3 Nov"},
  };
  for (const auto& c : cases) {
    // Dereferenced unchecked, so a new row has to be a JSON object that the reader accepts.
    const RiderZwiftData d = *RiderZwiftData::fromJson(json(c.data));
    EXPECT_EQ(d.summary(), QString::fromUtf8(c.summary)) << c.data;
    EXPECT_EQ(d.powerLine().value_or(QStringLiteral("-")), QString::fromUtf8(c.power)) << c.data;
    EXPECT_EQ(d.sourceLine(), QString::fromUtf8(c.source)) << c.data;
  }
  // With a weight of zero there is nothing to divide by, so the ratio is empty instead of
  // infinite.
  EXPECT_FALSE((*RiderZwiftData::fromJson(json(R"({"ftp_w":250,"weight_kg":0})"))).wkg());
}

TEST(ZwiftDataRecordsTest, MyPageAndLookupReaders) {
  // A null answer reads as the default page, so a caller gets a page to show in either case.
  EXPECT_EQ(MyZwiftData::fromJson(QJsonValue::Null), MyZwiftData{});
  // The loose values are deliberate: "yes" must not switch power sharing on, and the bare 7 among
  // the imports is dropped, which leaves two of three.
  const MyZwiftData page = MyZwiftData::fromJson(
      json(R"({"prefs":{"data_enabled":true,"share_power":"yes"},"profile":{"zp_category":"A"},
               "imports":[{"velo":1},7,{"velo":2}],"queued":true,
               "zwift_status":{"status":"verified","zwift_id":44}})"));
  ASSERT_TRUE(page.prefs);
  EXPECT_TRUE(page.prefs->dataEnabled);
  EXPECT_FALSE(page.prefs->sharePower) << "only the boolean true";
  EXPECT_EQ(page.imports.size(), 2);
  EXPECT_TRUE(page.queued);
  ASSERT_TRUE(page.zwiftStatus);
  EXPECT_EQ(page.zwiftStatus->state, ZwiftIdState::verified);
  EXPECT_TRUE(MyZwiftData::fromJson(json(R"({"prefs":null})")).imports.isEmpty());

  QJsonArray candidates;
  // Seven named riders follow one nameless entry. Five must remain, starting with ID 1, which
  // shows that the nameless entry is dropped before the list is cut: cutting first would keep the
  // nameless one and IDs 1 to 4, and so end with four.
  for (int i = 1; i <= 7; ++i)
    candidates.append(QJsonObject{{"zwift_id", i}, {"display_name", QStringLiteral("Rider %1").arg(i)}});
  candidates.insert(0, QJsonObject{{"zwift_id", 99}});  // no name: skipped
  const std::optional<ZwiftLookup> lookup =
      ZwiftLookup::fromJson(QJsonObject{{"request_id", "r1"}, {"query_name", "Mara"}, {"candidates", candidates}});
  ASSERT_TRUE(lookup);
  EXPECT_TRUE(lookup->isPending()) << "a missing status is pending";
  ASSERT_EQ(lookup->candidates.size(), 5);
  EXPECT_EQ(lookup->candidates.front().zwiftId, 1);
  // A request ID of blanks counts as missing, and a lookup without an ID is no lookup, since an
  // answer has to name its request.
  EXPECT_FALSE(ZwiftLookup::fromJson(json(R"({"request_id":"  "})")));
  EXPECT_FALSE(ZwiftLookup::fromJson(json(R"({"status":"done"})")).has_value());
  // The ID is accepted as a string here and as a number below. The detail joins country and
  // category, and is empty when both are missing.
  EXPECT_EQ(ZwiftLookupCandidate::fromJson(json(R"({"zwift_id":"5","display_name":"A","country":"Norway","zp_category":"B"})"))
                ->detail(),
            QStringLiteral("Norway · Category B"));
  EXPECT_EQ(ZwiftLookupCandidate::fromJson(json(R"({"zwift_id":5,"display_name":"A"})"))->detail(), QString());
}

TEST(ZwiftDataRecordsTest, HistoryAndRoundResultReaders) {
  QJsonArray many;
  // 25 entries go in and the list stops at 20.
  for (int i = 0; i < 25; ++i) many.append(QJsonObject{{"event_id", QStringLiteral("e%1").arg(i)}, {"position", i + 1}});
  EXPECT_EQ(ZrlHistoryEntry::listFromJson(many).size(), 20);
  EXPECT_TRUE(ZrlHistoryEntry::listFromJson(QJsonObject{}).isEmpty());
  // The label is picked by what the entry has: round and race number, round alone, the title, and
  // at last the fixed "ZRL round".
  EXPECT_EQ(ZrlHistoryEntry::fromJson(json(R"({"event_id":"e","position":"3","round":3})"))->roundLabel(),
            QStringLiteral("Round 3"));
  EXPECT_EQ(ZrlHistoryEntry::fromJson(json(R"({"event_id":"e","position":3,"round":3,"race_number":2})"))->roundLabel(),
            QStringLiteral("Round 3 · Race 2"));
  EXPECT_EQ(ZrlHistoryEntry::fromJson(json(R"({"event_id":"e","position":3,"title":"Finals"})"))->roundLabel(),
            QStringLiteral("Finals"));
  EXPECT_EQ(ZrlHistoryEntry::fromJson(json(R"({"event_id":"e","position":3})"))->roundLabel(), QStringLiteral("ZRL round"));
  // "3" above is a position but "3rd" is not, and an entry without a readable position is refused
  // as a whole.
  EXPECT_FALSE(ZrlHistoryEntry::fromJson(json(R"({"event_id":"e","position":"3rd"})")));

  // Five rows go in and three come out: the one with only a position has no category, and "3rd" is
  // not a number. The kept rows close up, so Tomas ends at index 2.
  const ZrlRoundResults r = ZrlRoundResults::fromJson(
      QStringLiteral("asked"),
      json(R"({"matched":"2","rows":[{"category":"A","position":"3","rider_id":"r1","name":"Mara","not_on_qor":true},
               {"category":"A","position":4,"name":"Someone"},{"position":5},{"category":"B","position":"3rd"},
               {"category":"B","position":1,"rider_id":"r2","name":"Tomas","own_team":true}]})"));
  // The answer names no event, so the ID that was asked for is used.
  EXPECT_EQ(r.eventId, QStringLiteral("asked"));
  EXPECT_EQ(r.matched, 2);
  ASSERT_EQ(r.rows.size(), 3);
  EXPECT_EQ(r.rows[0].position, 3);
  EXPECT_TRUE(r.rows[0].notOnQor);
  // This row did arrive with an ID and a name; the not_on_qor mark makes the reader drop both.
  EXPECT_FALSE(r.rows[0].riderId);
  EXPECT_FALSE(r.rows[0].name);
  EXPECT_TRUE(r.rows[1].notOnQor) << "no rider id: not in the app";
  EXPECT_EQ(r.rows[2].riderId, QStringLiteral("r2"));
  EXPECT_EQ(ZrlRoundResults::fromJson(QStringLiteral("e9"), json("[]")).eventId, QStringLiteral("e9"));
}

TEST(ZwiftDataTextsTest, FinishTimesAndGaps) {
  // Finish times round to the nearest second with halves going up, so 9500 ms is 0:10 and 59500 ms
  // is 1:00. Gaps pick their form from the unrounded time: 9960 ms still prints tenths although it
  // reads +10.0s, and 59600 ms prints +60s because the minute form starts at 60000 ms.
  const struct {
    qint64 ms;
    const char* finish;
    const char* gap;
  } cases[] = {
      {0, "0:00", "+0.0s"},           {9500, "0:10", "+9.5s"},       {9949, "0:10", "+9.9s"},
      {9950, "0:10", "+10.0s"},       {9960, "0:10", "+10.0s"},      {42000, "0:42", "+42s"},
      {59499, "0:59", "+59s"},        {59600, "1:00", "+60s"},       {59500, "1:00", "+60s"},
      {60000, "1:00", "+1:00"},       {65000, "1:05", "+1:05"},      {75000, "1:15", "+1:15"},
      {3725000, "1:02:05", "+1:02:05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zrlFinishTime(c.ms), QString::fromLatin1(c.finish)) << c.ms;
    EXPECT_EQ(zrlGap(c.ms), QString::fromLatin1(c.gap)) << c.ms;
  }
  // At the ends of the range, adding half a second to round or flipping the sign would overflow a
  // qint64. These two checks ask only that some text comes back.
  EXPECT_FALSE(zrlFinishTime(std::numeric_limits<qint64>::max()).isEmpty());
  EXPECT_FALSE(zrlGap(std::numeric_limits<qint64>::min()).isEmpty());
}

TEST(ZwiftDataTextsTest, FetchedLineCountsAndPlurals) {
  ZrlRoundResults r;
  // Without a fetch time there is no line at all, whatever the counts are.
  EXPECT_FALSE(zrlFetchedLine(r));
  r.fetchedAt = QDateTime(QDate(2026, 11, 3), QTime(19, 5), Qt::UTC);
  r.matched = 1;
  // One rider is singular and zero is plural. The part about riders not in the app appears once
  // its count is above zero.
  EXPECT_EQ(zrlFetchedLine(r), QStringLiteral("Fetched 3 Nov 19:05 · 1 rider matched"));
  r.matched = 0;
  r.notInAppCount = 12;
  EXPECT_EQ(zrlFetchedLine(r), QStringLiteral("Fetched 3 Nov 19:05 · 0 riders matched, 12 not in the app"));
}

TEST(ZwiftDataTextsTest, MissingTextsFollowTheStatusAndTheFlag) {
  ZwiftIdStatus verified;
  verified.zwiftId = 44;
  verified.state = ZwiftIdState::verified;
  // Copied from the verified status so that the two differ in nothing but the state.
  ZwiftIdStatus waiting = verified;
  waiting.state = ZwiftIdState::pending;
  ZwiftDataPrefs on;
  on.dataEnabled = true;
  const QString link = QStringLiteral("No Zwift data yet — link and verify a Zwift ID");
  // No status and a default status without an ID must read the same: both ask the user to link
  // one.
  EXPECT_EQ(zwiftMissingText(on, std::nullopt), link);
  EXPECT_EQ(zwiftMissingText(on, ZwiftIdStatus{}), link);
  EXPECT_EQ(zwiftMissingText(on, waiting), QStringLiteral("No Zwift data yet — your Zwift ID is waiting for its check"));
  // Missing prefs count as reading switched off, and that reason comes before the verified ID.
  EXPECT_EQ(zwiftMissingText(std::nullopt, verified),
            QStringLiteral("Reading your Zwift data is off — switch it on in Settings → Zwift account"));
  {
    ZwiftFlagScope flag(false);
    EXPECT_EQ(zwiftMissingText(on, verified),
              QStringLiteral("No Zwift data yet — automatic reading from ZwiftPower is not running yet; a league admin "
                             "can enter it by hand"));
    EXPECT_EQ(zrlResultsArriveAutomatically(), QStringLiteral("Riders' results are not read from ZwiftPower automatically yet"));
  }
  // Opened only after the inner block has ended, because that scope's destructor removes the
  // override this one sets.
  ZwiftFlagScope flag(true);
  EXPECT_EQ(zwiftMissingText(on, verified), QStringLiteral("No Zwift data yet — we look about once a week"));
  EXPECT_EQ(zrlResultsArriveAutomatically(), QStringLiteral("Results arrive automatically after the race"));
  EXPECT_TRUE(zwiftDataConsentText().contains(QStringLiteral("Zwift Racing rating for that ID from zwiftpower.com and "
                                                             "zwiftracing.app (automatically")));
}

}  // namespace
}  // namespace qor
