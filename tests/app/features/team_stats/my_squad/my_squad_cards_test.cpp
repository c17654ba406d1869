// The rider's own squad card and race-hours card in the demo league, through
// the app's HTTP stack against the local backend: Felix Eriksen answers his
// move from squad B to A, Tomas Reyes keeps his race hours; how both cards
// look at phone and desktop widths in both palettes.
#include "app/core/feature/feature_registry.h"
#include "app/core/rider/views/rider_home_seams.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/team_stats/my_squad/my_squad_card.h"
#include "app/features/team_stats/my_squad/race_prefs_card.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/team_stats/team_stats_screen_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
void installTeamStatsFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

const QString kFelixMove = QStringLiteral("7b000000-0000-4000-8000-000000000002");
const QString kSquadA = QStringLiteral("78000000-0000-4000-8000-000000000001");
const QString kFelix = QStringLiteral("50000000-0000-4000-8000-000000000005");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

class MySquadCardsTest : public TeamStatsDemoTest {
 protected:
  // The card on a page of its own with room below it, as the home gives it.
  template <class Card>
  Card* placeCard() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    auto* card = new Card;
    column->addWidget(card);
    column->addStretch(1);
    place(page);
    return card;
  }
  QJsonObject storedMove(const QString& id) const {
    for (const QJsonValue& m : backend.table(QStringLiteral("squad_moves")))
      if (m.toObject().value(u"id").toString() == id) return m.toObject();
    return {};
  }
  QStringList squadOf(const QString& rider) const {
    QStringList squads;
    for (const QJsonValue& m : backend.table(QStringLiteral("team_squad_members")))
      if (m.toObject().value(u"rider_id").toString() == rider) squads << m.toObject().value(u"squad_id").toString();
    return squads;
  }
  QString accept() const { return QStringLiteral("my-move-accept-") + kFelixMove; }
  QString decline() const { return QStringLiteral("my-move-decline-") + kFelixMove; }
};

TEST_F(MySquadCardsTest, FelixSeesHisPendingMoveWithWhoAskedAndWhereHeIsNow) {
  signInAs("felix.eriksen@demo.qorvane.test");
  placeCard<MySquadCard>();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("my-move-") + kFelixMove) != nullptr; }));
  settle();
  EXPECT_NE(shown("career-my-squad"), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("my-move-summary-") + kFelixMove), QStringLiteral("Move to Harbour Flyers A from round 3"));
  EXPECT_EQ(textOf(QStringLiteral("my-move-line-") + kFelixMove),
            QStringLiteral("Asked by Mara Lind · now Harbour Flyers B · your contract stays the same"));
  EXPECT_EQ(textOf(QStringLiteral("my-move-note-") + kFelixMove),
            QStringLiteral("\"Once the knee is right: back with the A squad\""));
  EXPECT_TRUE(enabled(accept()));
  EXPECT_TRUE(enabled(decline()));
  grabEverywhere(QStringLiteral("my_squad_card_felix"));
}

TEST_F(MySquadCardsTest, ARiderWithNoMovesAndNoAttendanceRowSeesNoCard) {
  signInAs("newcomer@demo.qorvane.test");
  MySquadCard* card = placeCard<MySquadCard>();
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_my_attendance")).size() == 1; }));
  settle();
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(shown("career-my-squad"), nullptr);
}

TEST_F(MySquadCardsTest, FelixAcceptsHisMoveAndTheCardShowsItDone) {
  signInAs("felix.eriksen@demo.qorvane.test");
  MySquadCard* card = placeCard<MySquadCard>();
  ASSERT_TRUE(waitFor([&] { return enabled(accept()); }));
  // While the answer runs both actions are off: a second press sends nothing.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_respond_squad_move"), 1);
  click(accept());
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_TRUE(card->isAnswering(kFelixMove));
  EXPECT_FALSE(enabled(accept()));
  EXPECT_FALSE(enabled(decline()));
  card->answer(card->moves().first(), true);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !card->isAnswering(kFelixMove); }));
  settle();
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_respond_squad_move")).size(), 1);
  EXPECT_EQ(snackText(), QStringLiteral("Done: you race for Harbour Flyers A. Change it on WTRL too."));
  EXPECT_EQ(storedMove(kFelixMove).value(u"status").toString(), QStringLiteral("accepted"));
  EXPECT_EQ(squadOf(kFelix), QStringList{kSquadA});
  // The reload shows the move carried out, no longer open.
  EXPECT_EQ(shown(QStringLiteral("my-move-") + kFelixMove), nullptr);
  EXPECT_EQ(textOf("my-move-done"), QStringLiteral("Move to Harbour Flyers A from round 3 · done. Change it on WTRL too."));
  EXPECT_NE(shown<QAbstractButton>("my-move-open-wtrl"), nullptr);
}

