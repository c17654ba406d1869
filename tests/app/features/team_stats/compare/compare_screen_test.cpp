// The compare squads page end to end against the demo league (Harbour Flyers,
// a club of three squads): the pair picker at each width, the route's ids and
// their fallbacks, a new load for every pair, the comparison and the idea a
// manager can propose through the move sheet.
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/team_stats/club/squad_move_sheet.h"
#include "app/features/team_stats/compare/compare_install.h"
#include "app/features/team_stats/compare/compare_pair_choice.h"
#include "app/features/team_stats/compare/compare_screen.h"
#include "app/features/team_stats/views/ta_radar.h"
#include "lib/routing/route_state.h"
#include "tests/app/features/team_stats/team_stats_screen_fixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

const QString kHarbourSquadW = QStringLiteral("78000000-0000-4000-8000-000000000003");
const QString kFelix = QStringLiteral("50000000-0000-4000-8000-000000000005");   // squad B
const QString kSquadARider = QStringLiteral("60000000-0000-4000-8000-000000000002");  // squad A's captain

// Has the form of the body's pairKey() and of the loader's "pair" property, so requests and page
// can be compared as text. The order counts: A-B and B-A are different keys.
QString pairOf(const QString& a, const QString& b) {
  return a + u'-' + b;
}

// Where a view stands in the window.
QRect placeOf(QWidget* w) {
  // Window coordinates let views with different parents be compared. w must not be null.
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Opens the page by its route against the fake backend. A load shows up as a request to
// fn_compare_squads, so the tests check both what the page displays and which pairs it asked for.
class CompareScreenTest : public TeamStatsScreenTest {
 protected:
  void SetUp() override {
    TeamStatsScreenTest::SetUp();
    // The page has to be registered before open() asks for its route.
    installCompareSquads(FeatureRegistry::instance());
  }
  // Builds "/club/compare<query>" as the router does and waits for the first comparison.
  CompareSquadsScreen* open(QSize size = {1280, 1000}, const QString& query = {}) {
    auto* screen = openPage<CompareSquadsScreen>(QStringLiteral("/club/compare") + query,
                                                 QStringLiteral("CompareSquadsScreen"), size);
    if (screen) waitLoaded();
    return screen;
  }
  // Ends on any of the four outcomes: a comparison, nothing to compare, an error, or a club with
  // too few squads. It does not look at which pair is shown, so a test that changes the pair has
  // to check for the new one itself.
  void waitLoaded() {
    EXPECT_TRUE(waitFor([this] { return shown("compare-view") || shown("compare-nothing") || shown("load-error-view") ||
                                        shown("compare-needs-two"); }));
    settle();
  }
  CompareSquadsBody* body() const { return shown<CompareSquadsBody>(QStringLiteral("compare-body")); }
  // The squad ids of every comparison asked for so far, as "<a>-<b>".
  QStringList comparesAsked() const {
    // Goes through the requests since the last clearRequests(), in the order they were made. Tests
    // clear them just before the step whose loads they want to count.
    QStringList out;
    for (const FakeRequest& r : backend.requests())
      if (r.path == u"/rest/v1/rpc/fn_compare_squads") {
        const QJsonObject args = r.json().toObject();
        out << pairOf(args.value(u"p_a").toString(), args.value(u"p_b").toString());
      }
    return out;
  }
  QStringList comboItems(const char* key) const {
    QStringList out;
    if (auto* box = shown<QComboBox>(QString::fromLatin1(key)))
      for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
  // A failed ASSERT in here leaves this helper but not the calling test, which then fails on its
  // own checks as well.
  void pick(const char* key, const QString& name) {
    auto* box = shown<QComboBox>(QString::fromLatin1(key));
    ASSERT_NE(box, nullptr) << key;
    const int index = box->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    box->setCurrentIndex(index);
    // Setting the index from code does not make Qt emit activated, which is kept for a choice by
    // the user, so it is emitted by hand.
    Q_EMIT box->activated(index);
    settle();
  }
  // A comparison answer of A and B with the given riders, in place of the demo's.
  void answerCompareWith(QJsonArray ridersA, QJsonArray ridersB, bool canManage) {
    // A rode more often when picked; both answered every ask.
    auto side = [](const QString& id, const char* name, const char* shortName, QJsonArray riders, int rode) {
      // The size follows the riders given, and both squads answered 100, so attendance differs in
      // the share that rode. There is no radar data in the answer, which the swap test relies on
      // to see the empty radar text.
      return QJsonObject{{QStringLiteral("id"), id},
                         {QStringLiteral("name"), QString::fromLatin1(name)},
                         {QStringLiteral("short"), QString::fromLatin1(shortName)},
                         {QStringLiteral("size"), riders.size()},
                         {QStringLiteral("riders"), riders},
                         {QStringLiteral("attendance"), QJsonObject{{QStringLiteral("rode_when_picked"), rode},
                                                                    {QStringLiteral("answered"), 100}}}};
    };
    backend.setRpcResult(QStringLiteral("fn_compare_squads"),
                         QJsonObject{{QStringLiteral("a"), side(kHarbourSquadA, "Harbour Flyers A", "A", ridersA, 80)},
                                     {QStringLiteral("b"), side(kHarbourSquadB, "Harbour Flyers B", "B", ridersB, 60)},
                                     {QStringLiteral("can_manage"), canManage}});
  }
  static QJsonObject rider(const QString& id, const QString& name, const char* specialty) {
    return QJsonObject{{QStringLiteral("rider_id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("specialty"), QString::fromLatin1(specialty)}};
  }
  // Numbers the riders from 1: prefix "A" with three specialties gives the ids A-1 to A-3 and the
  // names "A 1" to "A 3".
  static QJsonArray riders(const char* prefix, QList<const char*> specialties) {
    QJsonArray out;
    int count = 0;
    for (const char* s : specialties) {
      const QString n = QString::number(++count);
      out.append(rider(QString::fromLatin1(prefix) + u'-' + n, QString::fromLatin1(prefix) + u' ' + n, s));
    }
    return out;
  }
};

TEST_F(CompareScreenTest, TheManagerComparesTheFirstTwoSquadsAtEveryWidthInBothPalettes) {
  signInAs(kDemoManager);
  // The widths lie on both sides of the layout change checked below: at 600 and 900 the side
  // column is under the card, at 1280 and 1400 beside it. The page is opened anew for each width
  // and palette.
  for (int width : {600, 900, 1280, 1400}) {
    for (bool light : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << (light ? " light" : " dark"));
      usePalette(light);
      open({width, 1100});
      EXPECT_EQ(textOf("team-stats-title"), QStringLiteral("Compare squads"));
      EXPECT_EQ(textOf("team-stats-subtitle"), QStringLiteral("Side by side. Pick any two squads of the club."));
      ASSERT_NE(body(), nullptr);
      EXPECT_EQ(body()->pairKey(), pairOf(kHarbourSquadA, kHarbourSquadB));

      auto* pairs = shown<ComparePairChoice>("compare-pairs");
      ASSERT_NE(pairs, nullptr) << "three squads on a wider window: one segment a pair";
      // Three squads make the pairs A-B, A-W and B-W in that order, so segment 0 is the default
      // pair and segment 2 is B vs W.
      EXPECT_EQ(pairs->count(), 3);
      EXPECT_EQ(pairs->selected(), 0);
      EXPECT_EQ(pairs->segment(2)->text(), QStringLiteral("B vs W"));
      EXPECT_EQ(shown("compare-dropdowns"), nullptr);

      EXPECT_EQ(textsOf(QStringLiteral("compare-head-name")),
                (QStringList{QStringLiteral("Harbour Flyers A"), QStringLiteral("Harbour Flyers B")}));
      // The values of both squads come in the order of these labels, so index 1 is the place, 2
      // the share that rode when picked and 4 the roles covered. The other tests use the same
      // positions.
      EXPECT_EQ(textsOf(QStringLiteral("compare-label")),
                (QStringList{QStringLiteral("Riders"), QStringLiteral("Place"), QStringLiteral("Rode when picked"),
                             QStringLiteral("Answered the ask"), QStringLiteral("Roles covered"),
                             QStringLiteral("Average age"), QStringLiteral("20 min (median)")}));
      const QStringList a = textsOf(QStringLiteral("compare-value-a"));
      const QStringList b = textsOf(QStringLiteral("compare-value-b"));
      // Checked with ASSERT because the lines below index into both lists.
      ASSERT_EQ(a.size(), 7);
      ASSERT_EQ(b.size(), 7);
      EXPECT_EQ(a[1], QStringLiteral("3rd of 8 \u00b7 Yellow B2")) << "the captain's place after race 2";
      EXPECT_EQ(b[1], QStringLiteral("\u2014")) << "no race yet";
      auto* radar = shown<TaRadar>("compare-radar");
      ASSERT_NE(radar, nullptr);
      EXPECT_EQ(radar->series().size(), 2);
      EXPECT_EQ(radar->sizeHint(), QSize(240, 240));

      // The demo squads give no idea, so even a manager has no button to propose with.
      EXPECT_EQ(textOf("compare-idea-title"), QStringLiteral("No move helps both right now"));
      EXPECT_EQ(shown("compare-propose"), nullptr);
      auto* roles = shown<QorCollapsibleSection>("compare-roles");
      ASSERT_NE(roles, nullptr);
      // The roles start folded, and the subtitle carries their summary, so the gaps can be read
      // without opening the section.
      EXPECT_FALSE(roles->isOpen());
      EXPECT_TRUE(roles->options().subtitle.startsWith(QStringLiteral("A: "))) << roles->options().subtitle.toStdString();

      const QRect card = placeOf(shown("compare-card"));
      const QRect side = placeOf(shown("compare-side"));
      if (width >= 1280) {
        // QRect's right() and bottom() are the last pixel inside the rectangle, so these
        // comparisons also hold for views that touch without a gap; they fail as soon as the views
        // overlap.
        EXPECT_GT(side.left(), card.right()) << "side by side in an expanded window";
        EXPECT_EQ(side.top(), card.top());
      } else {
        EXPECT_GT(side.top(), card.bottom()) << "the side column follows below";
      }
      const QRect headA = placeOf(shown("compare-head-a"));
      const QRect headB = placeOf(shown("compare-head-b"));
      EXPECT_GT(placeOf(radar).left(), headA.right()) << "head, radar, head in one row";
      EXPECT_GT(headB.left(), placeOf(radar).right());
      // Width and palette are part of the name, so the eight pictures do not overwrite one
      // another.
      grabAsShownToPng(window.get(), QStringLiteral("compare_manager_%1_%2").arg(width).arg(light ? "light" : "dark"),
                       [this] { settle(); });
    }
  }
}

TEST_F(CompareScreenTest, TheRouteIdsChooseThePairAndFallBackToTwoDifferentSquads) {
  // Signed in as a rider: comparing squads does not take a manager, in contrast to proposing a
  // move.
  signInAs(kDemoRider);
  const QString A = kHarbourSquadA, B = kHarbourSquadB, W = kHarbourSquadW;
  struct Case {
    QString query;
    QString pair;
    int segment;
  };
  // The pairs follow the same fallbacks as comparePair. The segment is found for a pair in list
  // order: A-W is segment 1, while the reversed W-A matches none and shows segment 0.
  const Case cases[] = {
      {QString(), pairOf(A, B), 0},
      {QStringLiteral("?a=") + B, pairOf(B, A), 0},  // not in list order: the first segment
      {QStringLiteral("?a=") + B + QStringLiteral("&b=") + W, pairOf(B, W), 2},
      {QStringLiteral("?a=") + A + QStringLiteral("&b=") + A, pairOf(A, B), 0},  // a squad with itself is no pair
      {QStringLiteral("?a=") + W + QStringLiteral("&b=") + W, pairOf(W, A), 0},
      {QStringLiteral("?b=") + A, pairOf(A, B), 0},
      {QStringLiteral("?a=nope&b=") + W, pairOf(A, W), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.toStdString());
    // Cleared before the page opens, so the list compared below holds every load of this case. A
    // default pair loaded first and then replaced would show up as a second entry.
    backend.clearRequests();
    open({1280, 1000}, c.query);
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(body()->pairKey(), c.pair);
    EXPECT_EQ(comparesAsked(), QStringList{c.pair}) << "one load, of that pair";
    ASSERT_NE(shown<ComparePairChoice>("compare-pairs"), nullptr);
    EXPECT_EQ(shown<ComparePairChoice>("compare-pairs")->selected(), c.segment);
  }
}

TEST_F(CompareScreenTest, ASegmentLoadsItsPairAndTheSelectedOneDoesNothing) {
  signInAs(kDemoManager);
  open();
  // Opening the page has already loaded A-B; clearing leaves the click's own load to be counted.
  backend.clearRequests();
  click(QStringLiteral("compare-pairs-2"));
  waitLoaded();
  // The old comparison can satisfy waitLoaded(), so this waits for W's name in the second head.
  // value(1) gives an empty string while the list is too short, so the wait simply goes on.
  ASSERT_TRUE(waitFor([this] { return textsOf(QStringLiteral("compare-head-name")).value(1) == u"Harbour Flyers W"; }));
  EXPECT_EQ(body()->pairKey(), pairOf(kHarbourSquadB, kHarbourSquadW));
  EXPECT_EQ(comparesAsked(), QStringList{pairOf(kHarbourSquadB, kHarbourSquadW)});
  EXPECT_EQ(shown<ComparePairChoice>("compare-pairs")->selected(), 2);
  // The loader carries the pair it loads as a property, which has to change together with the body
  // and the selected segment.
  EXPECT_EQ(shown("compare-loader")->property("pair").toString(), pairOf(kHarbourSquadB, kHarbourSquadW));
  // The new squad: no riders, no place, not on the radar.
  EXPECT_EQ(textsOf(QStringLiteral("compare-value-b")).value(0), QStringLiteral("0 / 10"));
  EXPECT_EQ(textsOf(QStringLiteral("compare-value-b")).value(4), QStringLiteral("0 of 6 \u00b7 no climber"));
  // W has no riders and so no shape to draw, which leaves B's series alone on the radar.
  EXPECT_EQ(shown<TaRadar>("compare-radar")->series().size(), 1);
  EXPECT_EQ(textsOf(QStringLiteral("compare-head-badge")).size(), 0) << "badges paint their own text";
  grabAsShownToPng(window.get(), QStringLiteral("compare_b_vs_w"), [this] { settle(); });

  click(QStringLiteral("compare-pairs-2"));
  settle();
  // The requests were not cleared after the first click, so the 1 is that click's load and the
  // second click added none.
  EXPECT_EQ(comparesAsked().size(), 1) << "the selected pair again loads nothing";
}

// Two separate reasons lead to drop-downs: a window of 480 with three squads, and later a fourth
// squad at 1280, where three squads would get segments.
TEST_F(CompareScreenTest, ACompactWindowOrFourSquadsPickWithTwoDropDowns) {
  signInAs(kDemoManager);
  open({480, 1000});
  EXPECT_EQ(shown("compare-pairs"), nullptr);
  ASSERT_NE(shown("compare-dropdowns"), nullptr);
  // With A and B chosen, the first box leaves out B and the second leaves out A, so the boxes
  // cannot be set to the same squad.
  EXPECT_EQ(comboItems("compare-first"), (QStringList{QStringLiteral("Harbour Flyers A"), QStringLiteral("Harbour Flyers W")}))
      << "every squad but the other field's";
  EXPECT_EQ(comboItems("compare-second"), (QStringList{QStringLiteral("Harbour Flyers B"), QStringLiteral("Harbour Flyers W")}));
  const QRect headA = placeOf(shown("compare-head-a"));
  EXPECT_EQ(placeOf(shown("compare-head-b")).top(), headA.top()) << "the heads side by side";
  EXPECT_GT(placeOf(shown("compare-radar")).top(), headA.bottom()) << "the radar below them";
  grabAsShownToPng(window.get(), QStringLiteral("compare_compact"), [this] { settle(); });

  // Cleared so that the one request expected below is the load of A-W caused by the pick.
  backend.clearRequests();
  pick("compare-second", QStringLiteral("Harbour Flyers W"));
  waitLoaded();
  EXPECT_EQ(body()->pairKey(), pairOf(kHarbourSquadA, kHarbourSquadW));
  EXPECT_EQ(comparesAsked(), QStringList{pairOf(kHarbourSquadA, kHarbourSquadW)});
  // The lists follow the new pair: with W in the second box, the first one offers B again and
  // drops W.
  EXPECT_EQ(comboItems("compare-first"), (QStringList{QStringLiteral("Harbour Flyers A"), QStringLiteral("Harbour Flyers B")}));
  pick("compare-first", QStringLiteral("Harbour Flyers B"));
  waitLoaded();
  EXPECT_EQ(body()->pairKey(), pairOf(kHarbourSquadB, kHarbourSquadW));

  // A fourth squad: drop-downs on a wide window too.
  QJsonArray squads = backend.table(QStringLiteral("team_squads"));
  // A copy of an existing row, so the new squad has every column the others have and differs in
  // id, name and short name.
  QJsonObject fourth = squads.last().toObject();
  fourth.insert(QStringLiteral("id"), QStringLiteral("78000000-0000-4000-8000-000000000009"));
  fourth.insert(QStringLiteral("name"), QStringLiteral("Harbour Flyers C"));
  fourth.insert(QStringLiteral("short"), QStringLiteral("C"));
  squads.append(fourth);
  backend.setTable(QStringLiteral("team_squads"), squads);
  open({1280, 1000});
  EXPECT_EQ(shown("compare-pairs"), nullptr);
  EXPECT_NE(shown("compare-dropdowns"), nullptr);
  // Four squads less the one chosen in the first box.
  EXPECT_EQ(comboItems("compare-second").size(), 3);
}

TEST_F(CompareScreenTest, AClubOfOneSquadIsToldCompareNeedsTwoAndNothingLoads) {
  signInAs(kDemoManager);
  // Keeps squad A's row alone, taken from the demo table, so the club is otherwise unchanged.
  QJsonArray one;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_squads")))
    if (v.toObject().value(u"id").toString() == kHarbourSquadA) one.append(v);
  backend.setTable(QStringLiteral("team_squads"), one);
  open();
  ASSERT_NE(shown("compare-needs-two"), nullptr);
  EXPECT_EQ(textOf("compare-needs-two-text"),
            QStringLiteral("Compare needs two squads. Make a second one on the Club page."));
  EXPECT_EQ(shown("compare-pairs"), nullptr);
  // Without a pair there is no loader, and so no request either, rather than a load that fails.
  EXPECT_EQ(shown("compare-loader"), nullptr);
  EXPECT_TRUE(comparesAsked().isEmpty());
}

TEST_F(CompareScreenTest, ProposeOpensTheMoveSheetForTheIdeaAndASentProposalReloads) {
  signInAs(kDemoManager);
  // B has two sprinters where A has none: Felix moves to A.
  QJsonArray a = riders("A", {"climber", "time_trialist", "classics"});
  // Felix is listed first of the two sprinters and is the one the idea names. B has no climber,
  // but A has just one and cannot give him, so this stays a move and does not become a swap.
  QJsonArray b{rider(kFelix, "Felix Eriksen", "sprinter"), rider(QStringLiteral("b-2"), "B Two", "sprinter")};
  // Set before open(), because the page loads its comparison as soon as it is built.
  answerCompareWith(a, b, true);
  open();
  EXPECT_EQ(textOf("compare-idea-title"), QStringLiteral("A move that helps"));
  EXPECT_EQ(textOf("compare-idea-text"),
            QStringLiteral("A has no sprinter; B has more than one. Move Felix Eriksen to A."));
  EXPECT_EQ(textOf("compare-propose-note"), QStringLiteral("The rider must accept \u00b7 contracts stay with the club"));
  auto* propose = shown<QPushButton>("compare-propose");
  ASSERT_NE(propose, nullptr);
  EXPECT_EQ(propose->text(), QStringLiteral("Propose"));
  grabAsShownToPng(window.get(), QStringLiteral("compare_idea_move"), [this] { settle(); });
  click(QStringLiteral("compare-propose"));
  settle();
  auto* sheet = shown<SquadMoveSheet>("squad-move-sheet");
  ASSERT_NE(sheet, nullptr);
  // The sheet opens filled in from the idea: rider, target and kind are what compareProposal makes
  // of it, so it can be sent without another choice.
  EXPECT_EQ(sheet->rider(), kFelix);
  ASSERT_TRUE(sheet->target().has_value());
  EXPECT_EQ(sheet->target()->id, kHarbourSquadA);
  EXPECT_EQ(sheet->kind(), MoveKind::move);

  // Drops the load made by opening the page, so the checks below count reloads alone.
  backend.clearRequests();
  sheet->send();
  ASSERT_TRUE(waitFor([sheet] { return sheet->isDone(); }));
  EXPECT_TRUE(comparesAsked().isEmpty()) << "nothing reloads while the sheet is open";
  // The reload depends on the sheet's answer, which comes when it closes, and not on the sending
  // itself. Until then the comparison behind it stays as it was.
  QorModal::topmost(window.get())->close();
  ASSERT_TRUE(waitFor([this] { return comparesAsked().size() == 1; })) << "a sent proposal reloads the comparison";
}

TEST_F(CompareScreenTest, ASwapIsProposedWithBothRidersAndARiderSeesNoProposal) {
  // A has two climbers where B has none; B two sprinters where A has none.
  QJsonArray a{rider(kSquadARider, "A Captain", "climber"), rider(QStringLiteral("a-2"), "A Two", "climber")};
  // Both squads have two first choices for the other's gap, so both can give one, and again the
  // first in each list is named.
  QJsonArray b{rider(kFelix, "Felix Eriksen", "sprinter"), rider(QStringLiteral("b-2"), "B Two", "sprinter")};
  answerCompareWith(a, b, true);
  signInAs(kDemoManager);
  open();
  EXPECT_EQ(textOf("compare-idea-title"), QStringLiteral("A swap that helps both"));
  EXPECT_EQ(textOf("compare-propose-note"), QStringLiteral("Both riders must accept \u00b7 contracts stay with the club"));
  EXPECT_EQ(shown<QPushButton>("compare-propose")->text(), QStringLiteral("Propose swap"));
  EXPECT_EQ(shown("compare-radar"), nullptr);
  // Only a strictly higher known share is shown as the better one.
  QList<bool> betterA, betterB;
  // The one true is at index 2, rode when picked, with 80 against 60. Index 3 is 100 against 100
  // and the riders are 2 against 2, so neither side is marked there.
  for (QWidget* w : allShown(QStringLiteral("compare-value-a"))) betterA << w->property("better").toBool();
  for (QWidget* w : allShown(QStringLiteral("compare-value-b"))) betterB << w->property("better").toBool();
  EXPECT_EQ(betterA, (QList<bool>{false, false, true, false, false, false, false}));
  // Round brackets make seven times false; braces would be read as the elements themselves.
  EXPECT_EQ(betterB, (QList<bool>(7, false)));
  EXPECT_EQ(textsOf(QStringLiteral("compare-value-a")).value(3), QStringLiteral("100%"));
  EXPECT_EQ(textOf("compare-radar-empty"), QStringLiteral("No rated riders yet.")) << "neither squad has a radar";
  // The text takes the radar's place in the layout; a width above 100 shows that it was not
  // squeezed into a narrow column.
  EXPECT_GT(shown("compare-radar-empty")->width(), 100);
  usePalette(true);
  grabAsShownToPng(window.get(), QStringLiteral("compare_idea_swap_light"), [this] { settle(); });
  click(QStringLiteral("compare-propose"));
  settle();
  auto* sheet = shown<SquadMoveSheet>("squad-move-sheet");
  ASSERT_NE(sheet, nullptr);
  // The proposal is made from A's side: A's captain is the rider, B the target and Felix the
  // partner he changes places with.
  EXPECT_EQ(sheet->rider(), kSquadARider);
  ASSERT_TRUE(sheet->target().has_value());
  EXPECT_EQ(sheet->target()->id, kHarbourSquadB);
  EXPECT_EQ(sheet->kind(), MoveKind::swap);
  EXPECT_EQ(sheet->swapPartner(), kFelix);
  backend.clearRequests();
  // Closed without sending, the counterpart of the test before: there a sent proposal brought one
  // reload, here none may follow.
  QorModal::topmost(window.get())->close();
  settle();
  EXPECT_TRUE(comparesAsked().isEmpty()) << "a sheet closed without sending changes nothing";

  // The same riders, but the answer now says the viewer may not manage. The idea still appears and
  // just the button is gone.
  answerCompareWith(a, b, false);
  signInAs(kDemoRider);
  open();
  EXPECT_EQ(textOf("compare-idea-title"), QStringLiteral("A swap that helps both"));
  EXPECT_EQ(shown("compare-propose"), nullptr) << "only a manager proposes";
}

TEST_F(CompareScreenTest, AFailedLoadShowsTheErrorAndRetryLoadsAgain) {
  signInAs(kDemoManager);
  // The last argument limits the failure to one request, so Retry below gets the demo's own
  // answer.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_compare_squads"), 500, kServerDown, 1);
  open();
  EXPECT_EQ(shown("compare-view"), nullptr) << "no data is made up";
  EXPECT_TRUE(textOf("load-error-text").contains(QStringLiteral("the two squads"))) << textOf("load-error-text").toStdString();
  // Loads again on the same page without opening it anew, which is why the picker can be expected
  // to have stayed.
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([this] { return shown("compare-view") != nullptr; }));
  EXPECT_NE(shown<ComparePairChoice>("compare-pairs"), nullptr) << "the picker stays";

  // An answer that lacks one of the squads compares nothing.
  backend.setRpcResult(QStringLiteral("fn_compare_squads"),
                       QJsonObject{{QStringLiteral("a"), QJsonObject{{QStringLiteral("id"), kHarbourSquadA}}}});
  // The answer now has a squad "a" with nothing but its id and no "b" at all. The request itself
  // succeeded, so the page shows its empty text and not the load error.
  open();
  EXPECT_EQ(textOf("compare-nothing"), QStringLiteral("Nothing to compare yet."));
  EXPECT_EQ(shown("compare-view"), nullptr);
}

}  // namespace
}  // namespace qor::test
