// The stage editor as an admin fills it: the draft it builds from the form,
// the route catalogue, the rules that stop a save, and a save that fails or
// that succeeds once the sheet has gone.
#include "app/features/race_builder/views/stage_editor_sheet.h"
#include "app/core/calendar/zwift_route_catalogue.h"
#include "app/core/theme/qor_palette.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>

namespace qor::test {
namespace {

// Places the stage editor sheet in a test window, types into its fields by key and compares what
// it shows with the StageDraft it builds. The sheet's save action belongs to the fixture: it
// records each draft in `sent`, then answer() throws, waits or returns, as `failWith` and
// `pending` say, so a test sets those before it clicks Save. Stages are opened both new and for
// editing. The tiers 1, 2, 0 and 27 here reach past both ends of the tier-to-letter rule.
const QList<BuilderDivision> kDivisions = {BuilderDivision{"d1", "Premier", 1}, BuilderDivision{"d2", "Second", 2},
                                           BuilderDivision{"d0", "Odd", 0}, BuilderDivision{"d27", "Deep", 27}};

class StageEditorSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({900, 1400});
  }
  // A test that stops early can leave a save waiting in answer(), so the completer is released
  // first and settle() lets that save finish while the sheet still exists.
  void TearDown() override {
    if (pending) pending->complete();
    settle();
    closeWindow();
    ViewWindowTest::TearDown();
  }
  // The draft is recorded before answer() runs, so `sent` counts refused saves too. The stage is
  // taken by value, so a test can change its own and open it again.
  StageEditorSheet* open(std::optional<BuilderStage> stage = std::nullopt) {
    sheet = place(new StageEditorSheet("season-1", kDivisions, std::move(stage), [this](StageDraft d) {
      sent << d;
      return answer();
    }));
    settle();
    return sheet;
  }
  // `failWith` is looked at before `pending`, so it must be reset before a save can be held open.
  // With neither set the save succeeds at once.
  QCoro::Task<> answer() {
    if (failWith) throw Error(QStringLiteral("PostgrestException"), *failWith);
    if (pending) co_await pending->future();
  }

  StageEditorSheet* sheet = nullptr;
  QList<StageDraft> sent;
  std::optional<QString> failWith;
  std::shared_ptr<Completer<void>> pending;
};

TEST_F(StageEditorSheetTest, ANewStageStartsFromTheDivisionsAndTheRulesStopASave) {
  open();
  EXPECT_EQ(textOf("stage-editor-title"), "New stage");
  QStringList categories;
  for (const BuilderDivision& d : kDivisions) {
    categories << shown<QLineEdit>("div-cat-" + d.id)->text();
    EXPECT_TRUE(shown<QCheckBox>("div-toggle-" + d.id)->isChecked());
  }
  // The letter follows the tier and stays within A to Z: 1 gives A, 2 gives B, 0 is raised to A
  // and 27 is brought down to Z.
  EXPECT_EQ(categories, (QStringList{"A", "B", "A", "Z"}));
  EXPECT_FALSE(shown("no-mapping-warning"));

  const StageDraft draft = sheet->draft();
  EXPECT_EQ(draft.seasonId, "season-1");
  EXPECT_FALSE(draft.stageId);
  EXPECT_EQ(draft.laps, 1);
  EXPECT_EQ(draft.mappings.size(), 4);

  type("stage-name", "Crit");
  type("div-zwift-d1", "abc");
  click("stage-save");
  settle();
  // A word is neither an event id nor a link: the rules' link message, nothing sent.
  EXPECT_FALSE(textOf("stage-editor-error").isEmpty());
  EXPECT_TRUE(sent.isEmpty());
  type("div-zwift-d1", "12345");
  click("stage-save");
  settle();
  EXPECT_EQ(textOf("stage-editor-error"), "Race date is required");
  EXPECT_TRUE(sent.isEmpty());

  // Every division off: the warning shows, and the draft maps none.
  for (const BuilderDivision& d : kDivisions) shown<QCheckBox>("div-toggle-" + d.id)->setChecked(false);
  settle();
  EXPECT_TRUE(shown("no-mapping-warning"));
  EXPECT_FALSE(shown<QLineEdit>("div-cat-d1")->isEnabled());
  EXPECT_TRUE(sheet->draft().mappings.isEmpty());
  shown<QCheckBox>("div-toggle-d1")->setChecked(true);
  type("div-zwift-d1", "12345");
  // A decimal comma is not read as a number: "12,5" leaves the distance unset instead of becoming
  // 12 or 125. The spaces around 991 do no harm.
  type("stage-distance", "12,5");
  type("stage-elevation", "140");
  type("stage-zp-event", " 991 ");
  const StageDraft typed = sheet->draft();
  ASSERT_EQ(typed.mappings.size(), 1);
  EXPECT_EQ(typed.mappings[0].zwiftEventId, "12345");
  EXPECT_FALSE(typed.mappings[0].zwiftEventUrl);
  EXPECT_FALSE(typed.distanceKm);
  EXPECT_EQ(typed.elevationM, 140);
  EXPECT_EQ(typed.zwiftpowerEventId, 991);
}

