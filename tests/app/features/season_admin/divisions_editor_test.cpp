// The divisions editor and its form: the field readers, the copy summary,
// the editor over operations of the test's own (tiers, copy options, delete
// confirmation, refusals), and the sheet against the local backend as the
// demo league's admin fills Season 6.
#include "app/features/season_admin/views/divisions_editor.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/season_admin/season_admin_api.h"
#include "app/features/season_admin/views/division_form_dialog.h"
#include "tests/app/features/season_admin/season_view_kit.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>

namespace qor::test {
namespace {

using namespace seasonkit;

// The sheet tests copy from Season 5 into Season 6. In the seeded demo league Season 6 begins with
// no divisions, and copying Season 5 brings two.
const QString kSeason5 = QStringLiteral("10000000-0000-4000-8000-000000000005");
const QString kSeason6 = QStringLiteral("10000000-0000-4000-8000-000000000006");

// Starts from the texts of a default division that has a name, then overwrites the given fields. A
// case therefore lists just what it changes, and a refusal can be put down to that change.
DivisionFormTexts texts(std::initializer_list<std::pair<const char*, const char*>> changes) {
  AdminDivision start;
  // Without a name the form would be refused for its name before the field under test was reached.
  start.name = QStringLiteral("Pro Division");
  DivisionFormTexts t = divisionFormTexts(start);
  for (const auto& [key, value] : changes) t.insert(QString::fromLatin1(key), QString::fromUtf8(value));
  return t;
}

// The table checks which text each field refuses and with what message. The second half reads one
// form in full, to check trimming, empty fields and the id.
TEST(DivisionForm, FieldsAreReadInOrderAndRefusedWithTheirOwnLabel) {
  struct Case {
    DivisionFormTexts form;
    const char* error;  // nullptr: it reads
  };
  // 3000000000 is above 2147483647, the largest 32-bit int, and -9999999999 is below the smallest,
  // so both are whole numbers that do not fit. 1e999 is beyond the largest double, and nan and inf
  // are not finite, so these count as no number at all. A comma is not taken as a decimal point.
  const Case cases[] = {
      {texts({{"name", "   "}}), "Give the division a name"},
      {texts({{"tier", "1.5"}}), "Tier is a whole number"},
      {texts({{"tier", "two"}, {"promotion", "x"}}), "Tier is a whole number"},  // the first failing field
      {texts({{"tier", "3000000000"}}), "Tier is too large"},
      {texts({{"rosterMax", "-9999999999"}}), "Roster max is too large"},
      {texts({{"riderMin", "nan"}}), "Rider ZRS min is a number (or empty)"},
      {texts({{"riderMax", "inf"}}), "Rider ZRS max is a number (or empty)"},
      {texts({{"teamMax", "1e999"}}), "Team ZRS max is a number (or empty)"},
      {texts({{"teamMin", "12,5"}}), "Team ZRS min is a number (or empty)"},
      {texts({{"cap", "15000.5"}}), "Salary cap is a whole number"},
      {texts({{"prize", "lots"}}), "Prize pool is a number (or empty)"},
      {texts({{"tier", "-2"}, {"relegation", "-1"}}), nullptr},  // ranges are the backend's
  };
  for (const Case& c : cases) {
    const auto read = readDivisionForm(c.form, std::nullopt);
    if (c.error) {
      // Asserted rather than expected, since std::get on the next line throws when the variant
      // holds a division.
      ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.error;
      EXPECT_EQ(std::get<QString>(read), QString::fromUtf8(c.error));
    } else {
      EXPECT_TRUE(std::holds_alternative<AdminDivision>(read));
    }
  }

  // The id is passed beside the texts and comes back in the division unchanged, so an edit keeps
  // its id. Blanks around the name and the tier are dropped: " 2 " reads as 2.
  const auto read = readDivisionForm(texts({{"name", "  Continental "},
                                            {"tier", " 2 "},
                                            {"riderMin", ""},
                                            {"riderMax", "550.5"},
                                            {"cap", ""},
                                            {"prize", ""}}),
                                     QStringLiteral("d2"));
  ASSERT_TRUE(std::holds_alternative<AdminDivision>(read));
  const AdminDivision d = std::get<AdminDivision>(read);
  EXPECT_EQ(d.id, std::optional<QString>("d2"));
  EXPECT_EQ(d.name, QStringLiteral("Continental"));
  EXPECT_EQ(d.tier, 2);
  // An empty limit means no limit, not 0, whereas an empty prize pool does become 0.
  EXPECT_EQ(d.minRiderZrs, std::nullopt);
  EXPECT_EQ(d.maxRiderZrs, std::optional<double>(550.5));
  EXPECT_EQ(d.salaryCapCredits, std::nullopt) << "an empty cap is no cap";
  EXPECT_EQ(d.prizePool, 0) << "an empty prize pool is 0";
  EXPECT_TRUE(d.numbersFinite());

  // The way back, from number to field text: 150.0 loses its fraction and a missing value becomes
  // an empty field, which the reader takes as no value again.
  EXPECT_EQ(divisionform::t(150.0), QStringLiteral("150"));
  EXPECT_EQ(divisionform::t(5.5), QStringLiteral("5.5"));
  EXPECT_EQ(divisionform::t(std::nullopt), QString());
}

// The part in brackets appears just when something was skipped, so a skipped count of 0 and a
// missing one read alike. A missing copied count is told as 0, and 1 takes the singular.
TEST(DivisionForm, TheCopySummaryCountsWhatWasCopiedAndWhatWasThere) {
  EXPECT_EQ(copyDivisionsSummary(QJsonObject{{"copied", 1}}), QStringLiteral("Copied 1 division"));
  EXPECT_EQ(copyDivisionsSummary(QJsonObject{{"copied", 3}, {"skipped", 0}}), QStringLiteral("Copied 3 divisions"));
  EXPECT_EQ(copyDivisionsSummary(QJsonObject{{"copied", 0}, {"skipped", 2}}),
            QStringLiteral("Copied 0 divisions (2 already there)"));
  EXPECT_EQ(copyDivisionsSummary({}), QStringLiteral("Copied 0 divisions"));
}

// The id is set even when the text is empty, so a test that wants a new division has to reset it
// afterwards.
AdminDivision division(const char* id, const char* name, int tier) {
  AdminDivision d;
  d.id = QString::fromLatin1(id);
  d.name = QString::fromLatin1(name);
  d.tier = tier;
  return d;
}

// Puts the editor in a window over operations that record their calls in the members below, so a
// test can check what was sent as well as what is shown.
class DivisionsEditorTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The test's own cache is in place before the window opens and before an editor or service is
    // used, and it stays until the end of TearDown.
    LeagueCache::setInstanceForTesting(&cache);
    openWindow({900, 1000});
    pumpEvents();
  }
  // Order matters here. Stalled replies are released first so that waiting calls can end, then the
  // window closes and the clock moves on a second, then an open sheet's task runs out. The cache
  // is taken away last, because that task may still run code that uses it.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    if (sheetTask) run(std::move(*sheetTask), &clock);
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }

  // The operations capture the fixture and read its members at each call, so a test can change
  // held or refuseDelete while the editor is already placed.
  DivisionsEditorApi fakeApi() {
    DivisionsEditorApi api;
    api.divisions = [this]() {
      ++loads;
      return ready(held);
    };
    // Records the division but leaves held alone: the reload after a save shows the same list as
    // before.
    api.saveDivision = [this](AdminDivision d) {
      saved << d;
      return done();
    };
    api.deleteDivision = [this](QString id) {
      // Noted before the refusal is decided, so a refused attempt is recorded too.
      deleted << id;
      if (refuseDelete) return refusedVoid(QStringLiteral("The division still has teams"));
      // Changes the list that the next load hands out, which is how a deleted row disappears from
      // the editor.
      held.removeIf([&](const AdminDivision& d) { return d.id == id; });
      return done();
    };
    // Answers the same whatever the season: nothing copied, two already there. The tests look at
    // which season was asked for and how the answer is worded.
    api.copyDivisions = [this](QString from) {
      copiedFrom << from;
      return ready(QJsonObject{{"copied", 0}, {"skipped", 2}});
    };
    return api;
  }
  // Settling lets the first load finish, so loads is 1 when a test gets the editor after a single
  // call.
  DivisionsEditor* placeEditor(QList<SeasonSetupOption> options = {}) {
    editor = place(new DivisionsEditor(QStringLiteral("Season 6"), fakeApi(), std::move(options)));
    settle();
    return editor;
  }
  // Waits for the layer to appear, then moves the test clock 400 ms so that later clicks meet it
  // fully open. A failed assertion here ends this helper but not the calling test.
  void waitForLayer(const char* key) {
    ASSERT_TRUE(waitFor([&] { return shown(QString::fromLatin1(key)) != nullptr; })) << key;
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Lets the form or the confirmation that was answered go.
  void closeLayer() {
    settle();
    clock.advance(std::chrono::milliseconds(400));
    // Waits for both kinds of layer to be gone, so one helper serves the form and the confirmation
    // alike.
    ASSERT_TRUE(waitFor([&] { return !shown("division-form") && !shown("division-delete-dialog"); }));
    settle();
  }
  TapTarget* tap(const QString& key) const { return shown<TapTarget>(key); }

  LeagueCache cache;
  // What the fake league holds. The load operation returns it as it stands at that moment.
  QList<AdminDivision> held;
  int loads = 0;
  bool refuseDelete = false;
  QList<AdminDivision> saved;
  QStringList deleted;
  QStringList copiedFrom;
  DivisionsEditor* editor = nullptr;
  // The task of a sheet that was opened and not yet waited for. Whoever runs it resets it
  // afterwards, so TearDown does not run a moved-from task.
  std::optional<QCoro::Task<>> sheetTask;
};

