// The AI scout sheet over the demo league: the read and the gap cards,
// "Find candidates" closing the sheet before its opener hears the
// specialty, the failure view with "Try again", and a balanced squad.
#include "app/core/theme/qor_palette.h"
#include "app/features/scouting/widgets/ai_scout_gap_card.h"
#include "app/features/scouting/widgets/ai_scout_sheet.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/view_window_fixture.h"

#include <QPushButton>

namespace qor::test {
namespace {

const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Runs the sheet through its own show() coroutine and notes from outside what its opener would
// see: `closed` for the end of show(), `chosen` for the specialty handed over, `layerWhenCalled`
// for whether a layer was still up at that moment.
class AiScoutSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
  }
  // The active palette is shared by the whole process. Dark is put back here too, because a failed
  // ASSERT in the light pass leaves the test before its own reset.
  void TearDown() override {
    closeWindow();
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Opens the sheet as the scouting screen does; `done` turns true when show() completes.
  AiScoutSheet* openSheet(QSize size, const QString& team = kTeam) {
    // The size counts only when no window is open; an open window keeps the size it has. A test
    // that wants another width must call closeWindow() first.
    if (!window) openWindow(size);
    // Reset for each opening, so that a `closed` left from an earlier sheet cannot satisfy a later
    // wait.
    closed = false;
    // show() completes only once the sheet has closed, so awaiting it here would never return to
    // the test. It runs detached and reports through the fixture's fields.
    startDetached(showAndNote(window.get(), team, this));
    settle();
    AiScoutSheet* sheet = topLayer() ? topLayer()->findChild<AiScoutSheet*>() : nullptr;
    if (sheet) {
      // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a
      // method that returns a pointer. Callers check the pointer themselves, as it is null when no
      // sheet came up.
      EXPECT_TRUE(waitFor([sheet] { return !sheet->isLoading(); }));
    }
    settle();
    return sheet;
  }
  // A static coroutine with its arguments by value: they live in the coroutine frame, so they stay
  // valid after openSheet() has returned. The test pointer is not owned, so the fixture must
  // outlive the run.
  static QCoro::Task<> showAndNote(QWidget* context, QString team, AiScoutSheetTest* test) {
    std::function<void(RiderSpecialty)> onFind = [test](RiderSpecialty s) {
      // What the opener meets when it hears the specialty.
      test->layerWhenCalled = test->topLayer() != nullptr;
      test->chosen = s;
    };
    co_await AiScoutSheet::show(context, std::move(team), std::move(onFind));
    test->closed = true;
  }
  // Searches the whole window and takes the first visible match, or null if no gap offers a
  // button. The part of the object name after the prefix tells which specialty the button stands
  // for.
  QPushButton* firstFindButton() const {
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->isVisible() && b->objectName().startsWith(QStringLiteral("ai-scout-find-"))) return b;
    return nullptr;
  }

  std::optional<RiderSpecialty> chosen;
  // Starts as true, so the later EXPECT_FALSE passes only if the callback really ran and found no
  // layer.
  bool layerWhenCalled = true;
  bool closed = false;
};

