/*
 * Drives the calendar sync sheet and the share picker in a real window against a fake backend, and
 * checks what reaches the screen, the clipboard, the token table and the saved file. The fixture
 * signs in as the demo manager and swaps the clipboard and the file dialogs for in-memory ones.
 * Each test opens a layer, clicks by object name, waits on the view's state and then settles
 * before reading widgets. A sheet is a coroutine task that lasts as long as its layer, so it has
 * to be run to its end after the layer closes. Feed and export texts are cut into events by one
 * parser so that they can be compared.
 */
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/calendar/services/ical_service.h"
#include "app/features/calendar/views/calendar_sync_sheet.h"
#include "app/features/calendar/views/share_picker.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/file_dialogs.h"
#include "lib/net/curl_http_client.h"
#include "tests/app/features/view_window_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Rider id of the signed-in demo manager; validTokens() counts only the rows that carry it.
constexpr const char* kMara = "60000000-0000-4000-8000-000000000001";
const QString kTable = QStringLiteral("calendar_tokens");

TEST(CalendarExport, EndsSixMonthsOnAtLocalMidnightRollingOverShortMonths) {
  // Six months are added to the month number and surplus days spill into the next month: 31 August
  // 2026 gives 31 February 2027, which has 28 days, so 3 March. In leap year 2028 the same day
  // gives 2 March, and 31 December gives 31 June, so 1 July. QDate::addMonths alone would clamp to
  // the last day of the month instead.
  const std::pair<QDate, QDate> cases[] = {
      {QDate(2026, 8, 31), QDate(2027, 3, 3)},  {QDate(2027, 8, 31), QDate(2028, 3, 2)},
      {QDate(2026, 1, 15), QDate(2026, 7, 15)}, {QDate(2026, 7, 1), QDate(2027, 1, 1)},
      {QDate(2026, 12, 31), QDate(2027, 7, 1)},
  };
  for (const auto& [today, end] : cases) {
    // An afternoon time shows that the time of day is dropped and not carried into the end.
    const QDateTime now(today, QTime(15, 45), Qt::LocalTime);
    EXPECT_EQ(calendarExportEnd(now), QDateTime(end, QTime(0, 0), Qt::LocalTime)) << today.toString().toStdString();
  }
}

// The events of an iCalendar text by the own part of their UID (before the
// "@"), each as its lines but UID and DTSTAMP, folded lines joined again.
QMap<QString, QStringList> icsEvents(QByteArray ics) {
  // Unfolding has to come before the split, or the tail of a long line would count as a line of
  // its own.
  ics.replace("\r\n ", "");
  QMap<QString, QStringList> out;
  QString uid;
  QStringList lines;
  for (const QByteArray& raw : ics.split('\n')) {
    // The feed ends its lines with CRLF and the export with a bare LF; without the carriage return
    // both give equal strings.
    const QString line = QString::fromUtf8(raw).remove(u'\r');
    if (line == u"BEGIN:VEVENT") {
      // Also throws away calendar-level lines such as VERSION, which gather in the list before the
      // first event.
      uid.clear();
      lines.clear();
    } else if (line == u"END:VEVENT") {
      // A repeated UID replaces the earlier event, so the map holds one entry for each UID.
      out.insert(uid, lines);
    } else if (line.startsWith(u"UID:")) {
      // "UID:stage_s4@host" becomes "stage_s4": four characters are skipped and the text up to the
      // first "@" is kept.
      uid = line.mid(4).section(u'@', 0, 0);
    } else if (!line.startsWith(u"DTSTAMP:") && !line.startsWith(u"BEGIN:") && !line.startsWith(u"END:")) {
      lines << line;
    }
  }
  return out;
}