// Opens and cancels the add form for several lists, checking the proposed tier and the other
// starting values each time.
TEST_F(DivisionsEditorTest, ANewDivisionIsProposedOneTierBelowTheLowest) {
  struct Case {
    QList<AdminDivision> divisions;
    int next;
  };
  // The proposal is the highest tier plus one, or 1 for an empty list. With tiers 1, 2 and 4 it is
  // 5, so the gap at 3 is not filled, and with 3 and 1 it is 4, so the order of the list does not
  // matter.
  const Case cases[] = {{{}, 1},
                        {{division("a", "Pro", 1), division("b", "Conti", 2), division("c", "Club", 4)}, 5},
                        {{division("a", "Pro", 3), division("b", "Conti", 1)}, 4}};
  for (const Case& c : cases) {
    held = c.divisions;
    placeEditor();
    EXPECT_EQ(editor->nextTier(), c.next);
    EXPECT_EQ(shown("divisions-empty") != nullptr, c.divisions.isEmpty());
    EXPECT_FALSE(shown("division-copy-from")) << "no copy options, no copy";
    EXPECT_FALSE(shown("division-copy"));
    click("division-add");
    waitForLayer("division-form");
    EXPECT_EQ(textOf("division-form-title"), QStringLiteral("Add division"));
    EXPECT_EQ(shown<QLineEdit>("division-field-tier")->text(), QString::number(c.next));
    EXPECT_EQ(shown<QLineEdit>("division-field-promotion")->text(), QStringLiteral("2"));
    EXPECT_EQ(shown<QLineEdit>("division-field-rosterMax")->text(), QStringLiteral("999"));
    EXPECT_EQ(shown<QLineEdit>("division-field-cap")->placeholderText(), QStringLiteral("no cap"));
    click("division-form-cancel");
    closeLayer();
    // The next case places its own editor, and lookups by key must not find this one.
    delete editor;
    settle();
  }
  // Each form was cancelled, so none of the cases may have reached the save operation.
  EXPECT_TRUE(saved.isEmpty());
}

