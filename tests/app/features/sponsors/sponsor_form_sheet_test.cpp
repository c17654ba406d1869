/*
 * Opens the sponsor form in an offscreen window and works it by clicks and typing, with a
 * recording service in place of the real one. `openSheet` starts a detached coroutine that waits
 * for the form's answer and stores it in the fixture, so tests click first and then wait on
 * `answered`. What the form sent is read back from `service.saves`. A refusal set on the service
 * turns the next saves into failures, which is how the error line is reached.
 */
#include "app/core/widgets/qor_sheet.h"
#include "app/features/sponsors/services/sponsor_service.h"
#include "app/features/sponsors/views/sponsor_form_sheet.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/sponsors/sponsor_screen_fixture.h"

#include <QSignalSpy>

namespace qor::test {
namespace {

// Records what the form saves; a save can be made to fail.
class RecordingSponsorService : public SponsorService {
 public:
  QCoro::Task<QList<SponsorContract>> listSponsors(QString) override { co_return {}; }
  // The draft is recorded before the refusal is thrown, so a failed save still counts in `saves`.
  // As this is a coroutine, the exception travels in the task and reaches the form where it awaits
  // the save.
  QCoro::Task<QString> upsertSponsor(SponsorDraft draft, std::optional<QString> sponsorId) override {
    saves.append({draft, sponsorId});
    if (refusal) throw std::runtime_error(refusal->toStdString());
    co_return QStringLiteral("sponsor-new");
  }
  QCoro::Task<QJsonObject> settleSponsor(QString) override { co_return QJsonObject(); }
  QCoro::Task<> endSponsor(QString) override { co_return; }
  QCoro::Task<bool> seasonRacing(QString) override { co_return false; }
  QCoro::Task<QList<SeasonObjective>> seasonSlate(QString, QString) override { co_return {}; }
  QCoro::Task<SponsorProgress> sponsorProgress(QString) override { co_return SponsorProgress(); }

  QList<std::pair<SponsorDraft, std::optional<QString>>> saves;
  std::optional<QString> refusal;
};

// The fee of 1200, target of 300 and season "season-2" are the values the tests expect to find
// again in the saved draft.
SponsorContract dealIn(SponsorStatus status, qint64 seasons = 3) {
  SponsorContract deal;
  deal.id = QStringLiteral("sponsor-1");
  deal.teamId = QStringLiteral("team-1");
  deal.name = QStringLiteral("Quayside Bank");
  deal.feePerSeason = 1200;
  deal.seasonsTotal = seasons;
  deal.status = status;
  deal.pointsTarget = 300;
  deal.seasonId = QStringLiteral("season-2");
  return deal;
}

class SponsorFormSheetTest : public SponsorScreenTest {
 protected:
  // Closes the sheet while the window still exists. `window` may be null here, hence the check
  // before looking for a modal.
  void TearDown() override {
    // A sheet the test left open would keep its caller waiting past the test.
    if (QorModal* layer = window ? QorModal::topmost(window.get()) : nullptr) {
      layer->close();
      // `ask` writes through a plain pointer to this fixture, so it has to finish before the
      // fixture is destroyed.
      waitFor([this] { return answered; });
    }
    SponsorScreenTest::TearDown();
  }
  // Opens the sheet; its answer lands in `answer` when it closes.
  void openSheet(bool staff, std::optional<SponsorContract> deal) {
    // Cleared for tests that open a second sheet: otherwise their wait would end at once on the
    // first sheet's answer.
    answered = false;
    startDetached(ask(this, staff, std::move(deal)));
    settle();
    ASSERT_NE(sheet(), nullptr);
  }
  // Static, with the fixture passed in, and `deal` taken by value: the coroutine frame keeps its
  // own copy, which outlives the `openSheet` call that started it.
  static QCoro::Task<> ask(SponsorFormSheetTest* self, bool staff, std::optional<SponsorContract> deal) {
    const auto result = co_await SponsorFormSheet::show(self->window.get(), staff, self->service,
                                                        QStringLiteral("team-1"), std::move(deal));
    // Stored before `answered` is set, so a test that sees `answered` can read the answer.
    self->answer = result;
    self->answered = true;
  }
  SponsorFormSheet* sheet() const { return shown<SponsorFormSheet>(QStringLiteral("sponsor-form-sheet")); }
  bool noteShown(const char* key) const { return shown(QString::fromLatin1(key)) != nullptr; }
  QLineEdit* edit(const char* key) const { return shown<QLineEdit>(QString::fromLatin1(key)); }

