/*
 * Tests the helpers behind a team card first (colour parsing, flag codes and picture addresses,
 * division text, staff rows), then the card itself in an offscreen window. The card tests share a
 * fixture whose lookup answers staff questions from canned rows, either at once or when a notifier
 * fires, so the loading state can be held still. Flips are followed by advancing the fixture's
 * clock, or forced straight to their end state with reduced motion. Reduced motion and the fabric
 * painter are set through free functions, outside the fixture, so they have to be put back after
 * use.
 */
#include "app/core/team_card/team_card.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/utils/divisions.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/peloton/services/team_staff_lookup.h"
#include "app/features/peloton/v2/peloton_team_card.h"
#include "app/features/peloton/v2/peloton_team_card_pieces.h"
#include "lib/base/notifier.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <qcoro/qcorosignal.h>

namespace qor::test {
namespace {

// Six digits get full alpha added, so 1E90FF becomes 0xFF1E90FF. Three or eight digits are taken
// as the plain number, alpha byte included, which is why "#FFF" comes out with alpha 00.
TEST(PelotonTeamCardPiecesTest, TeamColoursFromHexText) {
  struct Case {
    std::optional<QString> text;
    QRgb rgba;
  };
  const Case cases[] = {
      {"#1E90FF", 0xFF1E90FF},     // opaque blue
      {" 1e90ff ", 0xFF1E90FF},    // trimmed, no "#"
      {"80FF0000", 0x80FF0000},    // eight digits are AARRGGBB: half-transparent red
      {"zzz", 0xFF4ADE80},         // not hex: the card green
      {"", 0xFF4ADE80},            // empty
      {std::nullopt, 0xFF4ADE80},  // none
      {"#FFF", 0x00000FFF},        // the number 0xFFF: fully transparent
      {"#", 0xFF4ADE80},           // nothing after the "#"
      {"1FF00FF00FF", 0xFF4ADE80}, // more than a colour holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("<none>").toStdString());
    EXPECT_EQ(parseHex(c.text).rgba(), c.rgba);
  }
}

// A region after the hyphen wins over the language: "pt-BR" gives BR and "zh-tw" gives TW. Without
// a region, some languages map to a country (en to GB, da to DK, nb to NO), while "ga" and
// "english" show the fallback to the first two letters in upper case. Fewer than two letters gives
// an empty code.
TEST(PelotonTeamCardPiecesTest, FlagCodesOfTeamLanguages) {
  struct Case {
    std::optional<QString> language;
    const char* flag;
  };
  const Case cases[] = {
      {" EN-us", "US"}, {"pt-BR", "BR"}, {"en", "GB"},   {"da", "DK"},     {"uk", "UA"}, {"zh-tw", "TW"},
      {"ga", "GA"},     {"english", "EN"}, {"x", ""},    {"  ", ""},       {std::nullopt, ""}, {"nb", "NO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language.value_or("<none>").toStdString());
    EXPECT_EQ(languageFlag(c.language), QString::fromLatin1(c.flag));
  }
}

TEST(PelotonTeamCardPiecesTest, FlagPicturesComeOnlyFromAnHttpsService) {
  EXPECT_EQ(flagImageUrl("DK", "https://flags.example.org")->toString(), "https://flags.example.org/w40/dk.png");
  EXPECT_EQ(flagImageUrl("dk", "https://flags.example.org/cdn/")->toString(), "https://flags.example.org/cdn/w40/dk.png");
  // An address without a scheme is refused just like http and ftp. The result is then empty, so a
  // caller has to test it before use.
  for (const char* service : {"http://flags.example.org", "ftp://flags.example.org", "", "flags.example.org"})
    EXPECT_FALSE(flagImageUrl("DK", QString::fromLatin1(service))) << service;
  // Only a two-letter code becomes a path.
  for (const char* code : {"", "D", "../x", "d/", "DKK"})
    EXPECT_FALSE(flagImageUrl(QString::fromLatin1(code), "https://flags.example.org")) << code;
}

TEST(PelotonTeamCardPiecesTest, DivisionLineColourAndText) {
  EXPECT_EQ(pelotonTierColor(1), QorColors::jerseyYellow());
  EXPECT_EQ(pelotonTierColor(2), QorColors::legible(QColor::fromRgba(0xFFC0C0C0)));
  EXPECT_EQ(pelotonTierColor(3), QorColors::legible(QColor::fromRgba(0xFFCD7F32)));
  EXPECT_EQ(pelotonTierColor(4), QorColors::surfaceLight());
  EXPECT_EQ(pelotonTierColor(std::nullopt), QorColors::surfaceLight());
  PelotonTeamEntry t;
  EXPECT_EQ(PelotonTeamCardBack::divisionLine(t), "—");
  t.divisionName = "Open league";
  EXPECT_EQ(PelotonTeamCardBack::divisionLine(t), "OPEN LEAGUE");
}

TEST(PelotonTeamCardPiecesTest, StaffRowsMessageOnlySomeoneElse) {
  struct Case {
    const char* what;
    QString email;
    std::optional<QString> rider;
    const char* key;
    const char* mail;
  };
  const Case cases[] = {
      {"another rider without e-mail", "", "r-2", "staff-dm-r-2", "Send a message"},
      {"another rider with e-mail", "ds@team.test", "r-2", "staff-dm-r-2", "ds@team.test"},
      {"the viewer with e-mail", "me@team.test", "r-me", "", "me@team.test"},
      {"the viewer without e-mail", "", "r-me", "", ""},
      {"nobody", "", std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument is the viewer's rider id. A row whose rider equals it gets no message key,
    // and its mail line shows the bare address or nothing.
    StaffContactRow row("Manager", "Ana <b>Ruiz</b>", c.email, c.rider, QStringLiteral("r-me"));
    EXPECT_EQ(row.objectName(), QString::fromLatin1(c.key));
    EXPECT_EQ(row.mailText(), QString::fromLatin1(c.mail));
    int opened = 0;
    row.setOpenDm([&](StaffContactRow*) { ++opened; });
    row.resize(200, 44);
    row.show();
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(10, 10));
    // The click has to agree with target(): one call when the row has someone to message, none
    // otherwise.
    EXPECT_EQ(opened, row.target() ? 1 : 0);
    // The name is shown as it is written.
    auto* name = row.findChild<QLabel*>("staff-name");
    ASSERT_NE(name, nullptr);
    // QLabel guesses the text format by default, so a name holding tags would be drawn as rich
    // text and lose them.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
  }
  // The thread id is percent-encoded, because a raw "&" would end the query value early and cut
  // off the "c".
  EXPECT_EQ(staffDmLocation("a b&c"), "/mail?thread=a%20b%26c");
}

TEST(PelotonTeamCardPiecesTest, AnEmptyFlagCodeShowsNothingAndTakesNoRoom) {
  CountryBadge empty("");
  EXPECT_EQ(empty.look(), CountryBadge::Look::empty);
  // A zero size hint as well as hiding means that a missing flag claims no space of its own.
  EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
  EXPECT_TRUE(empty.isHidden());
  CountryBadge dk("dk");
  EXPECT_EQ(dk.code(), "DK");
  EXPECT_EQ(dk.sizeHint(), QSize(22, 15));
  EXPECT_NE(dk.look(), CountryBadge::Look::empty);
}

// --- the card --------------------------------------------------------------

QCoro::Task<QJsonValue> answerWhenOpened(QPointer<Notifier> gate, QJsonValue rows) {
  // Without a gate the answer comes at once; with one, the coroutine is suspended here until the
  // signal is emitted. Both arguments are taken by value, so a suspended answer keeps its own rows
  // and does not depend on the caller's.
  if (gate) co_await qCoro(gate.data(), &Notifier::changed);
  co_return rows;
}

class PelotonTeamCardTest : public ViewWindowTest {
 protected:
  // The order matters: a held answer is released and settled while the gate still exists, then the
  // window closes. The base fixture goes last because the steps before it rely on it.
  void TearDown() override {
    gate.notify();  // lets a held staff answer end
    settle();
    closeWindow();
    // Drops the forced setting, which would otherwise carry over into the next test.
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // Builds an equal entry on each call, so tests can refer to team().id freely. The rating average
  // is 2880 / 8 = 360 per rider.
  static PelotonTeamEntry team() {
    PelotonTeamEntry t;
    t.id = "30000000-0000-4000-8000-000000000001";
    t.name = "Harbour Lights";
    t.tier = 2;
    t.rosterSize = 8;
    t.zrsTotal = 8 * 360.0;  // four stars
    t.language = "da";
    t.kitColor = "#1E90FF";
    return t;
  }
  // A lookup whose answer is held until `gate` fires (or answered at once).
  std::unique_ptr<TeamStaffLookup> lookup(QJsonValue rows, bool hold) {
    QPointer<Notifier> g = hold ? &gate : nullptr;
    // The lambda copies the pointer and the rows, so a later question does not touch this
    // function's ended locals. The id "viewer" matches neither rider used below, so both count as
    // someone else and can be messaged.
    return std::make_unique<TeamStaffLookup>([g, rows](QString) { return answerWhenOpened(g, rows); },
                                             [] { return std::optional(TeamStaffViewer{"viewer", false, false, {}}); });
  }
  // The card receives a plain pointer to staff; the caller keeps ownership. The default window
  // gives the wide layout, and a width of 400 gives the compact one with its flip control.
  PelotonTeamCard* openCard(TeamStaffLookup& staff, QSize window = {1000, 400}) {
    openWindow(window);
    auto* card = new PelotonTeamCard(team(), [this] { ++taps; }, &staff);
    card->setFixedSize(340, 200);
    place(card);
    return card;
  }
  // Delivers the enter or leave event straight to the card, so a test does not have to move a real
  // pointer.
  void hover(PelotonTeamCard* card, bool on) {
    if (on) {
      QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), card->mapToGlobal(QPointF(10, 10)));
      QApplication::sendEvent(card, &enter);
    } else {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(card, &leave);
    }
    settle();
  }
  Notifier gate;
  int taps = 0;
};

TEST_F(PelotonTeamCardTest, TheFrontShowsTheTeamWithItsRatingStars) {
  auto staff = lookup(QJsonArray{}, false);
  PelotonTeamCard* card = openCard(*staff);
  ASSERT_NE(card->front(), nullptr);
  EXPECT_TRUE(card->front()->isVisible());
  EXPECT_EQ(pelotonCardEntry(team()).stars, 4);
  // The back is not made (nor its staff asked for) until the card turns.
  EXPECT_EQ(card->back(), nullptr);
  EXPECT_FALSE(staff->isPending(team().id));
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 150));
  EXPECT_EQ(taps, 1);
}