// The form stays open after a refused text, so the same form is corrected and saved in the second
// half.
TEST_F(DivisionsEditorTest, TheFormRefusesBeforeSendingAndSavesWhatReads) {
  held = {division("a", "Pro Division", 1)};
  placeEditor();
  tap("division-row-a")->press();
  waitForLayer("division-form");
  EXPECT_EQ(textOf("division-form-title"), QStringLiteral("Edit Pro Division"));
  // "1.5" fails in the form's own reader, so the save operation is never called and saved stays
  // empty.
  type("division-field-tier", QStringLiteral("1.5"));
  click("division-save");
  settle();
  EXPECT_EQ(textOf("division-form-error"), QStringLiteral("Tier is a whole number"));
  EXPECT_TRUE(saved.isEmpty());
  type("division-field-tier", QStringLiteral("1"));
  type("division-field-teamMax", QStringLiteral("2000"));
  click("division-save");
  closeLayer();
  ASSERT_EQ(saved.size(), 1);
  // Pressing a row edits that division: its id travels through the form, which makes the save an
  // update rather than an addition.
  EXPECT_EQ(saved[0].id, std::optional<QString>("a"));
  EXPECT_EQ(saved[0].maxTeamZrsTotal, std::optional<double>(2000));
  EXPECT_EQ(editor->message(), std::optional<QString>("Pro Division saved"));
  EXPECT_EQ(textOf("divisions-result"), QStringLiteral("Pro Division saved"));
  EXPECT_EQ(loads, 2) << "reloaded after the save";
}

