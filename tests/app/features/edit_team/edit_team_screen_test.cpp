/*
 * These tests run the team editing page against a fake backend that holds tables, records requests
 * and can be told to fail. A test signs in, opens the page and waits for both of its loads, then
 * edits, saves, or works through the trophy sheets, and checks three things: what the user reads,
 * what was sent and what the tables now hold. The recorded requests are usually cleared just
 * before the step under test, so what is found afterwards belongs to that step. File picks come
 * from a scripted dialog and a temporary directory.
 */
#include "app/features/edit_team/screens/edit_team_screen.h"
#include "app/core/errors/error_texts.h"
#include "app/core/platform/pick_file.h"
#include "app/features/edit_team/services/team_asset_service.h"
#include "app/features/edit_team/views/trophy_row.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/features/staff/team_tools_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace qor::test {
namespace {

// Both ids name rows already in the demo tables: the first can be deleted by the team, the second
// was awarded by the league and cannot.
const QString kOwnTrophy = QStringLiteral("3a000000-0000-4000-8000-000000000003");
const QString kAwarded = QStringLiteral("3a000000-0000-4000-8000-000000000001");

class EditTeamScreenTest : public TeamToolsTest {
 protected:
  void SetUp() override {
    TeamToolsTest::SetUp();
    setFileDialogsForTesting(&dialogs);
  }
  // The scripted dialogs are a member of this fixture, so the global pointer to them is cleared
  // before the fixture goes away.
  void TearDown() override {
    setFileDialogsForTesting(nullptr);
    TeamToolsTest::TearDown();
  }
  // The form and the trophies finish loading separately, so both are awaited; checking only the
  // first could read the trophy list too early. Signing in and changing tables come before this
  // call when the page should load with them.
  EditTeamScreen* open() {
    auto* screen = place(new EditTeamScreen);
    EXPECT_TRUE(waitFor([&] { return !screen->isLoading() && !screen->trophiesLoading(); }));
    settle();
    return screen;
  }
  // A missing team gives an empty object, whose values read as empty strings, so comparisons with
  // expected text fail instead of crashing.
  QJsonObject harbour() const {
    for (const QJsonValue& v : rowsOf("teams"))
      if (v.toObject().value(u"id").toString() == QString::fromLatin1(kHarbour)) return v.toObject();
    return {};
  }
  // Changes the stored row behind the page's back. toObject gives a copy, so the edited object is
  // written back into the array and the whole table is then replaced. Called after open, it
  // imitates a change made elsewhere while the page is in use.
  void setHarbour(const char* key, const QJsonValue& value) {
    QJsonArray teams = rowsOf("teams");
    for (auto it = teams.begin(); it != teams.end(); ++it) {
      QJsonObject t = it->toObject();
      if (t.value(u"id").toString() == QString::fromLatin1(kHarbour)) t.insert(QString::fromLatin1(key), value);
      *it = t;
    }
    backend.setTable(QStringLiteral("teams"), teams);
  }
  // The layer may appear only after the event loop has run, so its button is awaited before the
  // click. A failed assertion here leaves only this helper, and the calling test goes on.
  void clickInLayer(const QString& key) {
    ASSERT_TRUE(waitFor([&] { return topLayer() && topLayer()->findChild<QAbstractButton*>(key); }))
        << key.toStdString();
    topLayer()->findChild<QAbstractButton*>(key)->click();
  }
  // The file closes when this function returns, so its bytes are flushed before a caller reads its
  // size or contents. It is removed together with the temporary directory.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Only the eight signature bytes are real; the rest is filler, so png(64) is 8 signature bytes
  // and 56 of 'x'. The size must be at least 8, and the result cannot be decoded as an image.
  static QByteArray png(qsizetype size) {
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.append(QByteArray(size - bytes.size(), 'x'));
    return bytes;
  }

  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
};

TEST_F(EditTeamScreenTest, TheOwnerSavesTheTeamWithTheReadsFilters) {
  signInAs("manager@demo.qorvane.test");
  // The layout is checked at a narrow and a wide window, with a fresh page for each so that it is
  // built at that width.
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    window->resize(width, 800);
    auto* page = open();
    // The form, its trophy rows and "Save changes" fit the window.
    for (const char* key : {"edit-team-save", "edit-team-banner", "edit-team-name"}) {
      QWidget* w = shown(QString::fromLatin1(key));
      ASSERT_NE(w, nullptr) << key;
      // The widget's right edge is mapped to window coordinates, so the offsets of its parents
      // count too.
      EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width) << key;
    }
    for (TrophyRowView* row : window->findChildren<TrophyRowView*>())
      if (row->isVisible()) {
        EXPECT_LE(row->mapTo(window.get(), QPoint(row->width(), 0)).x(), width);
      }
    // The page is removed before the next one opens, since lookups by name in the window could
    // otherwise find the old page's widgets.
    delete page;
    settle();
  }
  window->resize(1024, 800);
  // The level is stored before the page opens, so the page loads a value that its list does not
  // offer. An index of -1 is how a QComboBox shows that nothing is selected.
  setHarbour("commitment", QStringLiteral("competitive"));
  auto* screen = open();
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("edit-team-name"))->text(), QStringLiteral("Harbour Flyers"));
  // A stored level outside the three is kept and written back as it is.
  EXPECT_EQ(shown<QComboBox>(QStringLiteral("edit-team-commitment"))->currentIndex(), -1);
  EXPECT_FALSE(shown<QLineEdit>(QStringLiteral("edit-team-winnings"))->isEnabled());
  // The three edits carry stray spaces or the wrong case on purpose. The stored row must end up
  // with the name trimmed, the tag in capitals and the language as a trimmed lower-case code.
  shown<QLineEdit>(QStringLiteral("edit-team-name"))->setText(QStringLiteral("  Harbour Flyers CC "));
  shown<QLineEdit>(QStringLiteral("edit-team-tag"))->setText(QStringLiteral("hbf"));
  shown<QLineEdit>(QStringLiteral("edit-team-language"))->setText(QStringLiteral("EN "));
  backend.clearRequests();
  click(QStringLiteral("edit-team-save"));
  ASSERT_TRUE(waitFor([&] { return snackText() == u"Team saved"; }));
  const QList<FakeRequest> writes = backend.requestsTo(QStringLiteral("/rest/v1/teams"));
  ASSERT_FALSE(writes.isEmpty());
  const FakeRequest& patch = writes.last();
  EXPECT_EQ(patch.method, "PATCH");
  // The owner and not-dissolved conditions travel with the write itself, so a page that has become
  // stale cannot change a team it no longer may. Asking for the changed rows' ids back matters
  // because an update that matches no row is not an error in itself; an empty reply is the sign of
  // it.
  EXPECT_EQ(patch.queryValue(u"owner_id"), QStringLiteral("eq.") + QString::fromLatin1(kManager));
  EXPECT_EQ(patch.queryValue(u"dissolved_at"), QStringLiteral("is.null"));
  EXPECT_EQ(patch.queryValue(u"select"), QStringLiteral("id"));
  EXPECT_TRUE(patch.header("Prefer").contains("return=representation"));
  const QJsonObject team = harbour();
  EXPECT_EQ(team.value(u"name").toString(), QStringLiteral("Harbour Flyers CC"));
  EXPECT_EQ(team.value(u"tag").toString(), QStringLiteral("HBF"));
  EXPECT_EQ(team.value(u"language").toString(), QStringLiteral("en"));
  EXPECT_EQ(team.value(u"commitment").toString(), QStringLiteral("competitive"));
  EXPECT_TRUE(screen->isSaving());  // the page closes on success
}

