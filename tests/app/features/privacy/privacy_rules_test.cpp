/*
 * Checks the rules behind the privacy page without a window or a backend: how sizes and times are
 * worded, which export rows and links are accepted, what confirms a deletion, and how consent
 * records come down to one line. The tests pass literal values to free functions and row readers
 * and compare exact results, with many values chosen close to where the outcome changes. The two
 * row readers treat bad input differently: an export row throws, while a consent row gives an
 * empty result. Times are passed in, so the results do not hang on the day the tests run.
 */
#include "app/features/privacy/models/data_export_job.h"
#include "app/core/utils/last_seen.h"
#include "app/features/privacy/services/account_deletion_service.h"
#include "app/features/privacy/services/consent_service.h"
#include "app/features/privacy/services/privacy_texts.h"
#include "lib/backend/backend_errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// The fixed present that expiry and age cases count from.
const QDateTime kNow = QDateTime(QDate(2026, 11, 2), QTime(12, 0), Qt::UTC);

// Carries enough fields for fromRow() to accept it; a case then adds or spoils a single field. The
// request time has six decimals, more than QDateTime can hold.
QJsonObject jobRow(const char* status) {
  return QJsonObject{{"id", "j1"}, {"rider_id", "r1"}, {"status", status}, {"requested_at", "2026-11-01T10:00:00.123456+00:00"}};
}

TEST(PrivacyTexts, SizesCooldownsExpiriesAndAgesReadAsWritten) {
  // Units change at powers of 1024, and the unit is chosen before rounding. 1048575 bytes is one
  // short of a megabyte, so it stays in kilobytes and its 1023.999 is printed as 1024.0 KB.
  for (const auto& [bytes, text] : std::initializer_list<std::pair<qint64, const char*>>{
           {512, "512 B"}, {1023, "1023 B"}, {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048575, "1024.0 KB"},
           {1048576, "1.0 MB"}, {2621440, "2.5 MB"}})
    EXPECT_EQ(privacyFormatBytes(bytes), QString::fromLatin1(text)) << bytes;
  // What is left is cut down to one whole unit, not rounded: 23 h 59 min reads 23h, 59 min 59 s
  // reads 59m, and 20 s reads 0m.
  for (const auto& [left, text] : std::initializer_list<std::pair<std::chrono::milliseconds, const char*>>{
           {23h + 59min, "23h"}, {22h + 30min, "22h"}, {1h, "1h"}, {59min + 59s, "59m"}, {30min, "30m"}, {20s, "0m"}})
    EXPECT_EQ(privacyFormatCooldown(left), QString::fromLatin1(text));
  // Thirty hours hold one whole day, so the line says 1d and drops the other six hours. Below a
  // day it counts hours, and half an hour gets no number.
  for (const auto& [left, text] : std::initializer_list<std::pair<qint64, const char*>>{
           {6 * 86400 + 100, "Expires in 6d"}, {30 * 3600, "Expires in 1d"}, {23 * 3600, "Expires in 23h"},
           {30 * 60, "Expires soon"}})
    EXPECT_EQ(privacyExpiryLine(kNow.addSecs(left), kNow), QString::fromLatin1(text)) << left;
  // An age of -600 lies ten minutes ahead of now and still reads as a moment ago. Larger values
  // are partly rounded: 100 seconds is 1.67 minutes and reads as 2, and 1000 days is 2.7 years and
  // reads as 3, yet 47 hours stays at one day.
  for (const auto& [ago, text] : std::initializer_list<std::pair<qint64, const char*>>{
           {-600, "a moment ago"}, {44, "a moment ago"}, {60, "a minute ago"}, {100, "2 minutes ago"},
           {50 * 60, "about an hour ago"}, {5 * 3600, "5 hours ago"}, {47 * 3600, "a day ago"},
           {10 * 86400, "10 days ago"}, {45 * 86400, "about a month ago"}, {100 * 86400, "3 months ago"},
           {400 * 86400, "about a year ago"}, {1000 * 86400, "3 years ago"}})
    EXPECT_EQ(timeAgoText(kNow.addSecs(-ago), kNow), QString::fromLatin1(text)) << ago;
}