// Three rounds on the same row: cancelled, refused by the league, then accepted.
TEST_F(DivisionsEditorTest, DeletingAsksFirstAndARefusalIsTheLineUnderTheList) {
  held = {division("a", "Pro Division", 1), division("b", "Continental", 2)};
  placeEditor();
  EXPECT_EQ(tap("division-delete-b")->toolTip(), QStringLiteral("Delete Continental"));
  tap("division-delete-b")->press();
  waitForLayer("division-delete-dialog");
  EXPECT_EQ(textOf("division-delete-title"), QStringLiteral("Delete Continental?"));
  EXPECT_EQ(textOf("division-delete-text"),
            QStringLiteral("The division is removed from Season 6. The league refuses while it has teams, races or "
                           "results."));
  click("division-delete-cancel");
  closeLayer();
  EXPECT_TRUE(deleted.isEmpty());

  refuseDelete = true;
  tap("division-delete-b")->press();
  waitForLayer("division-delete-dialog");
  click("division-delete-confirm");
  closeLayer();
  // One entry, though the dialog was opened twice: the cancelled round never reached the delete
  // operation.
  EXPECT_EQ(deleted, QStringList{"b"});
  EXPECT_EQ(textOf("divisions-result"), QStringLiteral("The division still has teams"));
  EXPECT_TRUE(editor->messageIsError());
  EXPECT_TRUE(tap("division-row-b")) << "the list stays as it was";
  // A refusal has to end the busy state as well, or the third round could not start.
  EXPECT_FALSE(editor->isBusy());

  refuseDelete = false;
  tap("division-delete-b")->press();
  waitForLayer("division-delete-dialog");
  click("division-delete-confirm");
  closeLayer();
  EXPECT_EQ(textOf("divisions-result"), QStringLiteral("Continental deleted"));
  // The row is gone because the fake removed it from held and the editor loaded the list again.
  EXPECT_FALSE(tap("division-row-b"));
}

// Two seasons are offered and the second is chosen, so a copy that ignored the picker and took the
// first would be noticed.
TEST_F(DivisionsEditorTest, CopyingTakesTheChosenSeasonAndSaysWhatCame) {
  held = {division("a", "Pro Division", 1)};
  placeEditor({{"s5", "Season 5", "pre_season"}, {"s3", "Season 3", "completed"}});
  auto* picker = shown<QComboBox>("division-copy-from");
  ASSERT_NE(picker, nullptr);
  // The status is shown in words, with the underscore of pre_season turned into a space.
  EXPECT_EQ(picker->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("Season 5 (pre season)"));
  EXPECT_EQ(editor->copyFrom(), std::optional<QString>("s5"));
  picker->setCurrentIndex(1);
  // Qt emits activated when a user picks an item, not when code sets the index, so the test emits
  // it itself.
  Q_EMIT picker->activated(1);
  click("division-copy");
  settle();
  EXPECT_EQ(copiedFrom, QStringList{"s3"});
  EXPECT_EQ(textOf("divisions-result"), QStringLiteral("Copied 0 divisions (2 already there)"));
  // The list is loaded again after a copy even when the answer says that nothing was copied.
  EXPECT_EQ(loads, 2);
}

