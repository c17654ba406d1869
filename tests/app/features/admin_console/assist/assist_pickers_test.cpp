// The rider and team pickers over the demo league (what a search asks,
// when it asks, which answer counts, what a pick returns) and the assist
// action form (what it sends, one run at a time).
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/admin_console/assist/admin_pickers.h"
#include "app/features/admin_console/assist/assist_action_form.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// Fixture for pickers and form. Tests either let searches reach the fake backend or swap the
// search functions for ones that hand out pending answers, which they then complete or fail in an
// order of their choosing.
class AssistPickersTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    openWindow({900, 900});
    signInAs("admin@demo.qorvane.test");
    host = place(new QWidget);
  }
  // Pending searches are answered first so no picker stays suspended on them. The default reads
  // are then put back, because the replacements capture this fixture and would outlive it. Some
  // answers were already completed by the test, so completing one twice has to be harmless.
  void TearDown() override {
    for (auto& c : riderAnswers) c.complete(QList<PickedRider>{});
    for (auto& c : teamAnswers) c.complete(QList<PickedTeam>{});
    searchRidersByName() = &readRidersByName;
    searchTeamsByName() = &readTeamsByName;
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(1s);
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Types as a user does and lets the pause pass.
  void typeAndWait(const QString& key, const QString& text) {
    shown<QLineEdit>(key)->setText(text);
    clock.advance(kAdminPickerDebounce);
    settle();
  }
  // Counts requests since the last clearRequests, so a test clears them before the step it wants
  // to measure.
  qsizetype reads(const char* table) const { return backend.requestsTo(QStringLiteral("/rest/v1/") + table).size(); }
  // Picks the rider rows out of the shown checkboxes by object name and keeps the order they come
  // in, which the sorting check relies on.
  QStringList riderRows() const {
    QStringList out;
    for (QCheckBox* box : allShown<QCheckBox>(QString()))
      if (box->objectName().startsWith(u"rider-picker-")) out << box->text();
    return out;
  }
  void opened() {
    clock.advance(400ms);
    settle();
  }

  QWidget* host = nullptr;
  // Entry i answers the i-th search made, so tests complete them by index, out of order if they
  // like.
  QList<Completer<QList<PickedRider>>> riderAnswers;
  QList<Completer<QList<PickedTeam>>> teamAnswers;
};

// out stays empty until the picker closes, which is how a test sees that it has finished. It is
// written after the co_await, so the caller's variable must live that long.
QCoro::Task<> pickInto(QWidget* context, QString title, bool single, std::optional<QList<PickedRider>>* out) {
  *out = co_await pickRiders(context, title, single);
}
// Two levels of optional: the outer one is set once the picker has closed, the inner one is empty
// if no team was picked.
QCoro::Task<> pickTeamInto(QWidget* context, std::optional<std::optional<PickedTeam>>* out) {
  *out = co_await pickTeam(context);
}