// Gives an invalid QDateTime when no line begins with exactly "DTSTART:", which includes a start
// written with parameters, such as "DTSTART;VALUE=DATE:".
QDateTime icsStart(const QStringList& lines) {
  for (const QString& line : lines)
    if (line.startsWith(u"DTSTART:"))
      return QDateTime::fromString(line.mid(8), QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUTC();
  return {};
}

// The sheet over the demo manager's feed tokens and calendar, through the
// app's services and the fake backend.
class CalendarSyncSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({900, 900});
    // The fakes are members of the fixture, so a test can read what was copied and queue the
    // answer to a dialog before the click that asks for it.
    setClipboardForTesting(&memory);
    setFileDialogsForTesting(&dialogs);
    signInAs("manager@demo.qorvane.test");
  }
  void TearDown() override {
    // The window goes first so that the sheet's task can finish, and the task is run out while the
    // fake clipboard and dialogs are still installed. A test that has already run its sheet leaves
    // the optional empty, and this step is skipped.
    closeWindow();
    if (sheet) run(std::move(*sheet));
    setFileDialogsForTesting(nullptr);
    setClipboardForTesting(nullptr);
    // The palette is global state; a test that switched to light would otherwise colour the tests
    // after it.
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Starts the sheet and returns its view once that exists. The task stays in the fixture because
  // destroying it would cut the sheet's coroutine short. The wait uses EXPECT, since ASSERT cannot
  // be used in a function that returns a value, so the result is null if the view never appears.
  CalendarSyncContent* open(EventFilter filter = {}) {
    sheet.emplace(showCalendarSyncSheet(window.get(), std::move(filter)));
    EXPECT_TRUE(waitFor([&] { return view() != nullptr; }));
    settle();
    return view();
  }
  // Looked up afresh on each call, so no pointer outlives a closed sheet.
  CalendarSyncContent* view() const { return window->findChild<CalendarSyncContent*>(); }
  // Reads the backend's table and not the view, to show what the server would still accept. A row
  // counts only if revoked_at is present and null; a missing key is undefined in QJsonValue, not
  // null.
  QStringList validTokens() const {
    QStringList out;
    for (const QJsonValue& v : backend.table(kTable))
      if (v.toObject().value("rider_id") == kMara && v.toObject().value("revoked_at").isNull())
        out << v.toObject().value("token").toString();
    return out;
  }
  QString tokenOf(const QString& url) const {
    return QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
  }
  void failInserts(bool on) { insertsFail = on; }
  // Registers the route once; the flag is read at each request, so a test can switch failures on
  // and off afterwards. Only POST is matched, which lets the revoke through while the insert of
  // the new token fails. Returning nullopt leaves the request to the backend's normal handling.
  void routeInserts() {
    backend.onRoute("POST", QStringLiteral("/rest/v1/calendar_tokens"),
                    [this](const FakeRequest&) -> std::optional<FakeReply> {
                      if (!insertsFail) return std::nullopt;
                      FakeReply reply;
                      reply.status = 500;
                      reply.body = R"({"code":"XX000","message":"boom","details":null,"hint":null})";
                      return reply;
                    });
  }

  // The open layer at the three widths, in the palette it was built in.
  void renderWidths(const QString& name, int height) {
    const char* palette = QorColors::isDark() ? "dark" : "light";
    for (const int width : {600, 900, 1400}) {
      window->resize(width, height);
      settle();
      expectLayerFits(QStringLiteral("%1_%2_%3").arg(name).arg(width).arg(QLatin1StringView(palette)));
    }
  }

  std::optional<QCoro::Task<>> sheet;
  MemoryClipboard memory;
  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
  bool insertsFail = false;
};