TEST_F(DivisionsEditorTest, AFailedLoadIsItsTextAndNothingElseUntilOpenedAgain) {
  DivisionsEditorApi api = fakeApi();
  int failures = 1;
  // Replaces the load in this test's copy of the operations. The counter is captured by reference
  // and so shared by both editors: the first load finds 1 and fails, the second finds 0 and
  // succeeds.
  api.divisions = [this, &failures]() -> QCoro::Task<QList<AdminDivision>> {
    ++loads;
    if (failures-- > 0) return refused<QList<AdminDivision>>(QStringLiteral("Divisions are locked"));
    return ready(held);
  };
  editor = place(new DivisionsEditor(QStringLiteral("Season 6"), api, {}));
  settle();
  EXPECT_EQ(textOf("divisions-load-error"), QStringLiteral("Could not load the divisions:\nDivisions are locked"));
  EXPECT_FALSE(shown("division-add"));
  // A failed load offers no retry and no add button, so the test deletes the editor and places a
  // new one to load again.
  EXPECT_FALSE(shown("divisions-retry"));
  EXPECT_FALSE(shown("divisions-empty"));
  delete editor;
  editor = place(new DivisionsEditor(QStringLiteral("Season 6"), api, {}));
  settle();
  // One load for each editor: the failed one was not repeated on its own.
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(shown("divisions-empty"));
  EXPECT_TRUE(enabled("division-add"));
}

// The sheet over the season service against the local backend.
class DivisionsSheetTest : public DivisionsEditorTest {
 protected:
  // The demo league is loaded before signing in, since the account belongs to it.
  void SetUp() override {
    DivisionsEditorTest::SetUp();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    signInAs("admin@demo.qorvane.test");
    anchor = place(new QWidget);
  }
  // Keeps the task instead of waiting for it, because it ends only after the sheet has gone. A
  // test that opens the sheet again runs and resets the earlier task first.
  void openSheet() {
    sheetTask = DivisionsEditorSheet::show(anchor, DivisionsEditorApi::forSeason(service, kSeason6),
                                           {{kSeason5, "Season 5", "pre_season"}}, QStringLiteral("Season 6"));
    waitForLayer("divisions-sheet");
    ASSERT_TRUE(waitFor([&] { return !shown("divisions-loading"); }));
    settle();
  }
  // Reads the backend's table directly, so what was stored is checked apart from what the editor
  // shows.
  QList<QJsonObject> season6Divisions() const {
    QList<QJsonObject> out;
    for (const QJsonValue& v : backend.table(QStringLiteral("divisions")))
      if (v.toObject().value("season_id").toString() == kSeason6) out << v.toObject();
    return out;
  }

  // Looked up afresh on each call and null while no editor is shown, so waiting code tests it
  // before use.
  DivisionsEditor* editorShown() const { return shown<DivisionsEditor>(QStringLiteral("divisions-editor")); }

  SeasonAdminService service;
  QWidget* anchor = nullptr;
};