TEST_F(AssistPickersTest, TheRiderPickerSearchesFromTwoLettersOncePausedAndKeepsItsSelection) {
  std::optional<QList<PickedRider>> picked;
  startDetached(pickInto(host, QStringLiteral("Who won?"), false, &picked));
  opened();
  EXPECT_EQ(textOf("rider-picker-title"), "Who won?");
  // Drops the requests made while signing in and opening, so the counts below start from zero.
  backend.clearRequests();
  typeAndWait("rider-picker-field", "m");
  EXPECT_EQ(reads("riders"), 0) << "one letter asks nothing";
  // Quick keystrokes ask once, for the text they end on.
  shown<QLineEdit>("rider-picker-field")->setText("ma");
  // Shorter than the picker's pause, so typing "mar" restarts the wait and no search for "ma" is
  // sent.
  clock.advance(100ms);
  shown<QLineEdit>("rider-picker-field")->setText("mar");
  clock.advance(kAdminPickerDebounce);
  ASSERT_TRUE(waitFor([&] { return !riderRows().isEmpty(); }));
  ASSERT_EQ(reads("riders"), 1);
  const FakeRequest asked = backend.requestsTo("/rest/v1/riders").first();
  EXPECT_EQ(asked.queryValue(u"display_name"), "ilike.%mar%");
  EXPECT_EQ(asked.queryValue(u"limit"), "20");
  // Sorts a copy of the rows without regard to case and compares it with what is shown, so the
  // check does not depend on the names in the demo data.
  QStringList sorted = riderRows();
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EXPECT_EQ(riderRows(), sorted) << "A to Z";
  EXPECT_TRUE(riderRows().contains("Mara Lind"));

  auto* done = shown<QPushButton>("rider-picker-done");
  EXPECT_FALSE(done->isEnabled());
  EXPECT_EQ(done->text(), "Pick riders");
  shown<QCheckBox>("rider-picker-60000000-0000-4000-8000-000000000001")->click();
  EXPECT_TRUE(done->isEnabled());
  EXPECT_EQ(done->text(), "Pick 1");
  // Another search that does not find her keeps her picked.
  typeAndWait("rider-picker-field", "tomas");
  // Waits for the exact list, since the rows of the previous search may still be showing. Mara's
  // row is gone by then, yet the button goes on to count two.
  ASSERT_TRUE(waitFor([&] { return riderRows() == QStringList{"Tomas Reyes"}; }));
  shown<QCheckBox>("rider-picker-60000000-0000-4000-8000-000000000002")->click();
  EXPECT_EQ(done->text(), "Pick 2");
  done->click();
  ASSERT_TRUE(waitFor([&] { return picked.has_value(); }));
  ASSERT_EQ(picked->size(), 2);
  EXPECT_EQ(picked->at(0).displayName, "Mara Lind") << "in the order picked";
  EXPECT_EQ(picked->at(1).riderId, "60000000-0000-4000-8000-000000000002");
}

TEST_F(AssistPickersTest, OnlyTheNewestSearchCountsAndFailuresTreatTheListsAsSaid) {
  // Every search gets its own answer that stays pending until the test completes it, so two
  // searches can overlap for certain.
  searchRidersByName() = [this](QString) {
    riderAnswers.append(Completer<QList<PickedRider>>());
    return riderAnswers.last().future();
  };
  std::optional<QList<PickedRider>> picked;
  startDetached(pickInto(host, QStringLiteral("Which rider?"), true, &picked));
  opened();
  typeAndWait("rider-picker-field", "an");
  EXPECT_TRUE(shown("rider-picker-busy")) << "a spinner while the search runs";
  typeAndWait("rider-picker-field", "ann");
  ASSERT_EQ(riderAnswers.size(), 2);
  riderAnswers[1].complete(QList<PickedRider>{{"r2", "Anna"}});
  settle();
  // The search for "an" is answered after the one for "ann". If answers were taken as they arrive,
  // Andreas would replace Anna under a field that reads "ann".
  riderAnswers[0].complete(QList<PickedRider>{{"r1", "Andreas"}});
  settle();
  EXPECT_EQ(riderRows(), QStringList{"Anna"}) << "the older answer that came late is dropped";
  EXPECT_FALSE(shown("rider-picker-busy"));
  // A failed rider search empties the list.
  typeAndWait("rider-picker-field", "anne");
  // Index 2 is the third search, "anne". The failure clears Anna from the list, whereas the team
  // picker below keeps its rows.
  riderAnswers[2].fail(std::make_exception_ptr(std::runtime_error("boom")));
  settle();
  EXPECT_TRUE(riderRows().isEmpty());
  // Single mode: the tap on a row closes with that rider.
  typeAndWait("rider-picker-field", "anna");
  riderAnswers[3].complete(QList<PickedRider>{{"r2", "Anna"}});
  settle();
  shown<QCheckBox>("rider-picker-r2")->click();
  ASSERT_TRUE(waitFor([&] { return picked.has_value(); }));
  ASSERT_EQ(picked->size(), 1);
  EXPECT_EQ(picked->first().displayName, "Anna");

  // The team picker: a failed search keeps the list it showed.
  searchTeamsByName() = [this](QString) {
    teamAnswers.append(Completer<QList<PickedTeam>>());
    return teamAnswers.last().future();
  };
  std::optional<std::optional<PickedTeam>> team;
  startDetached(pickTeamInto(host, &team));
  opened();
  EXPECT_EQ(textOf("team-picker-title"), "Which team?");
  typeAndWait("team-picker-field", "s");
  EXPECT_TRUE(teamAnswers.isEmpty());
  typeAndWait("team-picker-field", "st");
  typeAndWait("team-picker-field", "sto");
  ASSERT_EQ(teamAnswers.size(), 2);
  teamAnswers[1].complete(QList<PickedTeam>{{"t1", "Stonebridge CC"}});
  // The older search is answered last again, this time without settling in between.
  teamAnswers[0].complete(QList<PickedTeam>{{"t9", "Stale"}});
  settle();
  EXPECT_TRUE(shown("team-picker-t1"));
  EXPECT_FALSE(shown("team-picker-t9"));
  typeAndWait("team-picker-field", "ston");
  teamAnswers[2].fail(std::make_exception_ptr(std::runtime_error("boom")));
  settle();
  EXPECT_TRUE(shown("team-picker-t1")) << "a failed team search keeps the list";
  // Escape closes the picker without a pick: the outer optional gets set and the inner one stays
  // empty.
  topLayer()->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(waitFor([&] { return team.has_value(); }));
  EXPECT_FALSE(team->has_value()) << "dismissed: no team";
}