TEST_F(AiScoutSheetTest, ShowsTheReadAndTheGapsAndFindCandidatesClosesFirst) {
  // Two palettes by two widths give four passes. The window is closed at the end of each, or
  // openSheet() would keep the first width for all of them.
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (int width : {600, 1280}) {
      AiScoutSheet* sheet = openSheet(QSize(width, 900));
      ASSERT_NE(sheet, nullptr);
      // Fatal, because the result is dereferenced below to compare its number of gaps with the
      // cards on show.
      ASSERT_TRUE(sheet->result());
      EXPECT_TRUE(textOf(QStringLiteral("ai-scout-read")).startsWith(QStringLiteral("A balanced hilly squad")));
      EXPECT_EQ(textOf(QStringLiteral("ai-scout-read-caption")), QStringLiteral("AI read \u00b7 self-hosted llama3.1"));
      EXPECT_EQ(allShown(QStringLiteral("ai-scout-gap")).size(), sheet->result()->gaps.size());
      expectLayerFits(QStringLiteral("ai_scout_sheet_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
      closeWindow();
      settle();
    }
  }
  // The loop ends on the light palette. Dark is activated before the sheet opens again, so the
  // cards and the expected muted colour come from the same palette.
  QorColors::activate(QorPalette::dark());
  AiScoutSheet* sheet = openSheet(QSize(600, 900));
  ASSERT_NE(sheet, nullptr);
  // Every gap without a specialty has the hourglass in the muted colour and no button.
  for (auto* card : window->findChildren<AiScoutGapCard*>()) {
    if (card->gap().specialty) continue;
    EXPECT_EQ(card->icon(), char16_t(0xea5c));
    EXPECT_EQ(card->color(), QorColors::textMuted());
    EXPECT_TRUE(card->findChildren<QPushButton*>().isEmpty());
  }
  QPushButton* find = firstFindButton();
  ASSERT_NE(find, nullptr) << "the demo squad has a specialty gap";
  // The rest of the name after the prefix: "ai-scout-find-climber" would leave "climber". It is
  // taken before the click, since the button may be gone once the sheet closes.
  const QString word = find->objectName().mid(QStringLiteral("ai-scout-find-").size());
  find->click();
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return closed; }));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(specialtySqlValue(*chosen), word);
  EXPECT_FALSE(layerWhenCalled) << "the sheet had gone when the opener heard the specialty";
}

TEST_F(AiScoutSheetTest, AFailedReadShowsTheFixedLineWithTryAgain) {
  // Set before the sheet opens, so the first analysis already meets it. "secret detail" is a
  // marker: the loop below looks for it in the visible labels, to show that the backend's message
  // is not passed on to the user.
  backend.failWith(QStringLiteral("/rest/v1/rider_attributes"), 500, R"({"message": "secret detail", "code": "XX000"})");
  AiScoutSheet* sheet = openSheet(QSize(600, 800));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(textOf(QStringLiteral("ai-scout-error")), QStringLiteral("Couldn't analyse the squad."));
  EXPECT_EQ(allShown(QStringLiteral("ai-scout-gap")).size(), 0);
  for (QLabel* l : window->findChildren<QLabel*>()) EXPECT_FALSE(l->isVisible() && l->text().contains("secret detail"));
  expectLayerFits(QStringLiteral("ai_scout_sheet_error_600"));
  // The fault was set without a count, so it is lifted before the retry, which would otherwise
  // meet it again.
  backend.clearFaults();
  click(QStringLiteral("ai-scout-retry"));
  // Checked straight after the click, before the wait below lets the analysis finish.
  EXPECT_FALSE(enabled(QStringLiteral("ai-scout-refresh"))) << "no second analysis while one runs";
  ASSERT_TRUE(waitFor([&] { return !sheet->isLoading(); }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("ai-scout-error")), nullptr);
  EXPECT_GT(allShown(QStringLiteral("ai-scout-gap")).size(), 0);
  // A failed re-analysis drops the result it had.
  backend.failWith(QStringLiteral("/rest/v1/rider_attributes"), 500, R"({"message": "boom", "code": "XX000"})");
  click(QStringLiteral("ai-scout-refresh"));
  ASSERT_TRUE(waitFor([&] { return !sheet->isLoading(); }));
  settle();
  EXPECT_FALSE(sheet->result());
  EXPECT_EQ(allShown(QStringLiteral("ai-scout-gap")).size(), 0);
  backend.clearFaults();
}

TEST_F(AiScoutSheetTest, ASquadWithoutRidersLooksBalancedWithoutARead) {
  // No rider belongs to this id, so the analysis succeeds with nothing to report: the balanced
  // view and the heading appear, but no read.
  AiScoutSheet* sheet = openSheet(QSize(600, 800), QStringLiteral("no-such-team"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(shown(QStringLiteral("ai-scout-balanced")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("ai-scout-read")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("ai-scout-gaps-heading")), QStringLiteral("SQUAD GAPS"));
}

}  // namespace
}  // namespace qor::test
