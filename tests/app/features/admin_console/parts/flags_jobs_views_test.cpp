// The System section's switches and scheduled jobs: how rows and schedules
// read, the cards per state, each change as a logged action that holds its
// button until the answer (a lost answer is re-read first), and who may see
// and change them, client and backend alike.
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/parts/flags_jobs_views.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "tests/app/features/admin_console/parts/admin_parts_fixture.h"

namespace qor::test {
namespace {

// Four shapes are put into words: every minute, every n minutes, hourly at a minute and daily at a
// time. Extra spaces between fields do not matter. A weekday, a step in the hours, or four or six
// fields instead of five return the schedule text as it came.
TEST(AdminSystemRows, SchedulesAndRowsRead) {
  for (const auto& [schedule, want] : {
           std::pair{"*/5 * * * *", "every 5 min"},
           std::pair{"* * * * *", "every minute"},
           std::pair{"7 * * * *", "hourly at :07"},
           std::pair{"30 4 * * *", "daily 04:30 UTC"},
           std::pair{"  30   4 *  * *  ", "daily 04:30 UTC"},
           std::pair{"0 4 * * 1", "0 4 * * 1"},
           std::pair{"0 */2 * * *", "0 */2 * * *"},
           std::pair{"0 4 * *", "0 4 * *"},
           std::pair{"0 4 * * * *", "0 4 * * * *"},
       })
    EXPECT_EQ(adminScheduleWords(QString::fromLatin1(schedule)), QString::fromLatin1(want)) << schedule;

  const QList<AppFlagRow> flags = AppFlagRow::listFromJson(
      {QJsonObject{{"key", "ds_live"}, {"enabled", "true"}}, QJsonObject{{"key", " "}, {"enabled", false}}});
  EXPECT_EQ(flags[0].enabled, std::nullopt);  // a text is no value
  // A key made of blanks reads as an empty one, and the row stays in the list.
  EXPECT_EQ(flags[1].key, QString());
  EXPECT_EQ(flags[1].enabled, false);

  // Counts accept a number in a text, cut fractions (3.9 gives 3) and read null as 0. A missing
  // job name becomes a question mark.
  const QList<ConsoleJob> jobs = ConsoleJob::listFromJson(
      {QJsonObject{{"runs_24h", "12"}, {"failures_24h", QJsonValue::Null}, {"active", "false"}, {"runnable", "true"}},
       QJsonObject{{"job", "tick"}, {"runs_24h", 3.9}, {"active", false}, {"runnable", true}}});
  EXPECT_EQ(jobs[0].job, QStringLiteral("?"));
  EXPECT_EQ(jobs[0].runs24h, 12);
  EXPECT_EQ(jobs[0].failures24h, 0);
  // The two flags fall back in opposite directions when the value is a text: active stays true
  // unless it is a real false, and runnable stays false unless it is a real true. A badly typed
  // row therefore offers no Run button.
  EXPECT_TRUE(jobs[0].active);
  EXPECT_FALSE(jobs[0].runnable);
  EXPECT_EQ(jobs[1].runs24h, 3);
  EXPECT_FALSE(jobs[1].active);
  EXPECT_TRUE(jobs[1].runnable);
}

class FlagsJobsTest : public AdminPartsTest {};

TEST_F(FlagsJobsTest, EachSwitchShowsItsStateAndAChangeIsLoggedOnce) {
  signInAdmin();
  mount("system", "switches");
  // One row for each state a switch can be in: the wording of its pill and which of the three
  // buttons its card offers.
  struct Case {
    const char* key;
    const char* pill;
    bool on, off, build;
  };
  // The button for the state already in force is missing, and the way back to as built appears
  // only where a value is stored. invite_link_live has none stored, so it offers On alone;
  // logo_intro is stored as off and offers On and as built.
  for (const Case c : {Case{"invite_link_live", "Off (as built)", true, false, false},
                       Case{"logo_intro", "Off", true, false, true},
                       Case{"ds_live", "On", false, true, true}}) {
    const QString k = QString::fromLatin1(c.key);
    EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-flag-pill-") + k)->text(), QString::fromLatin1(c.pill)) << c.key;
    EXPECT_EQ(shown(QStringLiteral("admin-flag-on-") + k) != nullptr, c.on) << c.key;
    EXPECT_EQ(shown(QStringLiteral("admin-flag-off-") + k) != nullptr, c.off) << c.key;
    EXPECT_EQ(shown(QStringLiteral("admin-flag-build-") + k) != nullptr, c.build) << c.key;
  }
  auto* ds = shown<AdminCard>(QStringLiteral("admin-flag-ds_live"));
  EXPECT_EQ(ds->tone(), QorColors::success());
  EXPECT_TRUE(ds->detail()->contains(QStringLiteral("by Petra Holm: \u201cThe broadcaster sends live frames")));
  // A switch must get exactly one card.
  EXPECT_EQ(allShown<AdminCard>(QStringLiteral("admin-flag-team_page_live")).size(), 1);
  renderAll(QStringLiteral("admin_switches"));

  // Turn on: the reason first; no lock, so the buttons stay usable while it runs.
  backend.clearRequests();
  // Holding back the reply keeps the save under way, so the button can be looked at before the
  // answer arrives.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_set_app_flag"), 1);
  click(QStringLiteral("admin-flag-on-invite_link_live"));
  settle();
  EXPECT_TRUE(enabled(QStringLiteral("admin-flag-on-invite_link_live")));
  giveReason(QStringLiteral("invite.html is online"));
  // Confirming the reason sends exactly one request, which is still unanswered here.
  EXPECT_EQ(calls("fn_admin_set_app_flag"), 1);
  EXPECT_TRUE(enabled(QStringLiteral("admin-flag-on-invite_link_live")));
  backend.releaseStalled();
  quiet();
  EXPECT_EQ(snackText(), QStringLiteral("Switch saved"));
  EXPECT_EQ(lastArgs("fn_admin_set_app_flag"),
            (QJsonObject{{"p_key", "invite_link_live"}, {"p_enabled", true}, {"p_reason", "invite.html is online"}}));
  // The pill loses its "as built" ending, because a value is now stored for this switch.
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-flag-pill-invite_link_live"))->text(), QStringLiteral("On"));
  EXPECT_EQ(calls("fn_app_flags"), 1);  // the admin's own app follows

  // Back to as built sends null.
  click(QStringLiteral("admin-flag-build-logo_intro"));
  giveReason(QStringLiteral("fixed"));
  quiet();
  // Null is distinct from false: false would store an off, while null returns the switch to its
  // built state, as the pill then shows.
  EXPECT_EQ(lastArgs("fn_admin_set_app_flag").value(u"p_enabled"), QJsonValue(QJsonValue::Null));
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-flag-pill-logo_intro"))->text(), QStringLiteral("Off (as built)"));
}

TEST_F(FlagsJobsTest, JobsRunPauseAndALostAnswerIsReReadBeforeTheButtonsReturn) {
  signInAdmin();
  mount("system", "jobs");
  auto* summary = shown<AdminCard>(QStringLiteral("admin-jobs-summary"));
  // The title counts jobs whose last run failed. In the demo data that is discord_poster, and one
  // such job is enough to turn the summary to the error colour.
  EXPECT_EQ(summary->title(), QStringLiteral("1 job failed last time"));
  EXPECT_EQ(summary->tone(), QorColors::error());
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-job-pill-mail_cleanup"))->text(), QStringLiteral("Off"));
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-job-pill-discord_poster"))->color(), QorColors::error());
  // The time after "last" sits in the middle of the text, so the start and the end are checked
  // separately around it.
  EXPECT_TRUE(shown<AdminCard>(QStringLiteral("admin-job-discord_poster"))
                  ->detail()
                  ->startsWith(QStringLiteral("every minute \u00b7 last ")));
  EXPECT_TRUE(shown<AdminCard>(QStringLiteral("admin-job-discord_poster"))
                  ->detail()
                  ->endsWith(QStringLiteral("1440 runs, 1 failed in 24 h\nDiscord answered 429: rate limited")));
  EXPECT_TRUE(shown<AdminCard>(QStringLiteral("admin-job-mail_cleanup"))->detail()->startsWith(QStringLiteral("daily 04:30 UTC")));
  EXPECT_EQ(shown(QStringLiteral("admin-job-run-results_fetch")), nullptr);  // not safe by hand
  // A job that cannot be run by hand can still be paused, so the two buttons depend on different
  // conditions.
  EXPECT_NE(shown(QStringLiteral("admin-job-active-results_fetch")), nullptr);
  renderAll(QStringLiteral("admin_jobs"));

  // Run now, whose answer is lost after the server ran it: re-read, then told as done.
  backend.clearRequests();
  // The headers arrive but the body does not, so the client cannot tell from the reply whether the
  // job ran. Sending the call again could run it twice, so the view has to read the jobs' state to
  // find out.
  backend.dropAfterHeaders(QStringLiteral("/rest/v1/rpc/fn_admin_run_job"), 1);
  press(QStringLiteral("admin-job-run-stage_tick"));
  // No lock: both buttons stay usable while it runs.
  EXPECT_TRUE(shown<TapTarget>(QStringLiteral("admin-job-run-stage_tick"))->isEnabled());
  EXPECT_TRUE(shown<TapTarget>(QStringLiteral("admin-job-active-stage_tick"))->isEnabled());
  giveReason(QStringLiteral("stage 4 stuck"));
  quiet();
  EXPECT_EQ(calls("fn_admin_run_job"), 1);  // never sent twice
  // The success message rests on the state that was read again, since the reply itself never came
  // through.
  EXPECT_EQ(snackText(), QStringLiteral("stage_tick ran"));
  EXPECT_GE(calls("fn_admin_jobs_health"), 2);  // the re-read and the reload

  // Pause is destructive and flips the job; the card reads Off afterwards.
  press(QStringLiteral("admin-job-active-stage_tick"));
  // The dialog's title has to be read before giveReason(), which confirms the dialog.
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("admin-reason-title")), QStringLiteral("Pause \"stage_tick\"?"));
  giveReason(QStringLiteral("maintenance"));
  quiet();
  EXPECT_EQ(snackText(), QStringLiteral("stage_tick paused"));
  // The request carries the state wanted, not a toggle: false for a running job.
  EXPECT_EQ(lastArgs("fn_admin_set_job_active").value(u"p_active"), QJsonValue(false));
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-job-pill-stage_tick"))->text(), QStringLiteral("Off"));
  // The same button serves both directions, and after the reload its tooltip names the opposite
  // action.
  EXPECT_EQ(shown<TapTarget>(QStringLiteral("admin-job-active-stage_tick"))->toolTip(), QStringLiteral("Resume"));
}