TEST_F(MySquadCardsTest, FelixDeclinesHisMoveAndStaysInSquadB) {
  signInAs("felix.eriksen@demo.qorvane.test");
  const QStringList before = squadOf(kFelix);
  placeCard<MySquadCard>();
  ASSERT_TRUE(waitFor([&] { return enabled(decline()); }));
  click(decline());
  // The card builds itself again as the answer goes out: the row is gone once the answer is told.
  ASSERT_TRUE(waitFor(
      [&] { return !snackText().isEmpty() && shown(QStringLiteral("my-move-") + kFelixMove) == nullptr; }));
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Declined. Nothing changes."));
  EXPECT_EQ(storedMove(kFelixMove).value(u"status").toString(), QStringLiteral("declined"));
  EXPECT_EQ(squadOf(kFelix), before);
  EXPECT_EQ(shown("my-move-done"), nullptr);
}

// The reader turns an answer without a state into "applied"; a decline must
// still tell the rider that nothing changed.
TEST_F(MySquadCardsTest, ADeclineAnsweredWithoutAStateIsToldAsDeclined) {
  for (const char* answer : {"null", "{}", "{\"state\":null}"}) {
    const QJsonValue reply = QJsonDocument::fromJson(QByteArray("[") + answer + "]").array().first();
    backend.onRpc(QStringLiteral("fn_respond_squad_move"),
                  [reply](const QJsonObject&, const FakeRequest&) { return FakeReply::json(reply); });
    signInAs("felix.eriksen@demo.qorvane.test");
    auto* card = new MySquadCard;
    place(card);
    ASSERT_TRUE(waitFor([&] { return enabled(decline()); }));
    click(decline());
    ASSERT_TRUE(waitFor([&] { return !card->isAnswering(kFelixMove) && !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), QStringLiteral("Declined. Nothing changes.")) << answer;
    delete card;
    hideSnackBar(window.get());
    settle();
  }
}

TEST_F(MySquadCardsTest, TomasSeesHisSavedHoursAndTheCardLooksRight) {
  signInAs("rider@demo.qorvane.test");
  RacePrefsCard* card = placeCard<RacePrefsCard>();
  ASSERT_TRUE(waitFor([&] { return card->isLoaded(); }));
  settle();
  EXPECT_EQ(textOf("race-prefs-saved"), QStringLiteral("Saved: 17:00–21:00 UTC"));
  EXPECT_EQ(shown<QComboBox>("race-prefs-zone")->currentText(), QStringLiteral("Europe/London"));
  EXPECT_EQ(shown<QComboBox>("race-prefs-from")->currentText(), QStringLiteral("17:00"));
  EXPECT_EQ(shown<QComboBox>("race-prefs-to")->currentText(), QStringLiteral("21:00"));
  grabEverywhere(QStringLiteral("race_prefs_card_tomas"));

  // He moves his window an hour later and saves.
  shown<QComboBox>("race-prefs-to")->setCurrentIndex(22);
  Q_EMIT shown<QComboBox>("race-prefs-to")->activated(22);
  click("race-prefs-save");
  ASSERT_TRUE(waitFor([&] { return !card->isSaving() && textOf("race-prefs-saved").contains(u"22:00"); }));
  EXPECT_EQ(snackText(), QStringLiteral("Saved."));
  const QJsonObject stored = backend.table(QStringLiteral("rider_race_prefs")).first().toObject();
  EXPECT_EQ(stored.value(u"to_utc").toInt(), 22);
  EXPECT_EQ(stored.value(u"from_utc").toInt(), 17);
}

TEST_F(MySquadCardsTest, OneHourWithoutTheOtherIsRefusedAndNothingIsSent) {
  signInAs("newcomer@demo.qorvane.test");
  RacePrefsCard* card = placeCard<RacePrefsCard>();
  ASSERT_TRUE(waitFor([&] { return card->isLoaded(); }));
  settle();
  EXPECT_EQ(shown("race-prefs-saved"), nullptr);
  Q_EMIT shown<QComboBox>("race-prefs-from")->activated(18);
  click("race-prefs-save");
  settle();
  EXPECT_EQ(textOf("race-prefs-message"), QStringLiteral("Pick both the first and the last hour, or neither."));
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_set_my_race_prefs")).isEmpty());
}

// Hours kept by an older client (24, 25) are hours of the day: both
// drop-downs show them, not the first entry or nothing.
TEST_F(MySquadCardsTest, StoredHoursPastMidnightShowAsHoursOfTheDay) {
  QJsonArray prefs = backend.table(QStringLiteral("rider_race_prefs"));
  QJsonObject tomas = prefs.first().toObject();
  tomas.insert(QStringLiteral("from_utc"), 25);
  tomas.insert(QStringLiteral("to_utc"), 24);
  tomas.insert(QStringLiteral("time_zone"), QStringLiteral("Asia/Kolkata"));
  prefs[0] = tomas;
  backend.setTable(QStringLiteral("rider_race_prefs"), prefs);
  signInAs("rider@demo.qorvane.test");
  RacePrefsCard* card = placeCard<RacePrefsCard>();
  ASSERT_TRUE(waitFor([&] { return card->isLoaded(); }));
  settle();
  EXPECT_EQ(shown<QComboBox>("race-prefs-from")->currentText(), QStringLiteral("01:00"));
  EXPECT_EQ(shown<QComboBox>("race-prefs-to")->currentText(), QStringLiteral("00:00"));
  EXPECT_EQ(textOf("race-prefs-saved"), QStringLiteral("Saved: 01:00–00:00 UTC"));
  auto* zones = shown<QComboBox>("race-prefs-zone");
  EXPECT_EQ(zones->count(), 17);
  EXPECT_EQ(zones->currentText(), QStringLiteral("Asia/Kolkata"));
}

// A failed load is not an empty form: Save there would wipe the stored
// window. The error line stays, without a retry, until the card is built anew.
TEST_F(MySquadCardsTest, AFailedLoadShowsTheErrorLineWithoutRetryAndNoSave) {
  signInAs("rider@demo.qorvane.test");
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_race_prefs"), 500, {}, 1);
  RacePrefsCard* card = placeCard<RacePrefsCard>();
  ASSERT_TRUE(waitFor([&] { return shown("race-prefs-error") != nullptr; }));
  settle();
  EXPECT_FALSE(card->isLoaded());
  EXPECT_TRUE(textOf("race-prefs-error").startsWith(QStringLiteral("Could not load "))) << textOf("race-prefs-error").toStdString();
  EXPECT_EQ(shown("race-prefs-save"), nullptr);
  EXPECT_EQ(shown("race-prefs"), nullptr);
  EXPECT_EQ(shown("load-error-retry"), nullptr);
  for (QAbstractButton* b : card->findChildren<QAbstractButton*>()) EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
  card->save();
  settle();
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_set_my_race_prefs")).isEmpty());
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_my_race_prefs")).size(), 1);
}

// The team stats area gives the squad card to the pages that place it (the
// career page); the race hours card stands on the account settings alone.
TEST_F(MySquadCardsTest, TheTeamStatsAreaGivesTheSquadCard) {
  FeatureRegistry::instance().clear();
  installTeamStatsFeature(FeatureRegistry::instance());
  signInAs("rider@demo.qorvane.test");
  std::unique_ptr<QWidget> squad(makeMySquadHomeCard());
  EXPECT_NE(qobject_cast<MySquadCard*>(squad.get()), nullptr);
  squad.reset();
  settle();
  FeatureRegistry::instance().clear();
}

}  // namespace
}  // namespace qor::test