TEST_F(PelotonTeamCardTest, RestingTurnsToTheBackOverTheFlipAndLeavingTurnsBack) {
  // Held: nothing fires the gate before TearDown, so the loading text is still there once the card
  // has turned.
  auto staff = lookup(QJsonArray{}, true);
  PelotonTeamCard* card = openCard(*staff);
  hover(card, true);
  ASSERT_TRUE(card->hovered());
  // At 200 ms the flip must be part way; 300 ms later, at 500 in all, it must have reached exactly
  // 1.0.
  clock.advance(std::chrono::milliseconds(200));
  settle();
  EXPECT_GT(card->flipValue(), 0.0);
  EXPECT_LT(card->flipValue(), 1.0);
  clock.advance(std::chrono::milliseconds(300));
  settle();
  EXPECT_DOUBLE_EQ(card->flipValue(), 1.0);
  ASSERT_NE(card->back(), nullptr);
  EXPECT_TRUE(card->back()->isVisible());
  EXPECT_FALSE(card->front()->isVisible());
  // While the staff answer loads both rows read "Loading…".
  EXPECT_EQ(textsOf("staff-name"), QStringList({"Loading…", "Loading…"}));
  EXPECT_EQ(textOf("team-card-division"), qorDivisionName(2).toUpper());

  hover(card, false);
  clock.advance(std::chrono::milliseconds(500));
  settle();
  EXPECT_DOUBLE_EQ(card->flipValue(), 0.0);
  EXPECT_TRUE(card->front()->isVisible());
}