// The two views guard differently. Switches are closed to the lower roles as a whole, while the
// jobs list stays readable and loses its buttons.
TEST_F(FlagsJobsTest, OnlyLeagueAdminsSeeSwitchesOrChangeJobsAndTheBackendAgrees) {
  for (const char* role : {"support", "press", "executive_staff"}) {
    signInLenaAs(role);
    // executive_staff counts as league admin. It comes last in the list, and its direct calls
    // below are the ones that go through and change data, so the refused roles are tested on
    // untouched rows.
    const bool admin = std::string(role) == "executive_staff";
    backend.clearRequests();
    mount("system", "switches");
    EXPECT_EQ(shown(QStringLiteral("admin-only-notice")) != nullptr, !admin) << role;
    // Without the right to see the switches the view sends no request at all; it does not ask and
    // wait to be refused.
    EXPECT_EQ(calls("fn_admin_app_flags"), admin ? 1 : 0) << role;
    mount("system", "jobs");
    EXPECT_NE(shown(QStringLiteral("admin-job-stage_tick")), nullptr) << role;
    EXPECT_EQ(shown(QStringLiteral("admin-job-active-stage_tick")) != nullptr, admin) << role;
    EXPECT_EQ(shown(QStringLiteral("admin-job-run-stage_tick")) != nullptr, admin) << role;
    // Calling the API directly goes around the hidden buttons, so the refusals below come from the
    // backend and not from the view.
    AdminConsoleApi& api = AdminConsoleApi::instance();
    // refusal() gives an empty code when the call succeeds, so an empty text here means accepted.
    const QString want = admin ? QString() : QStringLiteral("42501");
    EXPECT_EQ(refusal(api.setAppFlag(QStringLiteral("ds_live"), false, QStringLiteral("check"))), want) << role;
    EXPECT_EQ(refusal(api.setJobActive(QStringLiteral("stage_tick"), true, QStringLiteral("check"))), want) << role;
  }
}

}  // namespace
}  // namespace qor::test