TEST_F(AssistPickersTest, TheDefaultReadsTakeTypedTextLiterallyAndSortAToZ) {
  // A percent sign typed is a percent sign, not "everything".
  EXPECT_TRUE(run(readTeamsByName(QStringLiteral("%"))).isEmpty());
  // In a LIKE pattern "%" matches any text and "_" any one character. Passed on unescaped, "%"
  // would find every named team and "_a" any rider with an "a" after the first letter.
  EXPECT_TRUE(run(readRidersByName(QStringLiteral("_a"))).isEmpty());
  backend.clearRequests();
  const QList<PickedTeam> teams = run(readTeamsByName(QStringLiteral(" e ")));
  // With fewer than two teams the order check below would compare nothing and pass.
  ASSERT_GE(teams.size(), 2);
  const FakeRequest asked = backend.requestsTo("/rest/v1/teams").first();
  EXPECT_EQ(asked.queryValue(u"name"), "ilike.%e%") << "the text trimmed";
  EXPECT_EQ(asked.queryValue(u"order"), "name.asc.nullslast");
  for (qsizetype i = 1; i < teams.size(); ++i)
    EXPECT_LE(teams[i - 1].name.compare(teams[i].name, Qt::CaseInsensitive), 0) << teams[i].name.toStdString();
  EXPECT_LE(teams.size(), 20);
}

TEST_F(AssistPickersTest, PickFieldsShowThePickAndKeepItWhenDismissed) {
  std::optional<PickedRider> got;
  int calls = 0;
  // got and calls record what the field reports, so the test can tell a new pick from a dismissed
  // picker.
  auto* field = place(new AdminRiderPickField([&](const PickedRider& r) {
    got = r;
    ++calls;
  }));
  EXPECT_EQ(field->button()->text(), "Pick the rider");
  field->button()->click();
  opened();
  EXPECT_EQ(textOf("rider-picker-title"), "Which rider?");
  EXPECT_FALSE(shown("rider-picker-done")) << "one rider: no pick button";
  typeAndWait("rider-picker-field", "Mara");
  ASSERT_TRUE(waitFor([&] { return shown("rider-picker-60000000-0000-4000-8000-000000000001") != nullptr; }));
  shown<QCheckBox>("rider-picker-60000000-0000-4000-8000-000000000001")->click();
  ASSERT_TRUE(waitFor([&] { return calls == 1; }));
  EXPECT_EQ(field->button()->text(), "Mara Lind");
  EXPECT_EQ(got->riderId, "60000000-0000-4000-8000-000000000001");
  field->button()->click();
  opened();
  topLayer()->dismiss(QorModal::DismissBy::escape);
  clock.advance(400ms);
  settle();
  // The count is still the one from the first pick, and both the button text and pick() keep that
  // rider.
  EXPECT_EQ(calls, 1) << "dismissing reports nothing";
  EXPECT_EQ(field->button()->text(), "Mara Lind");
  EXPECT_EQ(field->pick()->displayName, "Mara Lind");
}