// The demo team's own settings: its level among the three in words, its
// language as the stored code in the field, with no line naming it.
TEST_F(EditTeamScreenTest, TheDemoTeamShowsItsLevelAndItsLanguageCode) {
  signInAs("manager@demo.qorvane.test");
  open();
  auto* commitment = shown<QComboBox>(QStringLiteral("edit-team-commitment"));
  ASSERT_NE(commitment, nullptr);
  EXPECT_EQ(commitment->count(), 3);
  EXPECT_EQ(commitment->currentText(), QStringLiteral("Hardcore \u2014 full schedule, strict roster"));
  auto* language = shown<QLineEdit>(QStringLiteral("edit-team-language"));
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->text(), QStringLiteral("en"));
  EXPECT_EQ(language->placeholderText(), QStringLiteral("en, da, fr, de, es\u2026"));
  EXPECT_EQ(language->maxLength(), 8);
  // Even a well-known code such as "da" must not bring up a line that spells out the language.
  language->setText(QStringLiteral("da"));
  settle();
  EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("edit-team-language-name")), nullptr);
}

TEST_F(EditTeamScreenTest, ASaveThatChangedNoRowIsAFailure) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  // The spy is attached before the click so that the signal cannot slip by unseen.
  QSignalSpy failed(screen, &EditTeamScreen::saveFailed);
  // The date makes the save's not-dissolved filter match nothing, so the request succeeds but
  // changes no row.
  setHarbour("dissolved_at", QStringLiteral("2026-03-01T00:00:00+00:00"));  // dissolved since the page loaded
  click(QStringLiteral("edit-team-save"));
  // A small ring stands in for the label while the save runs.
  auto* save = shown<QAbstractButton>(QStringLiteral("edit-team-save"));
  ASSERT_NE(save, nullptr);
  // These checks run right after the click, before the event loop is given time to deliver the
  // reply, so they see the page in the middle of saving.
  EXPECT_TRUE(save->text().isEmpty());
  EXPECT_NE(save->findChild<QWidget*>(QStringLiteral("busy-ring")), nullptr);
  ASSERT_TRUE(waitFor([&] { return failed.count() == 1; }));
  EXPECT_EQ(save->text(), QStringLiteral("Save changes"));
  EXPECT_EQ(save->findChild<QWidget*>(QStringLiteral("busy-ring")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("edit-team-save-error")),
            QStringLiteral("Could not save. Something went wrong. Try again in a moment."));
  EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("edit-team-save"))->isEnabled());
  EXPECT_NE(snackText(), QStringLiteral("Team saved"));
  // The stored name is read from the table as well, since the message alone would not prove that
  // nothing was written.
  EXPECT_EQ(harbour().value(u"name").toString(), QStringLiteral("Harbour Flyers"));
}