TEST_F(PelotonTeamCardTest, WithReducedMotionTheCardJumpsBetweenItsSides) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto staff = lookup(QJsonArray{}, false);
  PelotonTeamCard* card = openCard(*staff);
  // No clock step follows the hover: flip and scale must already be at their end values.
  hover(card, true);
  EXPECT_DOUBLE_EQ(card->flipValue(), 1.0);
  EXPECT_DOUBLE_EQ(card->hoverScale(), 1.01);
  hover(card, false);
  EXPECT_DOUBLE_EQ(card->flipValue(), 0.0);
  EXPECT_DOUBLE_EQ(card->hoverScale(), 1.0);
}

TEST_F(PelotonTeamCardTest, TheBackShowsEachStaffAnswer) {
  struct Case {
    const char* what;
    QJsonValue rows;
    QStringList names;
    bool membersOnly;
  };
  // One empty and one filled e-mail cover both forms of the mail line in a single answer.
  const QJsonArray both{QJsonObject{{"role", "manager"}, {"display_name", "Ana Ruiz"}, {"rider_id", "r-1"}, {"email", ""}},
                        QJsonObject{{"role", "directeur_sportif"}, {"display_name", "Bo Lind"}, {"rider_id", "r-2"},
                                    {"email", "bo@team.test"}}};
  const Case cases[] = {
      {"both staff", both, {"Ana Ruiz", "Bo Lind"}, false},
      {"nobody assigned", QJsonArray{}, {"Not assigned", "Not assigned"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    auto staff = lookup(c.rows, false);
    PelotonTeamCard* card = openCard(*staff);
    card->toggleFlipped();
    settle();
    EXPECT_TRUE(card->showsBack());
    EXPECT_EQ(textsOf("staff-name"), c.names);
    if (c.names.first() == "Ana Ruiz") {
      EXPECT_NE(shown("staff-dm-r-1"), nullptr);
      EXPECT_EQ(textsOf("staff-mail"), QStringList({"Send a message", "bo@team.test"}));
      grabAsShown(QStringLiteral("peloton_team_card_back"));
    }
    // The card was given a plain pointer to this round's lookup, so the window is closed before
    // the lookup goes out of scope.
    closeWindow();
  }
}

TEST_F(PelotonTeamCardTest, OnCompactWidthsTheFlipControlPinsTheBack) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto staff = lookup(QJsonArray{}, false);
  PelotonTeamCard* card = openCard(*staff, {400, 400});
  auto* flip = shown<QToolButton>(QStringLiteral("team-card-flip-") + team().id);
  ASSERT_NE(flip, nullptr);
  EXPECT_EQ(flip->toolTip(), plainToolTipMarkup("Show the contacts"));
  flip->click();
  settle();
  EXPECT_TRUE(card->flipped());
  EXPECT_TRUE(card->showsBack());
  EXPECT_EQ(taps, 0);  // the control is not a tap on the card
  // Pinned: leaving keeps the back.
  hover(card, true);
  hover(card, false);
  EXPECT_TRUE(card->showsBack());
  EXPECT_EQ(flip->toolTip(), plainToolTipMarkup("Show the team"));
  // The second click removes the pin. The pointer has already left, so nothing else keeps the back
  // up.
  flip->click();
  settle();
  EXPECT_FALSE(card->showsBack());
}

TEST_F(PelotonTeamCardTest, AMessageThatCannotBeOpenedSaysSoAndStaysPut) {
  openWindow({600, 300});
  // Signed out: no conversation can be opened.
  auto* row = place(new StaffContactRow("Manager", "Ana Ruiz", "", QStringLiteral("r-2"), std::nullopt));
  // No handler was set with setOpenDm, so the click takes the row's own route, which has no viewer
  // to write as and ends in a snack message.
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, 10));
  settle();
  EXPECT_EQ(snackText(), "Could not open a conversation with Ana Ruiz");
}