  RecordingSponsorService service;
  // Empty until a sheet has closed; then true after a save and false after a cancel. It is not
  // cleared by `openSheet`, so read it only once `answered` is true.
  std::optional<bool> answer;
  bool answered = false;
};

// Without staff rights and with the deal active, fee, target and season count are disabled while
// the name stays open.
TEST_F(SponsorFormSheetTest, AnOwnerEditingARunningDealChangesOnlyItsLook) {
  openSheet(false, dealIn(SponsorStatus::active));
  EXPECT_EQ(textOf(QStringLiteral("sponsor-form-title")), QStringLiteral("Edit sponsor"));
  EXPECT_TRUE(noteShown("sponsor-form-note-staff"));
  EXPECT_TRUE(noteShown("sponsor-form-note-locked"));
  EXPECT_FALSE(noteShown("sponsor-form-note-resign"));
  EXPECT_FALSE(edit("sponsor-form-fee")->isEnabled());
  EXPECT_FALSE(edit("sponsor-form-target")->isEnabled());
  EXPECT_FALSE(enabled(QStringLiteral("sponsor-form-minus")));
  EXPECT_FALSE(enabled(QStringLiteral("sponsor-form-plus")));
  type(QStringLiteral("sponsor-form-name"), QStringLiteral("Quayside Bank & Trust"));
  click(QStringLiteral("sponsor-form-save"));
  ASSERT_TRUE(waitFor([&] { return answered; }));
  // `answer` is an optional, so an empty one fails this comparison too.
  EXPECT_EQ(answer, true);
  ASSERT_EQ(service.saves.size(), 1);
  EXPECT_EQ(service.saves[0].first.name, QStringLiteral("Quayside Bank & Trust"));
  // The locked fee still travels in the draft, with the deal's own value.
  EXPECT_EQ(service.saves[0].first.feePerSeason, 1200);
  // The id makes this a change to the existing deal; a new sponsor would go without one.
  EXPECT_EQ(service.saves[0].second, QStringLiteral("sponsor-1"));
}

// The same expired deal is opened twice: staff can save it, while a plain owner gets the note and
// a disabled button.
TEST_F(SponsorFormSheetTest, ReSigningIsForLeagueStaff) {
  openSheet(true, dealIn(SponsorStatus::expired));
  EXPECT_EQ(textOf(QStringLiteral("sponsor-form-title")), QStringLiteral("Re-sign sponsor"));
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("sponsor-form-save"))->text(), QStringLiteral("Re-sign"));
  EXPECT_TRUE(edit("sponsor-form-fee")->isEnabled());
  click(QStringLiteral("sponsor-form-save"));
  ASSERT_TRUE(waitFor([&] { return answered; }));
  ASSERT_EQ(service.saves.size(), 1);
  EXPECT_EQ(service.saves[0].first.seasonId, QStringLiteral("season-2"));
  EXPECT_EQ(service.saves[0].second, QStringLiteral("sponsor-1"));

  // This second sheet is left open on purpose of the check alone; `TearDown` closes it and waits
  // for its answer.
  openSheet(false, dealIn(SponsorStatus::expired));
  EXPECT_TRUE(noteShown("sponsor-form-note-resign"));
  EXPECT_FALSE(enabled(QStringLiteral("sponsor-form-save")));
}