// One run through the real service: copy, add with two refusals on the way, delete, close. Each
// step builds on the divisions left by the one before.
TEST_F(DivisionsSheetTest, TheAdminCopiesAddsAndDeletesSeason6sDivisions) {
  openSheet();
  EXPECT_EQ(textOf("divisions-sheet-title"), QStringLiteral("Divisions \u00b7 Season 6"));
  EXPECT_TRUE(shown("divisions-empty"));
  click("division-copy");
  ASSERT_TRUE(waitFor([&] { return !textOf("divisions-result").isEmpty(); }));
  settle();
  EXPECT_EQ(textOf("divisions-result"), QStringLiteral("Copied 2 divisions"));
  EXPECT_EQ(season6Divisions().size(), 2);
  // The result line can appear before the reloaded list does, so the list is waited for
  // separately.
  ASSERT_TRUE(waitFor([&] { return editorShown() && editorShown()->divisions().size() == 2; }));

  // A third division: the backend refuses a tier below 1 and a roster min above its max.
  click("division-add");
  waitForLayer("division-form");
  // The proposal is the highest tier plus one, so 3 shows that the copied divisions reach down to
  // tier 2.
  EXPECT_EQ(shown<QLineEdit>("division-field-tier")->text(), QStringLiteral("3"));
  type("division-field-name", QStringLiteral("Club"));
  // 0 is a whole number, so the form's reader lets it through and the refusal comes from the
  // backend.
  type("division-field-tier", QStringLiteral("0"));
  click("division-save");
  ASSERT_TRUE(waitFor([&] { return !textOf("division-form-error").isEmpty(); }));
  EXPECT_FALSE(textOf("division-form-error").isEmpty());
  EXPECT_EQ(shown<QLineEdit>("division-field-name")->text(), QStringLiteral("Club")) << "the values stay as typed";
  EXPECT_EQ(season6Divisions().size(), 2);
  // The tier is put right first, so that the roster sizes, 13 above 12, are what remains to be
  // refused.
  type("division-field-tier", QStringLiteral("3"));
  type("division-field-rosterMin", QStringLiteral("13"));
  type("division-field-rosterMax", QStringLiteral("12"));
  backend.clearRequests();
  click("division-save");
  // The text of the earlier refusal could still be standing, so an error alone proves nothing. The
  // request list was cleared before the click, and one save in it shows that this attempt was
  // sent.
  ASSERT_TRUE(waitFor([&] {
    return rpcRequests("fn_admin_save_division").size() == 1 && !textOf("division-form-error").isEmpty();
  }));
  settle();
  EXPECT_EQ(season6Divisions().size(), 2);
  type("division-field-rosterMin", QStringLiteral("4"));
  click("division-save");
  ASSERT_TRUE(waitFor([&] { return textOf("divisions-result") == u"Club added"; }));
  // The line is said at once; the list follows with the reload after it.
  ASSERT_TRUE(waitFor([&] { return editorShown() && editorShown()->divisions().size() == 3; }));
  settle();
  EXPECT_EQ(season6Divisions().size(), 3);

  // And it goes again.
  QString clubId;
  // The backend gave the new division its id, so it is found by name in order to build the key of
  // its delete button.
  for (const QJsonObject& d : season6Divisions())
    if (d.value("name").toString() == u"Club") clubId = d.value("id").toString();
  TapTarget* remove = tap(QStringLiteral("division-delete-") + clubId);
  ASSERT_NE(remove, nullptr);
  remove->press();
  waitForLayer("division-delete-dialog");
  click("division-delete-confirm");
  ASSERT_TRUE(waitFor([&] { return textOf("divisions-result") == u"Club deleted"; }));
  EXPECT_EQ(season6Divisions().size(), 2);
  tap("divisions-sheet-close")->press();
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
}

