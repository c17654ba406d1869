/*
 * Checks the console's announcement banners from the pure time rules up to the stored row. The
 * console tests put their own SystemAnnouncementsService in place, open the comms tab, work the
 * dialogs by widget name and then compare three places: the service's list, the screen and the
 * fake backend's table. Scheduling goes through the dialog's defaults, and taking down goes
 * through the reason dialog, which must be confirmed before anything is sent. The last test skips
 * the console and calls the service as a rider, to show that the backend refuses too.
 */
#include "app/features/admin_console/ops/admin_announcements.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/league/system_announcement.h"
#include "app/core/league/system_announcements_service.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin_console/screens/admin_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/admin_console/admin_console_fixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

TEST(AdminAnnouncements, TimesReadLocallyAndTheStateFollowsNow) {
  // A local time, handed over as UTC: the row must turn it back, so "Mar 7, 2026 09:05" is
  // expected in whatever zone the test runs.
  const QDateTime at(QDate(2026, 3, 7), QTime(9, 5));
  AnnouncementTimeRow row(QStringLiteral("Starts"), at.toUTC(), {}, QStringLiteral("starts"));
  EXPECT_EQ(row.findChild<QLabel*>(QStringLiteral("starts-value"))->text(), QStringLiteral("Mar 7, 2026 09:05"));
  SystemAnnouncement a;
  a.startsAt = at.toUTC();
  a.endsAt = at.addSecs(3600).toUTC();
  // The start belongs to the period and the end does not. With 09:05 to 10:05, 09:04:59 is
  // UPCOMING, 09:05:00 is ACTIVE and 10:05:00 is already PAST.
  EXPECT_EQ(announcementState(a, at.addSecs(-1)), QStringLiteral("UPCOMING"));
  EXPECT_EQ(announcementState(a, at), QStringLiteral("ACTIVE"));
  EXPECT_EQ(announcementState(a, at.addSecs(3600)), QStringLiteral("PAST")) << "the end is not in it";
}