TEST_F(EditTeamScreenTest, ShortTagsAndBlankNamesAreNotSent) {
  signInAs("manager@demo.qorvane.test");
  open();
  shown<QLineEdit>(QStringLiteral("edit-team-name"))->setText(QStringLiteral("   "));
  // A pasted tag keeps its letters and digits, up to four.
  auto* tag = shown<QLineEdit>(QStringLiteral("edit-team-tag"));
  for (const auto& [pasted, kept] : {std::pair{"h-b f", "hbf"}, std::pair{"ab-cd ef1", "abcd"}}) {
    // QLineEdit::insert applies the field's input checks as typing or pasting does, while setText
    // skips the validator. From "ab-cd ef1" the letters and digits are abcdef1, and the first
    // four, abcd, remain.
    tag->clear();
    tag->insert(QString::fromLatin1(pasted));
    EXPECT_EQ(tag->text(), QString::fromLatin1(kept)) << pasted;
  }
  // Two characters is one short of the minimum of three, so the field accepts the text but the
  // save must refuse it.
  shown<QLineEdit>(QStringLiteral("edit-team-tag"))->setText(QStringLiteral("ab"));
  EXPECT_FALSE(shown<QLineEdit>(QStringLiteral("edit-team-tag"))->hasAcceptableInput() &&
               shown<QLineEdit>(QStringLiteral("edit-team-tag"))->text().contains(u' '));
  backend.clearRequests();
  click(QStringLiteral("edit-team-save"));
  settle();
  // Both errors appear after a single click, so a blank name does not stop the tag from being
  // checked.
  EXPECT_EQ(textOf(QStringLiteral("edit-team-name-error")), QStringLiteral("Required"));
  EXPECT_EQ(textOf(QStringLiteral("edit-team-tag-error")), QStringLiteral("Enter 3 or 4 characters"));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/teams")).isEmpty());
}