// Calls the service directly, without form or editor, so each refusal is the league's own.
TEST_F(DivisionsSheetTest, TheLeagueRefusesDivisionsThatBreakItsRules) {
  struct Case {
    const char* name;
    std::function<void(AdminDivision&)> change;
    bool refused;
  };
  // Each refused case breaks one rule in a division that otherwise passes. The last case changes
  // nothing and is accepted, which shows that the shared starting values are not what gets
  // refused.
  const Case cases[] = {
      {"tier 0", [](AdminDivision& d) { d.tier = 0; }, true},
      {"negative promotion spots", [](AdminDivision& d) { d.promotionSpots = -1; }, true},
      {"negative relegation spots", [](AdminDivision& d) { d.relegationSpots = -2; }, true},
      {"roster min above max", [](AdminDivision& d) { d.minRosterSize = 13; }, true},
      {"rider ZRS min above max", [](AdminDivision& d) { d.minRiderZrs = 600; d.maxRiderZrs = 500; }, true},
      {"team ZRS min above max", [](AdminDivision& d) { d.minTeamZrsTotal = 3; d.maxTeamZrsTotal = 2; }, true},
      {"a sound division", [](AdminDivision&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdminDivision d = division("", "Club", 3);
    d.id.reset();
    // The roster case relies on this maximum: its minimum of 13 is one too many.
    d.maxRosterSize = 12;
    c.change(d);
    if (c.refused) {
      EXPECT_THROW(await(service.saveDivision(kSeason6, d)), backend::RestError);
    } else {
      EXPECT_NO_THROW(await(service.saveDivision(kSeason6, d)));
    }
  }
  // Just the sound division was stored; the six refused ones left no row behind.
  EXPECT_EQ(season6Divisions().size(), 1);
}

// Holds back a reply, takes the layer down while the write is under way, and checks that its
// outcome is still told: first for the form, then for the whole sheet.
TEST_F(DivisionsSheetTest, AWriteThatOutlivesItsLayerIsStillToldAndTheSheetWaitsForIt) {
  openSheet();
  // A save whose form the window takes down: the editor still hears of it.
  click("division-add");
  waitForLayer("division-form");
  type("division-field-name", QStringLiteral("Club"));
  // Holding the reply keeps the save unfinished for as long as the test needs to look at the busy
  // form.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_save_division"), 1);
  click("division-save");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(topLayer()->isHeld());
  EXPECT_FALSE(shown<QLineEdit>("division-field-name")->isEnabled());
  // Closing the layer directly works even while it is held, unlike the close icon, which is tried
  // further down.
  topLayer()->close();
  closeLayer();
  backend.releaseStalled();
  // The form is gone but the sheet's editor is still there, so the answer appears in its result
  // line.
  ASSERT_TRUE(waitFor([&] { return textOf("divisions-result") == u"Club added"; }));

  // A copy whose sheet goes: the sheet's caller waits for it, and it is told.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_copy_divisions"), 1);
  click("division-copy");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(topLayer()->isHeld());
  EXPECT_TRUE(editorShown()->isBusy());
  EXPECT_FALSE(enabled("division-add"));
  tap("divisions-sheet-close")->press();
  settle();
  EXPECT_TRUE(shown("divisions-sheet")) << "the close icon waits for the answer";
  topLayer()->close();
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // Gives the task several chances to finish too early before checking that it has not.
  for (int i = 0; i < 5; ++i) pumpEvents();
  EXPECT_FALSE(sheetTask->isReady()) << "the host's reload follows the copy";
  backend.releaseStalled();
  // With the reply released, the task can run to its end. It is reset afterwards so that TearDown
  // leaves it alone.
  run(std::move(*sheetTask), &clock);
  sheetTask.reset();
  // Season 6 has a division now, so the league refused: that is what is told.
  EXPECT_EQ(snackText(), QStringLiteral("The season already has divisions"));
  EXPECT_TRUE(snackIsFailure());
}

TEST_F(DivisionsSheetTest, TheSheetFitsEveryWidthInBothPalettes) {
  // Fills Season 6 before the sheet opens, so that there is a row to press for the form.
  await(service.copyDivisions(kSeason6, kSeason5));
  inBothPalettes([&](bool dark) {
    for (const int width : kWidths) {
      window->resize(width, 900);
      settle();
      openSheet();
      expectLayerFits(QStringLiteral("divisions_sheet_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      tap(QStringLiteral("division-row-") + season6Divisions().first().value("id").toString())->press();
      waitForLayer("division-form");
      expectLayerFits(QStringLiteral("division_form_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      click("division-form-cancel");
      closeLayer();
      tap("divisions-sheet-close")->press();
      clock.advance(std::chrono::milliseconds(400));
      ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
      // The task has to finish before the next width opens the sheet, because openSheet overwrites
      // sheetTask.
      run(std::move(*sheetTask), &clock);
      sheetTask.reset();
    }
  });
}

}  // namespace
}  // namespace qor::test