TEST(DataExportJobs, RowsReadStrictlyAndOnlyHttpsReadyLinksAreOffered) {
  const DataExportJob job = DataExportJob::fromRow(jobRow("processing"));
  EXPECT_EQ(job.status, DataExportStatus::processing);
  // The six decimals are cut to milliseconds, so .123456 becomes 123.
  EXPECT_EQ(job.requestedAt, QDateTime(QDate(2026, 11, 1), QTime(10, 0, 0, 123), Qt::UTC));
  // Each of these fails the read, and with it the whole reload.
  QJsonObject unknown = jobRow("queued");
  QJsonObject noId = jobRow("ready");
  noId.remove("id");
  QJsonObject badTime = jobRow("ready");
  badTime.insert("requested_at", "yesterday");
  // A number in quotes does not pass for a number here, nor does a bare number pass for the
  // rider's id below.
  QJsonObject badSize = jobRow("ready");
  badSize.insert("byte_size", "12");
  QJsonObject numericRider = jobRow("ready");
  numericRider.insert("rider_id", 7);
  for (const QJsonObject& row : {unknown, noId, badTime, badSize, numericRider})
    EXPECT_THROW(DataExportJob::fromRow(row), std::invalid_argument) << QJsonDocument(row).toJson().toStdString();
  try {
    dataExportStatusFromDb("queued");
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "unknown status: queued");
  }

  // Two questions are put to a job. Downloadable asks for the ready status, a link and an expiry
  // that has not passed; offered also asks whether the link itself is acceptable. In the table an
  // offered job is therefore downloadable too, while the reverse does not hold.
  struct Case {
    const char* status;
    const char* url;  // null: none
    qint64 expiresIn; // seconds from now; 0: no expiry
    bool downloadable;
    bool offered;
  };
  // Cases differ from the first row in the expiry, the link or the status. A plain http, file or
  // mail link and one with a login in it leave the job downloadable but not offered.
  const Case cases[] = {
      {"ready", "https://files.example/x.zip", 0, true, true},
      {"ready", "https://files.example/x.zip", 3600, true, true},
      {"ready", "https://files.example/x.zip", -60, false, false},
      {"ready", "http://files.example/x.zip", 0, true, false},
      {"ready", "https://user:pw@files.example/x.zip", 0, true, false},
      // Plain http into the storage of a loopback backend that is not this app's.
      {"ready", "http://127.0.0.1:9/storage/v1/object/sign/data-exports/x.zip", 0, true, false},
      {"ready", "file:///etc/passwd", 0, true, false},
      {"ready", "mailto:a@b.c", 0, true, false},
      {"ready", nullptr, 0, false, false},
      {"failed", "https://files.example/x.zip", 0, false, false},
      {"expired", "https://files.example/x.zip", 0, false, false},
  };
  for (const Case& c : cases) {
    QJsonObject row = jobRow(c.status);
    // A null link or a zero expiry leaves the field out of the row, so these cases cover a missing
    // field and not an empty value.
    if (c.url) row.insert("download_url", c.url);
    if (c.expiresIn) row.insert("expires_at", kNow.addSecs(c.expiresIn).toString(Qt::ISODateWithMs));
    const DataExportJob j = DataExportJob::fromRow(row);
    EXPECT_EQ(j.isDownloadable(kNow), c.downloadable) << c.status << (c.url ? c.url : "-") << c.expiresIn;
    EXPECT_EQ(j.offersDownload(kNow), c.offered) << c.status << (c.url ? c.url : "-") << c.expiresIn;
  }
}

TEST(AccountDeletionRules, ConfirmationErasureDateAndRefusalTexts) {
  // Blanks and line breaks around the word are ignored, while case, extra characters and inner
  // spaces count.
  for (const char* yes : {"DELETE", "  DELETE ", "\nDELETE\n"}) EXPECT_TRUE(isDeletionConfirmation(yes)) << yes;
  for (const char* no : {"delete", "Delete", "DELETE!", "", "DEL ETE"}) EXPECT_FALSE(isDeletionConfirmation(no)) << no;
  // The erasure falls 30 days after the request at the same time of day: from the 4th of a month
  // with 31 days, 27 days reach its end and 3 more reach the 3rd of the next.
  EXPECT_EQ(erasureDateFor(QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC)),
            QDateTime(QDate(2026, 6, 3), QTime(10, 0), Qt::UTC));
  const QString general = QStringLiteral(
      "Could not request deletion. Check your connection and try again, or contact Qorvane Dizuro support.");
  // Wraps the error by its own type, so the function under test can still tell a RestError from
  // another exception.
  const auto message = [](auto error) { return deletionRequestErrorMessage(std::make_exception_ptr(error)); };
  // P0001 is PostgreSQL's code for an exception raised in a procedure, so the text was written for
  // the reader and is passed on word for word.
  EXPECT_EQ(message(backend::RestError("You own Kestrel Racing. Hand it over first.", "P0001", {}, {}, 400)),
            "You own Kestrel Racing. Hand it over first.");
  // Another refusal is said as what it is, never as connection trouble.
  EXPECT_EQ(message(backend::RestError("A deletion request is already open", "P0001", {}, {}, 400)),
            "A deletion request is already open");
  // A denied permission (42501) keeps its text as well. An internal error, an exception that is
  // not a RestError and a null pointer get the general text, even where the words start like a
  // refusal, as in "You own nothing".
  EXPECT_EQ(message(backend::RestError("You own Kestrel Racing.", "42501", {}, {}, 403)), "You own Kestrel Racing.");
  EXPECT_EQ(message(backend::RestError("boom", "XX000", {}, {}, 500)), general);
  EXPECT_EQ(message(std::runtime_error("You own nothing")), general);
  EXPECT_EQ(deletionRequestErrorMessage(nullptr), general);
}

