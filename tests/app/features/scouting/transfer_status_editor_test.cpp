/*
 * Checks how a rider's transfer preferences are read from a row and written back, then how the
 * editor loads, edits and saves them. The editor tests use a service whose calls stay open until
 * answered, so the loading and saving states can be inspected in between. A test opens the editor,
 * answers the pending read, acts on the controls by object name and looks at the recorded writes.
 * Saving is possible only after a successful read, and only one write may be under way at a time.
 */
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/widgets/qor_pill.h"
#include "app/features/scouting/widgets/transfer_status_editor.h"
#include "tests/app/features/scouting/transfer_status_fake_service.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

constexpr const char* kRider = "60000000-0000-4000-8000-000000000002";

// Text that is not valid JSON gives an empty object without an error, so a typo in a row would
// read as the defaults.
QJsonObject obj(const char* json) { return QJsonDocument::fromJson(json).object(); }

TEST(RiderTransferPrefsTest, ReadsRowsAndWritesTheUpsert) {
  struct Case {
    const char* row;
    RiderTransferStatus status;
    Ambition ambition;
    std::optional<QString> commitment;
    int minSeasons;
  };
  // An empty row gives the defaults. 2.9 seasons are cut to 2, not rounded, and 7 is kept although
  // the editor's buttons stop at 5. "Open" and "stay-level" are not exact matches, so they fall
  // back to the defaults instead of failing.
  const QList<Case> cases{
      {"{}", RiderTransferStatus::settled, Ambition::any, std::nullopt, 1},
      {R"({"status":"open","ambition":"stay_level","preferred_commitment":"regular","min_seasons":2.9})",
       RiderTransferStatus::open, Ambition::stayLevel, QStringLiteral("regular"), 2},
      {R"({"status":"Open","ambition":"stay-level","preferred_commitment":null,"min_seasons":null})",
       RiderTransferStatus::settled, Ambition::any, std::nullopt, 1},
      {R"({"status":"wants_out","ambition":"climb","preferred_commitment":"weekend","min_seasons":7})",
       RiderTransferStatus::wantsOut, Ambition::climb, QStringLiteral("weekend"), 7},
  };
  for (const Case& c : cases) {
    const RiderTransferPrefs prefs = RiderTransferPrefs::fromRow(obj(c.row));
    EXPECT_EQ(prefs.status, c.status) << c.row;
    EXPECT_EQ(prefs.ambition, c.ambition) << c.row;
    EXPECT_EQ(prefs.preferredCommitment, c.commitment) << c.row;
    EXPECT_EQ(prefs.minSeasons, c.minSeasons) << c.row;
  }
  // Unknown text falls back, but a value of the wrong JSON kind throws, even for seasons sent as
  // the text "2".
  for (const char* row : {R"({"status":1})", R"({"ambition":true})", R"({"preferred_commitment":3})",
                          R"({"min_seasons":"2"})"})
    EXPECT_THROW(RiderTransferPrefs::fromRow(obj(row)), RecordFormatError) << row;

  // All keys are written each time, and an empty commitment goes out as an explicit null, so that
  // saving "Any" replaces a style stored earlier.
  const QJsonObject upsert = RiderTransferPrefs{}.toUpsert(QStringLiteral("r1"));
  EXPECT_EQ(upsert, obj(R"({"rider_id":"r1","status":"settled","ambition":"any","preferred_commitment":null,
                           "min_seasons":1})"));
  // In copyWith an empty optional leaves the field alone, so removing the commitment needs a flag
  // of its own.
  RiderTransferPrefs styled = RiderTransferPrefs{}.copyWith({.preferredCommitment = QStringLiteral("casual")});
  EXPECT_EQ(styled.preferredCommitment, QStringLiteral("casual"));
  EXPECT_FALSE(styled.copyWith({.preferredCommitment = QStringLiteral("hardcore"), .clearPreferredCommitment = true})
                   .preferredCommitment)
      << "clearing wins over a value";
}