// What a calendar program does with the address: a plain GET with no session
// and no key gets the feed; a renewed address leaves the old one refused.
TEST_F(CalendarSyncSheetTest, TheFeedAddressServesTheCalendarUntilItIsRenewed) {
  open();
  click("calendar-sync-get-url");
  ASSERT_TRUE(waitFor([&] { return view()->state().feedUrl.has_value(); }));
  const QString url = *view()->state().feedUrl;
  net::CurlHttpClient http;
  // Sends a plain request and reads the body to its end before returning, so status, headers and
  // text can be checked together.
  const auto get = [&](const QString& address) {
    net::HttpResponse response = run(http.send(net::HttpRequest::plain("GET", QUrl(address))));
    const QByteArray body = run(response.readAll());
    return std::make_pair(response, body);
  };
  const auto [feed, ics] = get(url);
  EXPECT_EQ(feed.status, 200);
  EXPECT_TRUE(feed.headers.valueOr("content-type").startsWith("text/calendar"))
      << feed.headers.valueOr("content-type").toStdString();
  EXPECT_TRUE(ics.startsWith("BEGIN:VCALENDAR\r\n"));
  EXPECT_TRUE(ics.contains("SUMMARY:Team sweet-spot ride\r\n")) << "the team's own events";
  EXPECT_TRUE(ics.contains("SUMMARY:Stage 4 \u00b7 ")) << "the league's stages";
  EXPECT_TRUE(ics.trimmed().endsWith("END:VCALENDAR"));

  click("calendar-sync-regenerate");
  // Waits for the end of the work and for a changed address together, so that the old address is
  // not tried before the renewal is complete.
  ASSERT_TRUE(waitFor([&] { return !view()->state().busy && view()->state().feedUrl != url; }));
  EXPECT_EQ(get(url).first.status, 404) << "the old address is refused";
  EXPECT_EQ(get(*view()->state().feedUrl).first.status, 200);
  http.close(true);
}

// The feed a calendar program subscribes to and the file the sheet exports
// come from one reader of the same answers: made at one minute, they hold the
// same events (the ZRL rounds and the line-up deadline among them, no stage of
// another season), the feed reaching back a month before the export's start.
TEST_F(CalendarSyncSheetTest, TheFeedHoldsWhatTheExportOfTheSameMinuteHolds) {
  open();
  click("calendar-sync-get-url");
  ASSERT_TRUE(waitFor([&] { return view()->state().feedUrl.has_value(); }));
  // Taken before the feed is fetched, so both texts are made at or after this moment; the check
  // after the export bounds the gap to under a minute.
  const QDateTime minute = clock.nowDateTime().toUTC();
  net::CurlHttpClient http;
  net::HttpResponse response = run(http.send(net::HttpRequest::plain("GET", QUrl(*view()->state().feedUrl))));
  const QByteArray feed = run(response.readAll());
  http.close(true);
  ASSERT_EQ(response.status, 200);
  const QString path = dir.filePath("qor_calendar.ics");
  // The answer is queued before the click, because the export asks for a path while it runs.
  dialogs.enqueue(path);
  click("calendar-sync-download");
  ASSERT_TRUE(waitFor([&] { return !view()->state().exporting; }));
  ASSERT_LT(minute.secsTo(clock.nowDateTime()), 60) << "both made within one minute";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QMap<QString, QStringList> exported = icsEvents(file.readAll());
  const QMap<QString, QStringList> fed = icsEvents(feed);

  // Cuts the feed down to the export's window, start included and end excluded. DTSTART holds
  // whole seconds, hence the one second of slack: with the clock at 10:00:00.400, an event
  // starting at 10:00:00 would otherwise fall out.
  QMap<QString, QStringList> fedFromNow;
  for (auto it = fed.cbegin(); it != fed.cend(); ++it)
    if (icsStart(*it) >= minute.addSecs(-1) && icsStart(*it) < calendarExportEnd(minute.toLocalTime()))
      fedFromNow.insert(it.key(), *it);
  // QMap returns its keys sorted, so the order of events in the two texts does not matter. The
  // order of lines within an event does, and a key absent from the feed yields an empty list,
  // which fails the comparison below.
  EXPECT_EQ(fedFromNow.keys(), exported.keys());
  for (auto it = exported.cbegin(); it != exported.cend(); ++it)
    EXPECT_EQ(fed.value(it.key()), *it) << it.key().toStdString();

  QSet<QString> season4;
  for (const QJsonValue& v : backend.table(QStringLiteral("stages")))
    if (v.toObject().value("season_id") == QStringLiteral("10000000-0000-4000-8000-000000000002"))
      season4 << v.toObject().value("id").toString();
  bool zrl = false;
  bool deadline = false;
  // Runs over the whole feed, not just the part shared with the export, so a stage from the past
  // month is checked too.
  for (auto it = fed.cbegin(); it != fed.cend(); ++it) {
    // On a string list, contains() matches a whole line, so "Race 1" is not satisfied by "Race
    // 10".
    zrl |= it->contains(QStringLiteral("SUMMARY:ZRL Round 2 \u00b7 Race 1"));
    deadline |= it->contains(QStringLiteral("SUMMARY:Line-ups close \u00b7 Stage 4"));
    if (it.key().startsWith(u"stage_")) {
      // The key is "stage_" plus the stage's id; skipping six characters leaves the id to look up.
      EXPECT_TRUE(season4.contains(it.key().mid(6))) << "a stage of another season: " << it.key().toStdString();
    }
  }
  EXPECT_TRUE(zrl) << "the team's ZRL rounds";
  EXPECT_TRUE(deadline) << "the line-up deadline of the manager's next stage";
}