TEST(ConsentRecords, RowsAndStateLines) {
  const auto rec = [](QJsonObject row) { return ConsentRecord::fromJson(row); };
  // A value that is no object, a missing type and an unreadable grant time give no record.
  EXPECT_FALSE(ConsentRecord::fromJson(QJsonValue(3)));
  EXPECT_FALSE(rec({{"granted_at", "2026-05-04T10:00:00Z"}}));
  EXPECT_FALSE(rec({{"consent_type", "terms"}, {"granted_at", "soon"}}));
  // Unlike the export rows, a number is accepted as the version and read as text. An unreadable
  // withdrawal time is dropped, and the record is kept without one.
  const auto numeric = rec({{"consent_type", "zwift_data"}, {"version", 2}, {"granted_at", "2026-05-04T10:00:00Z"},
                            {"revoked_at", "not a time"}});
  ASSERT_TRUE(numeric);
  EXPECT_EQ(numeric->version, "2");
  EXPECT_FALSE(numeric->revokedAt);
  // A refusal is kept as a consent withdrawn at the moment it was given, so a reader of the record
  // finds it by looking at revokedAt alone.
  const auto refused = rec({{"consent_type", "public_listing"}, {"granted", false}, {"granted_at", "2026-05-04T10:00:00Z"}});
  ASSERT_TRUE(refused && refused->revokedAt);
  EXPECT_EQ(*refused->revokedAt, refused->grantedAt);

  // Midday UTC keeps the local day the same in every zone the tests run in.
  const auto at = [](int month, int day) { return QDateTime(QDate(2026, month, day), QTime(12, 0), Qt::UTC); };
  const auto make = [](const char* type, QDateTime granted, std::optional<QDateTime> revoked, const char* version) {
    return ConsentRecord{QString::fromLatin1(type), QString::fromLatin1(version), granted, revoked};
  };
  const QList<ConsentRecord> records{
      make("terms", at(5, 4), std::nullopt, "2026-05-04"),
      make("privacy", at(5, 4), std::nullopt, ""),
      make("zwift_power", at(6, 1), at(6, 10), "1"),  // newer, withdrawn
      make("zwift_power", at(3, 1), std::nullopt, "1"),
      make("live_race_data", at(6, 1), at(6, 2), ""),
      make("live_race_data", at(3, 1), at(7, 9), ""),  // withdrawn later than the newer one was
      make("public_listing", at(8, 8), at(8, 8), ""),
      make("something_else", at(9, 9), std::nullopt, "9"),
  };
  EXPECT_EQ(consentStateLine("terms", records), "Agreed May 4, 2026 (version 2026-05-04)");
  // An empty version leaves out the whole bracket.
  EXPECT_EQ(consentStateLine("privacy", records), "Agreed May 4, 2026");
  // A consent that still stands wins over a newer one that was withdrawn, so the older record
  // gives the date and the version here.
  EXPECT_EQ(consentStateLine("zwift_power", records), "Agreed Mar 1, 2026 (version 1)");
  // When none stands, the latest withdrawal decides and not the latest grant: the older record was
  // withdrawn 37 days after the newer one, and its date is shown.
  EXPECT_EQ(consentStateLine("live_race_data", records), "Withdrawn Jul 9, 2026");
  EXPECT_EQ(consentStateLine("public_listing", records), "Withdrawn Aug 8, 2026");
  EXPECT_EQ(consentStateLine("zwift_data", records), "Not agreed");
  // Comparing the list as a whole fixes the order of the kinds as well as their keys.
  QStringList keys;
  for (const ConsentKind& k : consentKinds()) keys << k.key;
  EXPECT_EQ(keys, (QStringList{"terms", "privacy", "zwift_data", "zwift_league", "zwift_power", "live_race_data",
                               "intervals_connect", "intervals_share", "public_listing"}));
}

}  // namespace
}  // namespace qor::test