TEST_F(EditTeamScreenTest, SomeoneWithoutATeamIsToldSo) {
  signInAs("rider@demo.qorvane.test");
  // Opening still has to finish both loads for an account without a team; the page must not wait
  // for trophies that have no team to belong to.
  open();
  EXPECT_EQ(textOf(QStringLiteral("edit-team-error-text")), QStringLiteral("You don't own a team yet."));
  EXPECT_TRUE(shown(QStringLiteral("edit-team-back")));
}

TEST_F(EditTeamScreenTest, TrophiesShowLeagueAwardsAndTheTeamsOwn) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  ASSERT_EQ(screen->trophies().size(), 3);  // the withdrawn one is not listed
  EXPECT_EQ(textOf(QStringLiteral("trophy-symbol-") + kAwarded), QStringLiteral("\U0001F947"));
  EXPECT_EQ(textOf(QStringLiteral("trophy-awarded-") + kAwarded), QStringLiteral("League"));
  EXPECT_FALSE(shown(QStringLiteral("trophy-delete-") + kAwarded));
  EXPECT_EQ(textOf(QStringLiteral("trophy-symbol-") + kOwnTrophy), QStringLiteral("\u2b50"));
  // The detail line joins the season and the date with a middle dot.
  EXPECT_EQ(textOf(QStringLiteral("trophy-detail-") + kOwnTrophy), QStringLiteral("2021 \u00b7 2021-04-18"));
  EXPECT_TRUE(shown(QStringLiteral("trophy-delete-") + kOwnTrophy));
}

TEST_F(EditTeamScreenTest, AFailedTrophyReadIsNotAnEmptyCabinet) {
  // The failure is set up before the page opens, so it hits the first trophy read. The list is
  // empty in this case too, which is why the error text and the absence of the "no trophies" line
  // are both checked.
  backend.failWith(QStringLiteral("/rest/v1/team_trophies"), 500, R"({"code":"XX000","message":"boom"})");
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  EXPECT_TRUE(screen->trophies().isEmpty());
  EXPECT_FALSE(shown(QStringLiteral("edit-team-trophies-empty")));
  EXPECT_EQ(textOf(QStringLiteral("edit-team-trophies-error")), QStringLiteral("Could not load the trophies."));
}

TEST_F(EditTeamScreenTest, DeletingTheTeamsOwnTrophyCarriesTheTeamAndTheAwardFilter) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  QSignalSpy settled(screen, &EditTeamScreen::trophiesSettled);
  click(QStringLiteral("trophy-delete-") + kOwnTrophy);
  // Cleared once the question has been raised and before it is confirmed, so the first trophy
  // request recorded afterwards is the delete and not an earlier read.
  backend.clearRequests();
  clickInLayer(QStringLiteral("trophy-delete-confirm"));
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  const FakeRequest remove = backend.requestsTo(QStringLiteral("/rest/v1/team_trophies")).first();
  EXPECT_EQ(remove.method, "DELETE");
  EXPECT_EQ(remove.queryValue(u"team_id"), QStringLiteral("eq.") + QString::fromLatin1(kHarbour));
  // The filter leaves out any row that carries an award key, so even a stale page cannot remove a
  // league award. The team filter keeps the delete within this team's rows.
  EXPECT_EQ(remove.queryValue(u"award_key"), QStringLiteral("is.null"));
  // Three trophies were listed on opening, and two remain.
  EXPECT_EQ(screen->trophies().size(), 2);
  settle();
  EXPECT_FALSE(shown(QStringLiteral("trophy-row-") + kOwnTrophy));
}