TEST_F(CalendarSyncSheetTest, GetsCopiesAndRenewsTheFeedAddress) {
  open();
  EXPECT_FALSE(view()->state().feedUrl) << "nothing is loaded when the sheet opens";
  EXPECT_EQ(shown("calendar-sync-url-box"), nullptr);
  EXPECT_EQ(shown("calendar-sync-regenerate"), nullptr);
  // Holds back one reply so that the sheet stays in its loading state long enough to be inspected;
  // it has to be released before the address can arrive.
  backend.stallReplies(QStringLiteral("/rest/v1/calendar_tokens"), 1);
  click("calendar-sync-get-url");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_EQ(shown<QAbstractButton>("calendar-sync-get-url")->text(), QStringLiteral("Generating..."));
  EXPECT_FALSE(enabled("calendar-sync-get-url"));
  EXPECT_TRUE(enabled("calendar-sync-download")) << "the export runs beside the address";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return view()->state().feedUrl.has_value(); }));
  settle();
  const QString url = *view()->state().feedUrl;
  // The token is known beforehand, so the first request hands back one already stored and does not
  // make a new one.
  EXPECT_TRUE(url.endsWith(QStringLiteral("/functions/v1/calendar-feed?token=8d2e4f6a1c3b5d7e9f0a2c4e6b8d0f1a")))
      << url.toStdString();
  EXPECT_EQ(textOf("calendar-sync-url"), url);
  EXPECT_EQ(shown("calendar-sync-get-url"), nullptr);

  renderWidths(QStringLiteral("calendar_sync_sheet"), 900);

  auto* copy = shown<TapTarget>("calendar-sync-copy");
  ASSERT_NE(copy, nullptr);
  copy->press();
  EXPECT_EQ(memory.text(), url);
  EXPECT_EQ(snackText(), QStringLiteral("Subscription URL copied"));

  click("calendar-sync-regenerate");
  // Checked with no wait in between: the button must be disabled within the click itself, so that
  // a second tap cannot start another renewal.
  EXPECT_FALSE(enabled("calendar-sync-regenerate")) << "busy from the tap";
  ASSERT_TRUE(waitFor([&] { return !view()->state().busy; }));
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Subscription URL regenerated"));
  // Exactly one valid token, equal to the one on show: renewing revokes the old token and does not
  // pile up new ones.
  EXPECT_EQ(validTokens(), QStringList{tokenOf(*view()->state().feedUrl)});
  EXPECT_NE(*view()->state().feedUrl, url);
}

// Views take their colours when they are built: each palette opens its own sheets.
TEST_F(CalendarSyncSheetTest, BothSheetsInTheLightPalette) {
  QorColors::activate(QorPalette::light());
  open();
  click("calendar-sync-get-url");
  ASSERT_TRUE(waitFor([&] { return view()->state().feedUrl.has_value(); }));
  renderWidths(QStringLiteral("calendar_sync_sheet"), 900);
  topLayer()->close();
  // Moves the test clock past the closing animation, which would otherwise keep the layer open.
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // The task is moved out and the member emptied before it is run, so that TearDown does not run a
  // spent task again.
  auto closing = std::move(*sheet);
  sheet.reset();
  run(std::move(closing));
  CalendarEvent event;
  event.id = QStringLiteral("t1");
  event.title = QStringLiteral("Team sweet-spot ride");
  event.startsAt = clock.nowDateTime();
  std::optional<QCoro::Task<>> share;
  share.emplace(showSharePicker(window.get(), event));
  ASSERT_TRUE(waitFor([&] { return shown("share-picker") != nullptr; }));
  renderWidths(QStringLiteral("share_picker"), 700);
  topLayer()->close();
  clock.advance(std::chrono::milliseconds(400));
  settle();
  run(std::move(*share));
}