// The editor works on the fixture's held service, which lives as long as the fixture and so
// outlasts the window closed in TearDown.
class TransferStatusEditorTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    openWindow({600, 900});
  }
  void TearDown() override {
    // Calls still open are answered first, so that no coroutine stays suspended when the window
    // and its editor go. The loops also reach entries a test has answered already.
    for (auto& read : service.pendingReads) read.complete(RiderTransferPrefs{});
    for (auto& write : service.pendingWrites) write.complete();
    closeWindow();
    // The active palette is global and one test ends on the light one, so the dark one is put back
    // for the next test.
    QorColors::activate(QorPalette::dark());
    FakeBackendServiceTest::TearDown();
  }
  TransferStatusEditor* open() { return place(new TransferStatusEditor(QString::fromLatin1(kRider), service)); }
  // Answers the newest read, which after a retry is the second one, then lets the editor rebuild
  // from it.
  void answer(RiderTransferPrefs prefs) {
    service.pendingReads.last().complete(prefs);
    settle();
  }
  // A pill that is not shown counts as not selected, so a false result alone does not prove that
  // the pill exists.
  bool selected(const QString& key) const {
    auto* pill = shown<QorPill>(key);
    return pill && pill->isSelected();
  }

  HeldTransferPrefs service;
};

TEST_F(TransferStatusEditorTest, ShowsTheReadPreferencesAfterLoading) {
  auto* editor = open();
  EXPECT_NE(shown(QStringLiteral("transfer-status-loading")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("transfer-status-save")), nullptr);
  RiderTransferPrefs stored;
  stored.status = RiderTransferStatus::wantsOut;
  stored.ambition = Ambition::climb;
  stored.preferredCommitment = QStringLiteral("regular");
  stored.minSeasons = 3;
  answer(stored);
  EXPECT_FALSE(editor->isLoading());
  EXPECT_TRUE(selected(QStringLiteral("transfer-status-wants_out")));
  EXPECT_FALSE(selected(QStringLiteral("transfer-status-settled")));
  EXPECT_TRUE(selected(QStringLiteral("transfer-ambition-climb")));
  EXPECT_EQ(shown<QComboBox>(QStringLiteral("transfer-commitment"))->currentText(), QStringLiteral("Regular"));
  EXPECT_EQ(textOf(QStringLiteral("transfer-min-seasons")), QStringLiteral("3"));
  // A theme change rebuilds the controls, and the rebuilt ones have to show the values held by the
  // editor. The file name is chosen by comparing addresses, which works because dark() returns the
  // same object each time.
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    settle();
    EXPECT_EQ(textOf(QStringLiteral("transfer-min-seasons")), QStringLiteral("3")) << "rebuilt with the edits";
    grabAsShown(QStringLiteral("transfer_status_editor_%1").arg(palette == &QorPalette::dark() ? "dark" : "light"));
  }
}

// A failed read never offers the defaults for saving: the error and Retry
// stand alone until a read succeeds.
TEST_F(TransferStatusEditorTest, AFailedReadShowsRetryAndNoSave) {
  auto* editor = open();
  service.pendingReads.last().fail(std::make_exception_ptr(HeldTransferPrefs::failure()));
  settle();
  EXPECT_TRUE(editor->hasLoadError());
  EXPECT_NE(shown(QStringLiteral("transfer-status-error")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("transfer-status-save")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("transfer-status-open")), nullptr);
  // There is no Save button to click at this point, so the method is called directly: it has to
  // refuse by itself, or the defaults would overwrite preferences that could not be read.
  editor->save();
  EXPECT_TRUE(service.writes.isEmpty());
  click(QStringLiteral("load-error-retry"));
  settle();
  // Retry must start a read of its own. The check stops the test here, since answer() would
  // otherwise complete the failed read again.
  ASSERT_EQ(service.reads.size(), 2);
  RiderTransferPrefs stored;
  stored.status = RiderTransferStatus::open;
  answer(stored);
  EXPECT_TRUE(selected(QStringLiteral("transfer-status-open")));
  EXPECT_TRUE(enabled(QStringLiteral("transfer-status-save")));
}