class AdminAnnouncementsTest : public AdminConsoleViewTest {
 protected:
  // The service is put in place before the base sets up, so that whatever the base starts finds
  // this instance. TearDown goes the other way round: the base finishes first, and then the
  // pointer is cleared, because the service is a member and is destroyed with the fixture.
  void SetUp() override {
    SystemAnnouncementsService::setInstanceForTesting(&service);
    AdminConsoleViewTest::SetUp();
  }
  void TearDown() override {
    AdminConsoleViewTest::TearDown();
    SystemAnnouncementsService::setInstanceForTesting(nullptr);
  }
  // Returns once the banner list is on screen. A failed ASSERT in here leaves only this helper, so
  // the test itself goes on and fails at its next check.
  void openBanners(const char* email) {
    openConsole(email, QStringLiteral("/admin?tab=comms"));
    click(QStringLiteral("admin-view-announcements"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-announcements")) != nullptr; }));
    settle();
  }
  // Null while the dialog is not shown, which is why the tests wait on it to know that the dialog
  // has opened.
  QPushButton* scheduleButton() const { return shown<QPushButton>(QStringLiteral("admin-announcement-schedule")); }
  SystemAnnouncementsService service;
};

// The demo league's maintenance, scheduled nine days ahead.
const QString kSeededBanner = QStringLiteral("7a000000-0000-4000-8000-000000000001");

TEST_F(AdminAnnouncementsTest, StaffScheduleABannerAndTakeItDownWithAReason) {
  openBanners("admin@demo.qorvane.test");
  // The league's own maintenance is listed as still to come.
  ASSERT_TRUE(shown(QStringLiteral("banner-") + kSeededBanner));
  EXPECT_TRUE(textOf(QStringLiteral("banner-when-") + kSeededBanner).endsWith(QStringLiteral(" · downtime/warning")));
  ASSERT_EQ(service.upcoming().value().size(), 1);
  EXPECT_EQ(announcementState(service.upcoming().value().first(), clock.nowDateTime()), QStringLiteral("UPCOMING"));

  // The dialog's defaults: a downtime warning from an hour from now for an hour.
  click(QStringLiteral("admin-announcement-new"));
  ASSERT_TRUE(waitFor([&] { return scheduleButton() != nullptr; }));
  auto* message = shown<QPlainTextEdit>(QStringLiteral("admin-announcement-message"));
  // Three spaces count as empty, so the check is on the trimmed text and not on its length.
  message->setPlainText(QStringLiteral("   "));
  EXPECT_FALSE(scheduleButton()->isEnabled()) << "an empty message is not offered";
  message->setPlainText(QStringLiteral("  Servers move tonight  "));
  ASSERT_TRUE(scheduleButton()->isEnabled());
  scheduleButton()->click();
  // The seeded banner is one of the two, so the loop below finds exactly one other, the banner
  // just made.
  ASSERT_TRUE(waitFor([&] { return service.upcoming().value().size() == 2; }));
  settle();
  SystemAnnouncement made;
  for (const SystemAnnouncement& a : service.upcoming().value())
    if (a.id != kSeededBanner) made = a;
  EXPECT_EQ(made.message, QStringLiteral("Servers move tonight"));
  EXPECT_EQ(made.kind, QStringLiteral("downtime"));
  EXPECT_EQ(made.severity, QStringLiteral("warning"));
  EXPECT_EQ(made.startsAt.secsTo(made.endsAt), 3600);
  // The allowance is two minutes either way, because the start was chosen when the dialog opened
  // and the clock may have moved since. A start 3480 seconds ahead still passes; 3479 does not.
  EXPECT_NEAR(clock.nowDateTime().secsTo(made.startsAt), 3600, 120) << "an hour from when the dialog opened";
  ASSERT_TRUE(shown(QStringLiteral("banner-") + made.id));
  EXPECT_TRUE(textOf(QStringLiteral("banner-when-") + made.id).endsWith(QStringLiteral(" · downtime/warning")));
  for (const int width : {600, 900, 1400}) {
    window->resize(width, 900);
    settle();
    grabAsShown(QStringLiteral("admin_banners_%1").arg(width));
  }

  // Taking it down asks for a reason; cancelling changes nothing.
  backend.clearRequests();
  // The requests were cleared just before, so the list checked after the cancel covers the whole
  // cancelled attempt, and the count of 1 further down belongs to the confirmed one alone.
  shown<TapTarget>(QStringLiteral("banner-retire-") + made.id)->press();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-field")) != nullptr; }));
  click(QStringLiteral("admin-reason-cancel"));
  // The dialog's closing runs on the test's clock, so time has to be moved on before dialogClosed
  // can be asked.
  clock.advance(400ms);
  settle();
  ASSERT_TRUE(dialogClosed());
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_admin_retire_announcement")).isEmpty());
  shown<TapTarget>(QStringLiteral("banner-retire-") + made.id)->press();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-field")) != nullptr; }));
  type(QStringLiteral("admin-reason-field"), QStringLiteral("moved to Sunday"));
  ASSERT_TRUE(enabled(QStringLiteral("admin-reason-confirm")));
  click(QStringLiteral("admin-reason-confirm"));
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_admin_retire_announcement")).size() == 1; }));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("banner-") + made.id) == nullptr; }))
      << snackText().toStdString();
  EXPECT_TRUE(shown(QStringLiteral("banner-") + kSeededBanner)) << "the other one stays";
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_admin_retire_announcement")).size(), 1);
  // The row is still in the table after its banner has left the screen: taking down marks it and
  // does not delete it.
  EXPECT_EQ(backend.rowById(QStringLiteral("system_announcements"), made.id).value(u"retired_reason"),
            QStringLiteral("moved to Sunday")) << "kept, with the reason";
}

TEST_F(AdminAnnouncementsTest, AnEndNotAfterTheStartIsRefusedAndRidersCannotInsert) {
  openBanners("admin@demo.qorvane.test");
  click(QStringLiteral("admin-announcement-new"));
  ASSERT_TRUE(waitFor([&] { return scheduleButton() != nullptr; }));
  // Kept as the whole label, date and time. Its last five characters are the time, so "Mar 7, 2026
  // 09:05" gives "09:05" for the picker below.
  const QString starts = textOf(QStringLiteral("admin-announcement-starts-value"));
  // Ends: the same day, at the start's time.
  click(QStringLiteral("admin-announcement-ends-change"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("qor-date-picker-ok")) != nullptr; }));
  // The date is accepted as the picker offers it, and only the time is changed. The wait on the
  // full label then proves that both date and time equal the start's.
  click(QStringLiteral("qor-date-picker-ok"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("qor-time-picker-field")) != nullptr; }));
  shown<QTimeEdit>(QStringLiteral("qor-time-picker-field"))->setTime(QTime::fromString(starts.right(5), u"HH:mm"));
  click(QStringLiteral("qor-time-picker-ok"));
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("admin-announcement-ends-value")) == starts; }));
  scheduleButton()->click();
  // The two times are equal here, so this is the edge of the rule: the end has to be later, not
  // just no earlier.
  ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Ends must be after starts"); }));
  // Read after the refusal, so it shows that nothing was stored, and it is the count the rider's
  // attempt must leave unchanged.
  const qsizetype seeded = backend.table(QStringLiteral("system_announcements")).size();
  EXPECT_EQ(seeded, 1) << "only the league's own";

  // The backend keeps the table to staff.
  signInAs("rider@demo.qorvane.test");
  // The times are in order and in the future, and the text is not empty, so the account is what
  // stands in the way. The refusal comes back as an empty id and not as an exception.
  const std::optional<QString> id =
      await(service.create(QStringLiteral("info"), QStringLiteral("info"), QStringLiteral("hi"),
                           clock.nowDateTime().addSecs(60), clock.nowDateTime().addSecs(120)));
  EXPECT_FALSE(id.has_value());
  EXPECT_EQ(backend.table(QStringLiteral("system_announcements")).size(), seeded);
}

}  // namespace
}  // namespace qor::test