// ---- The action form

AssistFormSpec sampleSpec(std::function<QCoro::Task<>(AssistValues, bool)> onRun) {
  // Mixes the cases the form has to tell apart: fields with and without an initial value, one that
  // is sent even when empty, a choice that is sent once tapped, one that is sent regardless, and
  // switches with and without a default.
  AssistFormSpec spec;
  spec.actionKey = QStringLiteral("sample");
  spec.title = QStringLiteral("Sample");
  spec.subtitle = QStringLiteral("Under the title");
  // The last value given for "always" marks the field as sent even when empty, which shows up as
  // "always=" below. "number" starts at 42 and goes out only when its text differs from that.
  spec.fields = {{QStringLiteral("none"), QStringLiteral("No initial")},
                 {QStringLiteral("always"), QStringLiteral("Always"), QJsonValue::Null, 1, false, true},
                 {QStringLiteral("number"), QStringLiteral("Number"), QJsonValue(42), 1, true},
                 {QStringLiteral("bio"), QStringLiteral("Bio"), QJsonValue(QStringLiteral("Hi")), 3}};
  spec.choices = {{QStringLiteral("commitment"), {"casual", "regular", "hardcore"}},
                  {QStringLiteral("renew"), {"false", "true"}}};
  // A default preselects a chip but does not send it: "commitment" stays out until tapped, while
  // "renew" goes out as "false" because it is also listed in alwaysSentChoices.
  spec.choiceDefaults = {{QStringLiteral("commitment"), QStringLiteral("regular")},
                         {QStringLiteral("renew"), QStringLiteral("false")}};
  spec.alwaysSentChoices = {QStringLiteral("renew")};
  spec.switches = {{QStringLiteral("mute_dm"), QStringLiteral("Mute direct messages")},
                   {QStringLiteral("in_app_enabled"), QStringLiteral("In-app Mail on")}};
  // "in_app_enabled" starts on and is never touched in these tests, so it never appears among the
  // sent values.
  spec.switchDefaults = {{QStringLiteral("in_app_enabled"), true}};
  spec.onRun = std::move(onRun);
  return spec;
}

TEST_F(AssistPickersTest, TheFormSendsWhatChangedOrIsAlwaysSentInItsOrder) {
  auto* form = place(new AssistActionForm(sampleSpec({})));
  EXPECT_FALSE(form->section()->isOpen());
  EXPECT_TRUE(form->section()->subtitleShown());
  form->section()->toggle();
  clock.advance(400ms);
  settle();
  EXPECT_FALSE(enabled("assist-run-sample")) << "no handler: nothing to run";
  // Writes the values as "key=value" in the order keys() gives, so one comparison covers which
  // keys are sent, their values and their order.
  const auto sent = [&] {
    QStringList out;
    const AssistValues v = form->values();
    for (const QString& k : v.keys()) out << k + u'=' + v.value(k);
    return out;
  };
  EXPECT_EQ(sent(), (QStringList{"always=", "renew=false"})) << "untouched: the always-sent ones only";
  struct Step {
    std::function<void()> act;
    QStringList want;
    const char* what;
  };
  // The steps build on each other, so their order matters: "number=43" from the third stays in
  // every later list. Keys come out as fields, choices, then switches, not in the order touched:
  // "bio" is typed last yet lands right after "number".
  const Step steps[] = {
      {[&] { type("assist-sample-none", "   "); }, {"always=", "renew=false"}, "blanks are no value"},
      {[&] { type("assist-sample-number", " 42 "); }, {"always=", "renew=false"}, "42 still reads 42"},
      {[&] { type("assist-sample-number", " 43 "); }, {"always=", "number=43", "renew=false"}, "trimmed"},
      {[&] { click("assist-sample-commitment-regular"); },
       {"always=", "number=43", "commitment=regular", "renew=false"},
       "a tap sends the choice, even the preselected one"},
      {[&] { shown<QorSwitch>("assist-sample-mute_dm")->click(); },
       {"always=", "number=43", "commitment=regular", "renew=false", "mute_dm=true"},
       "a touched switch"},
      {[&] { shown<QorSwitch>("assist-sample-mute_dm")->click(); },
       {"always=", "number=43", "commitment=regular", "renew=false", "mute_dm=false"},
       "on and off again sends false"},
      {[&] { type("assist-sample-bio", "Hello"); },
       {"always=", "number=43", "bio=Hello", "commitment=regular", "renew=false", "mute_dm=false"},
       "a multi-line field"},
  };
  for (const Step& s : steps) {
    s.act();
    settle();
    EXPECT_EQ(sent(), s.want) << s.what;
  }
  // The tapped chip is still selected, and the visible texts are derived from the keys:
  // "commitment" becomes the caption and "true" reads "Yes".
  EXPECT_TRUE(shown<QorChoiceChip>("assist-sample-commitment-regular")->isSelected());
  EXPECT_EQ(textOf("assist-sample-commitment-caption"), "Commitment:");
  EXPECT_EQ(shown<QorChoiceChip>("assist-sample-renew-true")->text(), "Yes");
}