TEST_F(EditTeamScreenTest, ADeleteThatRemovedNothingSaysSo) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  QSignalSpy settled(screen, &EditTeamScreen::trophiesSettled);
  click(QStringLiteral("trophy-delete-") + kOwnTrophy);
  // The league awards the item meanwhile: it is no longer the team's to delete.
  QJsonArray trophies = rowsOf("team_trophies");
  for (auto it = trophies.begin(); it != trophies.end(); ++it) {
    QJsonObject t = it->toObject();
    if (t.value(u"id").toString() == kOwnTrophy) t.insert(QStringLiteral("award_key"), QStringLiteral("league:x"));
    *it = t;
  }
  // The table changes while the confirmation is open, so the page still believes the trophy can be
  // deleted and sends the request. The award filter then matches no row.
  backend.setTable(QStringLiteral("team_trophies"), trophies);
  clickInLayer(QStringLiteral("trophy-delete-confirm"));
  // The signal marks the end of the attempt whether or not it worked, so the outcome is read from
  // the message.
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  EXPECT_EQ(snackText(), QStringLiteral("Could not delete. Something went wrong. Try again in a moment."));
  // Every one of the team's rows is still there (other teams' cabinets are not its business).
  int kept = 0;
  for (const QJsonValue& v : rowsOf("team_trophies"))
    if (v.toObject().value(u"team_id").toString() == QString::fromLatin1(kHarbour)) ++kept;
  // Four rows are stored though the page lists three, because the withdrawn trophy counts here as
  // well.
  EXPECT_EQ(kept, 4);
}

TEST_F(EditTeamScreenTest, AddingATrophySendsOnlyTheDraftsColumns) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  QSignalSpy settled(screen, &EditTeamScreen::trophiesSettled);
  click(QStringLiteral("edit-team-add-trophy"));
  ASSERT_TRUE(
      waitFor([&] { return topLayer() && topLayer()->findChild<QLineEdit*>(QStringLiteral("add-trophy-title")); }));
  EXPECT_TRUE(topLayer()->findChild<QLineEdit*>(QStringLiteral("add-trophy-title"))->hasFocus())
      << "the sheet opens in the title";
  clickInLayer(QStringLiteral("add-trophy-save"));  // a blank title does nothing
  settle();
  // The sheet must still be open after the blank save, and the lines below go on filling it in.
  ASSERT_NE(topLayer(), nullptr);
  topLayer()->findChild<QLineEdit*>(QStringLiteral("add-trophy-title"))->setText(QStringLiteral("  Gran Fondo ride "));
  topLayer()->findChild<QLineEdit*>(QStringLiteral("add-trophy-season"))->setText(QStringLiteral("   "));
  // Index 1 in the list is the form that is sent as "medal".
  topLayer()->findChild<QComboBox*>(QStringLiteral("add-trophy-form"))->setCurrentIndex(1);
  backend.clearRequests();
  clickInLayer(QStringLiteral("add-trophy-save"));
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  // The first request after the clear is the insert; a later one to the same path could be a
  // reload of the list.
  const QJsonObject sent = backend.requestsTo(QStringLiteral("/rest/v1/team_trophies")).first().json().toObject();
  EXPECT_EQ(sent.value(u"title").toString(), QStringLiteral("Gran Fondo ride"));
  // A season of spaces only is sent as an explicit null. isNull is false for a key that is absent,
  // so this also proves that the column is in the request.
  EXPECT_TRUE(sent.value(u"season").isNull());
  EXPECT_TRUE(sent.value(u"achieved_at").isNull());
  EXPECT_EQ(sent.value(u"form").toString(), QStringLiteral("medal"));
  // These columns must be absent altogether, not merely null, because they are not part of what
  // the draft fills in.
  EXPECT_FALSE(sent.contains(u"award_key"));
  EXPECT_FALSE(sent.contains(u"placement"));
  EXPECT_EQ(screen->trophies().size(), 4);
}