TEST_F(TransferStatusEditorTest, SaveIsBusyUntilTheWriteEndsAndKeepsTheEdits) {
  auto* editor = open();
  answer(RiderTransferPrefs{});
  click(QStringLiteral("transfer-status-open"));
  click(QStringLiteral("transfer-ambition-stay_level"));
  click(QStringLiteral("transfer-ambition-stay_level"));  // the selected chip stays selected
  EXPECT_TRUE(selected(QStringLiteral("transfer-ambition-stay_level")));
  auto* commitment = shown<QComboBox>(QStringLiteral("transfer-commitment"));
  commitment->setCurrentIndex(commitment->findData(QStringLiteral("regular")));
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the test
  // emits it to reach the editor.
  Q_EMIT commitment->activated(commitment->currentIndex());
  commitment->setCurrentIndex(0);
  Q_EMIT commitment->activated(0);  // "Any" clears the style again
  click(QStringLiteral("transfer-status-save"));
  auto* save = shown<QPushButton>(QStringLiteral("transfer-status-save"));
  EXPECT_EQ(save->text(), QStringLiteral("Saving\u2026"));
  EXPECT_FALSE(save->isEnabled());
  // A disabled button ignores the click, while save() goes around the button. Together they check
  // both guards against a second write.
  save->click();
  editor->save();
  ASSERT_EQ(service.writes.size(), 1) << "one write from the first tap until it ends";
  const RiderTransferPrefs sent = service.writes.first().second;
  EXPECT_EQ(sent.status, RiderTransferStatus::open);
  EXPECT_EQ(sent.ambition, Ambition::stayLevel);
  EXPECT_FALSE(sent.preferredCommitment);

  // After a failure the button is enabled again and the edits are still there, so the next click
  // sends them as a second write.
  service.pendingWrites.first().fail(std::make_exception_ptr(HeldTransferPrefs::failure()));
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Could not save \u2014 try again"));
  EXPECT_TRUE(enabled(QStringLiteral("transfer-status-save")));
  EXPECT_TRUE(selected(QStringLiteral("transfer-status-open"))) << "the edits stay";

  click(QStringLiteral("transfer-status-save"));
  ASSERT_EQ(service.writes.size(), 2);
  service.pendingWrites.last().complete();
  settle();
  EXPECT_EQ(momentLineText(QStringLiteral("saved")), QStringLiteral("Transfer status saved"));
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("transfer-status-save"))->text(), QStringLiteral("Save transfer status"));
  EXPECT_TRUE(selected(QStringLiteral("transfer-status-open")));
}

TEST_F(TransferStatusEditorTest, TheSeasonButtonsKeepOneToFive) {
  struct Case {
    int stored;
    bool minus;
    bool plus;
  };
  // A stored 7 lies above the range and is shown as it is: it can be stepped down but not up.
  for (const Case& c : {Case{1, false, true}, Case{3, true, true}, Case{5, true, false}, Case{7, true, false}}) {
    auto* editor = open();
    RiderTransferPrefs stored;
    stored.minSeasons = c.stored;
    answer(stored);
    EXPECT_EQ(textOf(QStringLiteral("transfer-min-seasons")), QString::number(c.stored));
    EXPECT_EQ(enabled(QStringLiteral("transfer-min-seasons-minus")), c.minus) << c.stored;
    EXPECT_EQ(enabled(QStringLiteral("transfer-min-seasons-plus")), c.plus) << c.stored;
    // Called directly because the plus button is disabled at 5 and 7. The expected results are 1
    // to 2, 3 to 4, 5 to 5 and 7 to 7: a step up never passes 5 and never pulls a higher stored
    // value down.
    editor->stepMinSeasons(+1);
    EXPECT_EQ(editor->prefs().minSeasons, std::min(c.stored + 1, std::max(c.stored, 5))) << c.stored;
    // The next round looks its controls up by the same names, so the old editor has to be gone
    // first.
    delete editor;
  }
}

}  // namespace
}  // namespace qor::test