TEST_F(AssistPickersTest, ExtraValuesWinAndOneRunAtATime) {
  QList<Completer<void>> runs;
  QList<QPair<AssistValues, bool>> calls;
  // Records the call and then waits on a completer, so a run stays under way until the test
  // completes it and the buttons can be checked meanwhile.
  AssistFormSpec spec = sampleSpec([&](AssistValues v, bool dry) -> QCoro::Task<> {
    calls.append({v, dry});
    runs.append(Completer<void>());
    co_await runs.last().future();
  });
  std::function<void(AssistValues)> report;
  // The form passes in a callback and places the returned widget. The test keeps the callback and
  // later reports values through it, as a real extra part would.
  spec.extra = [&](std::function<void(AssistValues)> r) -> QWidget* {
    report = std::move(r);
    return new QWidget;
  };
  auto* form = place(new AssistActionForm(spec));
  form->section()->toggle();
  clock.advance(400ms);
  settle();
  type("assist-sample-number", "7");
  AssistValues extra;
  // Uses the key of the field that holds "7", so both sources offer a value for "number" and one
  // has to win.
  extra.set(QStringLiteral("number"), QStringLiteral("99"));
  report(extra);
  click("assist-check-sample");
  settle();
  EXPECT_FALSE(enabled("assist-run-sample"));
  EXPECT_FALSE(enabled("assist-check-sample"));
  shown<QPushButton>("assist-run-sample")->click();  // a second tap while it runs
  // A click on a disabled button does nothing, so go is also called directly to test the form's
  // own guard. It has to return at once: had it started a second run, that run would wait on a
  // completer nobody completes here.
  run(form->go(false));
  ASSERT_EQ(calls.size(), 1) << "one run at a time";
  EXPECT_TRUE(calls[0].second) << "Check first is a dry run";
  EXPECT_EQ(calls[0].first.value("number"), "99") << "the extra value replaces the field's";
  // Ending the first run is what makes the buttons usable again; the next click then starts the
  // second one.
  runs[0].complete();
  settle();
  EXPECT_TRUE(enabled("assist-run-sample"));
  click("assist-run-sample");
  settle();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_FALSE(calls[1].second);
  // Completed before the test ends, because the handler refers to the local lists runs and calls.
  runs[1].complete();
  settle();
  EXPECT_EQ(shown<QLineEdit>("assist-sample-number")->text(), "7") << "the typed text survives a run";
}

// Some keys have a label of their own, such as "on" for "Give" and "directeur_sportif" for "DS",
// while "casual" merely gains a capital.
TEST_F(AssistPickersTest, ChoiceLabels) {
  const QList<QPair<QString, QString>> cases{{"true", "Yes"},          {"false", "No"},
                                            {"is_recruiting", "Recruiting"}, {"on", "Give"},
                                            {"directeur_sportif", "DS"},  {"vice_captain", "Vice-captain"},
                                            {"casual", "Casual"}};
  for (const auto& [key, want] : cases) EXPECT_EQ(assistLabel(key), want) << key.toStdString();
}

}  // namespace
}  // namespace qor::test