TEST_F(StageEditorSheetTest, TheRouteCatalogueFillsTheRouteAndFollowsTheLaps) {
  open();
  auto* world = shown<QComboBox>("route-world");
  EXPECT_EQ(world->itemText(0), "Custom");
  EXPECT_FALSE(shown("route-pick-Watopia"));
  world->setCurrentText("Watopia");
  settle();
  auto* pick = shown<QComboBox>("route-pick-Watopia");
  ASSERT_TRUE(pick);
  const int triple = pick->findText("Triple Flat Loops", Qt::MatchStartsWith);
  ASSERT_GE(triple, 0);
  type("stage-laps", "3");
  // Qt sends activated only for a user's choice, not when code sets the index, so the test emits
  // it itself. The laps are already 3 and count at once.
  Q_EMIT pick->activated(triple);
  settle();
  EXPECT_EQ(shown<QLineEdit>("stage-world")->text(), "Watopia");
  EXPECT_EQ(shown<QLineEdit>("stage-route")->text(), "Triple Flat Loops");
  // Three laps of 33.4 km and 210 m after a 0.6 km lead-in.
  EXPECT_EQ(shown<QLineEdit>("stage-distance")->text(), "100.8");
  EXPECT_EQ(shown<QLineEdit>("stage-elevation")->text(), "630");
  // Laps that are no number leave the last figures standing. Back at one lap the distance is 33.4
  // + 0.6 = 34, as the lead-in is counted once for any number of laps.
  type("stage-laps", "x");
  EXPECT_EQ(shown<QLineEdit>("stage-distance")->text(), "100.8");
  type("stage-laps", "1");
  EXPECT_EQ(shown<QLineEdit>("stage-distance")->text(), "34");

  // An edited stage whose route matches the catalogue up to case starts with it chosen.
  BuilderStage stage;
  stage.id = "st";
  stage.stageNumber = 5;
  stage.stageType = "gravel";
  stage.world = " watopia ";
  stage.routeName = "TRIPLE flat loops";
  stage.laps = 2;
  stage.mappings = {StageMapping{"d2", "C", "77", std::nullopt, "https://www.zwift.com/events/view/4242"}};
  // The old sheet goes first so that a lookup by key can only find the new sheet's widgets; open()
  // then replaces the pointer left behind.
  delete sheet;
  open(stage);
  EXPECT_EQ(textOf("stage-editor-title"), "Edit stage 5");
  EXPECT_EQ(shown<QComboBox>("route-world")->currentText(), "Watopia");
  ASSERT_TRUE(sheet->chosenRoute());
  EXPECT_EQ(shown<QLineEdit>("stage-world")->text(), " watopia ");
  // Its own type, not one of the five, stays chosen: an edit keeps it.
  auto* typeBox = shown<QComboBox>("stage-type");
  EXPECT_EQ(typeBox->count(), 6);
  EXPECT_EQ(typeBox->currentData().toString(), "gravel");
  EXPECT_EQ(typeBox->currentText(), "gravel");
  EXPECT_FALSE(shown<QCheckBox>("div-toggle-d1")->isChecked());
  // A division without a mapping starts switched off, yet its letter from the tier is already
  // filled in.
  EXPECT_EQ(shown<QLineEdit>("div-cat-d1")->text(), "A");
  EXPECT_EQ(shown<QLineEdit>("div-zwift-d2")->text(), "https://www.zwift.com/events/view/4242");
  const StageDraft d = sheet->draft();
  EXPECT_EQ(d.stageId, "st");
  EXPECT_EQ(d.stageNumber, 5);
  ASSERT_EQ(d.mappings.size(), 1);
  EXPECT_FALSE(d.mappings[0].zwiftEventId);
  EXPECT_EQ(d.mappings[0].zwiftEventUrl, "https://www.zwift.com/events/view/4242");
  EXPECT_EQ(d.stageType, "gravel");
  typeBox->setCurrentIndex(typeBox->findData("hilly"));
  EXPECT_EQ(sheet->draft().stageType, "hilly");
  // A stage of one of the five is offered the five only.
  stage.stageType = "time_trial";
  delete sheet;
  open(stage);
  EXPECT_EQ(shown<QComboBox>("stage-type")->count(), 5);
  EXPECT_EQ(sheet->draft().stageType, "time_trial");

  for (const int width : {600, 900, 1400})
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      window->resize(width, 1400);
      settle();
      grabAsShown(QStringLiteral("stage_editor_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  QorColors::activate(QorPalette::dark());
}

TEST_F(StageEditorSheetTest, AFailedSaveKeepsEverythingAndASecondTapWhileSavingSendsNothing) {
  BuilderStage stage;
  stage.id = "st";
  stage.stageNumber = 2;
  stage.name = "Old";
  // The date is needed for the save to get past the rules. The stage maps no division and is still
  // sent, so an empty mapping is warned about but does not stop a save.
  stage.raceDate = QDateTime(QDate(2027, 5, 1), QTime(19, 0), Qt::LocalTime);
  open(stage);
  failWith = QStringLiteral("a cancelled stage cannot be edited");
  click("stage-save");
  settle();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_FALSE(textOf("stage-editor-error").isEmpty());
  EXPECT_TRUE(enabled("stage-save"));
  EXPECT_EQ(shown<QLineEdit>("stage-name")->text(), "Old");

  failWith.reset();
  pending = std::make_shared<Completer<void>>();
  type("stage-name", "New");
  click("stage-save");
  settle();
  EXPECT_TRUE(sheet->isSaving());
  EXPECT_EQ(shown<QAbstractButton>("stage-save")->text(), "Saving\u2026");
  EXPECT_FALSE(enabled("stage-save"));
  // The button is off, so a click would not reach the save. Calling save() directly shows that the
  // sheet itself turns down a second run: `sent` stays at 2.
  startDetached(StageEditorSheet::save(sheet));
  settle();
  EXPECT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].name, "New");
  EXPECT_TRUE(textOf("stage-editor-error").isEmpty());
  pending->complete();
  settle();
  // Saved: the button stays off until the opener closes or rebuilds the sheet.
  EXPECT_FALSE(enabled("stage-save"));
  // The completer has already been used, and dropping it keeps TearDown from completing it a
  // second time.
  pending.reset();
}

}  // namespace
}  // namespace qor::test