TEST_F(CalendarSyncSheetTest, FailuresSayWhatHappenedAndNeverLeaveADeadAddress) {
  routeInserts();
  open();
  // The last argument limits the failure to one request, so the second click below succeeds.
  backend.failWith(QStringLiteral("/rest/v1/calendar_tokens"), 500, R"({"message":"boom"})", 1);
  click("calendar-sync-get-url");
  ASSERT_TRUE(waitFor([&] { return !view()->state().busy; }));
  settle();
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Could not get the calendar link. "))) << snackText().toStdString();
  EXPECT_TRUE(enabled("calendar-sync-get-url"));
  click("calendar-sync-get-url");
  ASSERT_TRUE(waitFor([&] { return view()->state().feedUrl.has_value(); }));
  const QString url = *view()->state().feedUrl;

  // The revoke fails: nothing changed, the address still works and stays.
  backend.failWith(QStringLiteral("/rest/v1/calendar_tokens"), 500, R"({"message":"boom"})", 1);
  // A marker: if it is still the text on show after the failed renewal, no other message has
  // replaced it.
  showSnackBar(window.get(), QStringLiteral("before"));
  click("calendar-sync-regenerate");
  ASSERT_TRUE(waitFor([&] { return !view()->state().busy; }));
  settle();
  EXPECT_EQ(view()->state().feedUrl, url);
  EXPECT_EQ(snackText(), QStringLiteral("before")) << "a failed revoke stays silent";

  // Revoked, but no new token: the old address is dead and goes.
  failInserts(true);
  click("calendar-sync-regenerate");
  ASSERT_TRUE(waitFor([&] { return !view()->state().busy; }));
  settle();
  EXPECT_FALSE(view()->state().feedUrl);
  // Shows that the revoke did go through on the server before the insert failed, which is why the
  // sheet has to drop the address.
  EXPECT_TRUE(validTokens().isEmpty());
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("The old calendar link was turned off, but no new one could be made. ")))
      << snackText().toStdString();
  EXPECT_NE(shown("calendar-sync-get-url"), nullptr);
  EXPECT_EQ(shown("calendar-sync-url-box"), nullptr);
  failInserts(false);
  click("calendar-sync-get-url");
  ASSERT_TRUE(waitFor([&] { return view()->state().feedUrl.has_value(); }));
  EXPECT_EQ(validTokens().size(), 1);
}