TEST_F(PelotonTeamCardTest, TheFabricStripShowsOnlyForATeamWithALookOnceKitCardsPaintIt) {
  auto staff = lookup(QJsonArray{}, false);
  int painted = 0;
  struct Case {
    const char* what;
    bool identity;
    bool painter;
    bool strip;
  };
  for (const Case& c : {Case{"identity and painter", true, true, true}, Case{"no identity", false, true, false},
                        Case{"no painter yet", true, false, false}}) {
    SCOPED_TRACE(c.what);
    // The painter is one setting shared by the cards, so each case sets or clears it before making
    // its card.
    if (c.painter) setTeamCardFabricPainter([&](QPainter&, const QRectF&, const TeamIdentity&) { ++painted; });
    else setTeamCardFabricPainter({});
    openWindow({1000, 400});
    PelotonTeamEntry t = team();
    if (c.identity) t.identity = TeamIdentity::fallback(t.name, QStringLiteral("HBL"));
    auto* card = place(new PelotonTeamCard(t, {}, staff.get()));
    card->setFixedSize(340, 200);
    settle();
    // (The pointer of the offscreen window may rest on the card and turn it,
    // so the strip is looked at as made, not as shown.)
    QWidget* strip = card->fabric();
    if (strip) {
      EXPECT_EQ(strip->objectName(), QStringLiteral("team-card-fabric-") + t.id);
    }
    EXPECT_EQ(strip != nullptr, c.strip);
    if (strip) {
      EXPECT_EQ(strip->geometry().top(), card->front()->geometry().top());
      EXPECT_EQ(strip->height(), 12);
      // repaint() paints before it returns, unlike update(), so the counter can be checked right
      // after it.
      strip->repaint();
      EXPECT_GT(painted, 0);
    }
    closeWindow();
  }
  // The installed lambda refers to the local counter, so no painter may stay behind when this test
  // ends.
  setTeamCardFabricPainter({});
}

TEST_F(PelotonTeamCardTest, ANewEntryForTheSameTeamKeepsTheBack) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto staff = lookup(QJsonArray{}, false);
  PelotonTeamCard* card = openCard(*staff);
  card->toggleFlipped();
  PelotonTeamEntry renamed = team();
  renamed.name = "Harbour Lights CC";
  // Same id, new name: the text has to change in place without turning the card back to its front.
  card->setTeam(renamed);
  settle();
  EXPECT_TRUE(card->showsBack());
  EXPECT_EQ(textOf("team-card-back-name"), "Harbour Lights CC");
}

}  // namespace
}  // namespace qor::test