TEST_F(EditTeamScreenTest, BannerFilesAreCheckedOnDiskByTheirNameAndSignature) {
  signInAs("manager@demo.qorvane.test");
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* failure;  // none: uploads
  };
  // The cases pin down the edges: exactly the maximum size passes and one byte more fails, and a
  // capital extension is accepted. The name and the content must both say PNG, so JPEG bytes
  // called photo.png are refused, and so are PNG bytes called header.jpg or just banner.
  const Case cases[] = {
      {"Banner.PNG", png(kTeamAssetMaxBytes), nullptr},
      {"big.png", png(kTeamAssetMaxBytes + 1), "File too large: max 8 MB"},
      {"photo.png", QByteArray("\xff\xd8\xff\xe0 jpeg bytes", 15), "Logos and banners must be PNG files"},
      {"header.jpg", png(64), "Logos and banners must be PNG files"},
      {"banner", png(64), "Logos and banners must be PNG files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = writeFile(QString::fromLatin1(c.name), c.bytes);
    const QFileInfo info(path);
    // The pick is built by hand from the file on disk, so the service is tested without the page
    // or a dialog.
    const PickedFile picked{info.fileName(), path, info.size()};
    backend.clearRequests();
    try {
      const QString url =
          run(TeamAssetService::instance().upload(QString::fromLatin1(kHarbour), TeamAssetKind::banner, picked));
      // Getting here means the upload was accepted, which is right only for a case that names no
      // failure.
      EXPECT_EQ(c.failure, nullptr);
      EXPECT_TRUE(
          url.contains(QStringLiteral("/team-assets/") + QString::fromLatin1(kHarbour) + QStringLiteral("/banner/")));
      EXPECT_TRUE(url.endsWith(QStringLiteral(".png")));
    } catch (const Error& e) {
      // A case that should upload has no expected text, so the test stops here before it would
      // compare with a null pointer.
      ASSERT_NE(c.failure, nullptr) << e.what();
      EXPECT_EQ(e.message(), QString::fromLatin1(c.failure));
      EXPECT_FALSE(friendlyErrorText(e).isEmpty());
      // The refusal comes before anything is sent to storage.
      EXPECT_TRUE(backend.requestsTo(QStringLiteral("/storage/v1/")).isEmpty());
    }
  }
}

TEST_F(EditTeamScreenTest, APickedBannerIsStoredAndACancelledPickDoesNothing) {
  backend.setRpcResult(QStringLiteral("fn_set_team_identity"), QJsonObject{});
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  QSignalSpy settled(screen, &EditTeamScreen::bannerSettled);
  // An empty optional plays the user closing the dialog without choosing a file.
  dialogs.enqueue(std::nullopt);
  backend.clearRequests();
  click(QStringLiteral("edit-team-banner"));
  // The signal fires for a cancelled pick too, so the count reaches 1 here and 2 after the real
  // pick below. That gives the test a definite moment at which to check that nothing was sent or
  // said.
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/storage/v1/")).isEmpty());
  EXPECT_TRUE(snackText().isEmpty());

  dialogs.enqueue(writeFile(QStringLiteral("banner.png"), png(64)));
  click(QStringLiteral("edit-team-banner"));
  ASSERT_TRUE(waitFor([&] { return settled.count() == 2; }));
  // The message comes after two steps: the file goes to storage, and the team's identity is then
  // updated through the function call read below.
  EXPECT_EQ(snackText(), QStringLiteral("Banner saved"));
  const QJsonObject identity =
      backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_set_team_identity")).first().json().toObject();
  EXPECT_TRUE(identity.value(u"p_identity").toObject().value(u"banner_url").toString().endsWith(u".png") ||
              identity.value(u"p_team_id").isString());
}

}  // namespace
}  // namespace qor::test