TEST_F(CalendarSyncSheetTest, ExportsTheFilteredSixMonthsToTheChosenFile) {
  open(EventFilter{{QStringLiteral("training")}});
  const QString path = dir.filePath("qor_calendar.ics");
  dialogs.enqueue(path);
  click("calendar-sync-download");
  // Read straight after the click, before any waiting, so the label and the disabled state must be
  // set at once.
  EXPECT_EQ(shown<QAbstractButton>("calendar-sync-download")->text(), QStringLiteral("Exporting..."));
  EXPECT_FALSE(enabled("calendar-sync-download"));
  EXPECT_TRUE(enabled("calendar-sync-get-url"));
  ASSERT_TRUE(waitFor([&] { return !view()->state().exporting; }));
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Calendar saved."));
  ASSERT_EQ(dialogs.requests().size(), 1);
  EXPECT_EQ(dialogs.requests()[0].options.suggestedName, QStringLiteral("qor_calendar.ics"));
  EXPECT_EQ(dialogs.requests()[0].options.title, QStringLiteral("Save the Qorvane Dizuro calendar"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString ics = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(ics.startsWith(QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\n"))) << "single line feeds";
  EXPECT_TRUE(ics.contains(QStringLiteral("SUMMARY:Team sweet-spot ride\n")));
  EXPECT_FALSE(ics.contains(QStringLiteral("SUMMARY:Recovery spin"))) << "the filter holds training only";
  EXPECT_TRUE(ics.contains(QStringLiteral("SUMMARY:Stage 4 warm-up ride\n")));
  EXPECT_FALSE(ics.contains(QStringLiteral("DTSTAMP:")));
  EXPECT_FALSE(ics.contains(QRegularExpression(QStringLiteral("SUMMARY:Stage \\d+ \u00b7 ")))) << "nor the stages";
  // The stages are requested even though the filter leaves them out of the file. The end of the
  // range is sent in UTC, while the export's end is a local midnight, so both are compared as
  // moments in time.
  const QJsonObject sent = fakeParseJson(rpcRequests("fn_stage_cards").last().body).toObject();
  const QDateTime to = QDateTime::fromString(sent.value("p_to").toString(), Qt::ISODateWithMs);
  EXPECT_EQ(to, calendarExportEnd(clock.nowDateTime()).toUTC());

  // A cancelled dialog is no failure and no save. (The export's reads run in
  // real time, so a snack shown before may have had its time by then.)
  QStringList snacks;
  dialogs.enqueue(std::nullopt);
  click("calendar-sync-download");
  // The predicate also gathers each message it sees while polling, since one could come and go
  // before the export ends.
  ASSERT_TRUE(waitFor([&] {
    if (!snackText().isEmpty() && !snacks.contains(snackText())) snacks << snackText();
    return !view()->state().exporting;
  }));
  settle();
  snacks << snackText();
  for (const QString& snack : snacks) {
    EXPECT_FALSE(snack.startsWith(QStringLiteral("Export failed"))) << snack.toStdString();
  }
  // A second request proves that the dialog did open and was cancelled, not skipped.
  EXPECT_EQ(dialogs.requests().size(), 2);

  // One failed read fails the whole export, even with stages filtered out. The reads come before
  // the dialog, so the request count stays at two and no answer needs to be queued.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_stage_cards"), 500, R"({"message":"boom"})", 1);
  click("calendar-sync-download");
  ASSERT_TRUE(waitFor([&] { return !view()->state().exporting; }));
  settle();
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Export failed. "))) << snackText().toStdString();
  EXPECT_EQ(dialogs.requests().size(), 2) << "no dialog without events";
}

TEST_F(CalendarSyncSheetTest, TheShareSheetCopiesTheEventsAppLink) {
  CalendarEvent event;
  event.id = QStringLiteral("stage_s4");
  // The markup in the title checks that the picker gives the text back unchanged, tags included.
  event.title = QStringLiteral("Stage 4 · Royal Pump Room 8 <b>bold</b>");
  event.kind = QStringLiteral("race");
  event.source = EventSource::stage;
  event.stageId = QStringLiteral("s4");
  event.startsAt = clock.nowDateTime();
  std::optional<QCoro::Task<>> share;
  share.emplace(showSharePicker(window.get(), event));
  ASSERT_TRUE(waitFor([&] { return shown("share-picker") != nullptr; }));
  settle();
  EXPECT_EQ(textOf("share-picker-event"), event.title);
  renderWidths(QStringLiteral("share_picker"), 700);
  auto* option = shown<TapTarget>("share-picker-copy");
  ASSERT_NE(option, nullptr);
  option->press();
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // The link is built from the stage's id "s4", not the event's id "stage_s4", and the route
  // "/stage/s4" is percent-encoded, each slash becoming %2F, to fit in one query value.
  EXPECT_EQ(memory.text(), QStringLiteral("qor://open?route=%2Fstage%2Fs4"));
  EXPECT_EQ(snackText(), QStringLiteral("Link copied"));
  // Finishes the picker's task before the local optional that owns it is destroyed.
  run(std::move(*share));
}

}  // namespace
}  // namespace qor::test