// A new sponsor starts at 1 season, so four clicks on plus reach 5, where plus goes off; one click
// on minus then gives 4.
TEST_F(SponsorFormSheetTest, TheStepperStaysBetweenOneAndFive) {
  openSheet(true, std::nullopt);
  EXPECT_EQ(textOf(QStringLiteral("sponsor-form-title")), QStringLiteral("New sponsor"));
  EXPECT_FALSE(enabled(QStringLiteral("sponsor-form-minus")));
  for (int i = 0; i < 4; ++i) click(QStringLiteral("sponsor-form-plus"));
  EXPECT_EQ(textOf(QStringLiteral("sponsor-form-seasons")), QStringLiteral("5"));
  EXPECT_FALSE(enabled(QStringLiteral("sponsor-form-plus")));
  click(QStringLiteral("sponsor-form-minus"));
  EXPECT_EQ(sheet()->seasons(), 4);
  click(QStringLiteral("sponsor-form-cancel"));
  ASSERT_TRUE(waitFor([&] { return answered; }));
  EXPECT_EQ(answer, false);
  EXPECT_TRUE(service.saves.isEmpty());

  // A deal of more seasons than the stepper offers keeps its number.
  openSheet(true, dealIn(SponsorStatus::expired, 7));
  EXPECT_EQ(textOf(QStringLiteral("sponsor-form-seasons")), QStringLiteral("7"));
  EXPECT_FALSE(enabled(QStringLiteral("sponsor-form-plus")));
  // Steps from 7 to 6 and does not jump down to 5, although plus is off for both being above the
  // limit.
  click(QStringLiteral("sponsor-form-minus"));
  EXPECT_EQ(sheet()->seasons(), 6);
}

TEST_F(SponsorFormSheetTest, ANameOfSpacesAndARefusalKeepTheSheetOpen) {
  openSheet(true, std::nullopt);
  // The field is not empty, so this passes only if the name is trimmed before it is checked.
  type(QStringLiteral("sponsor-form-name"), QStringLiteral("   "));
  click(QStringLiteral("sponsor-form-save"));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("sponsor-form-error")), QStringLiteral("Name is required"));
  EXPECT_TRUE(service.saves.isEmpty());

  type(QStringLiteral("sponsor-form-name"), QStringLiteral("Gull Energy"));
  // No address is checked here: the card loads only the league's own assets.
  type(QStringLiteral("sponsor-form-logo"), QStringLiteral("http://example.com/gull.png"));
  service.refusal = QStringLiteral("boom");
  // The spy counts only signals sent after it is made, so it must exist before the click.
  QSignalSpy done(sheet(), &SponsorFormSheet::saveSettled);
  click(QStringLiteral("sponsor-form-save"));
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  // Exactly one save: the earlier click with the blank name never reached the service.
  ASSERT_EQ(service.saves.size(), 1);
  EXPECT_EQ(service.saves[0].first.logoUrl, QStringLiteral("http://example.com/gull.png"));
  EXPECT_FALSE(textOf(QStringLiteral("sponsor-form-error")).isEmpty());
  // Save has to come back on after a failure so that the user can try again in the same sheet.
  EXPECT_TRUE(enabled(QStringLiteral("sponsor-form-save")));
  EXPECT_FALSE(answered);
}

// Each backend message is turned into a fixed sentence for the user. The first one carries ids
// that must not show up in that sentence.
TEST_F(SponsorFormSheetTest, TheBackendsSponsorRefusalsReadAsTheirLines) {
  const struct {
    const char* refusal;
    const char* line;
  } cases[] = {
      {"sponsor 76000000-0000-4000-8000-000000000001 does not belong to team 30000000-0000-4000-8000-000000000007",
       "That sponsor belongs to another team."},
      {"fee_per_season is locked while contract is active",
       "The fee per season cannot change while the sponsorship runs."},
      {"seasons_total is locked while contract is active",
       "The number of seasons cannot change while the sponsorship runs."},
  };
  // One sheet serves the whole table, because a refused save leaves it open.
  openSheet(true, dealIn(SponsorStatus::active));
  QSignalSpy done(sheet(), &SponsorFormSheet::saveSettled);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    service.refusal = QString::fromUtf8(c.refusal);
    // The spy's count runs on across the cases, so each waits for one more than it found: the
    // third case waits for 3.
    const qsizetype before = done.count();
    click(QStringLiteral("sponsor-form-save"));
    ASSERT_TRUE(waitFor([&] { return done.count() == before + 1; }));
    EXPECT_EQ(textOf(QStringLiteral("sponsor-form-error")), QString::fromUtf8(c.line));
  }
}

}  // namespace
}  // namespace qor::test
