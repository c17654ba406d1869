/*
 * Drives GlobalSearchPanel, alone and inside its sheet, with typed text, key presses, mouse clicks
 * and a clock that the tests advance. The searches are scripted: each question is recorded and
 * gets a future that the test completes or fails later, so pending, late and failed answers can be
 * put in any order. The usual path is to set the text, advance 250 ms, answer, settle and then
 * look at the visible widgets. Both fixtures finish the open asks before they close the window.
 */
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/search/global_search_sheet.h"
#include "lib/base/async.h"
#include "lib/backend/backend_errors.h"
#include "lib/net/net_errors.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

SearchHit hit(SearchKind kind, const QString& title, const QString& route,
              std::optional<QString> subtitle = std::nullopt) {
  return SearchHit{kind, title, std::move(subtitle), route};
}

// Searches that answer when the test says, each asked one recorded.
struct ScriptedSearches {
  // Kind and query together are how a test finds an ask again. The same pair can occur more than
  // once, when one text is searched twice.
  struct Ask {
    QString kind;
    QString query;
    Completer<QList<SearchHit>> answer;
  };
  QList<Ask> asks;

  // The three functions capture this, so the object must outlive every source it hands out and
  // must not be moved meanwhile.
  AppGlobalSearchSource source() {
    AppGlobalSearchSource s;
    s.riders = [this](QString q) { return ask(QStringLiteral("rider"), q); };
    s.teams = [this](QString q) { return ask(QStringLiteral("team"), q); };
    s.races = [this](QString q) { return ask(QStringLiteral("race"), q); };
    return s;
  }
  // This is a plain function, not a coroutine, so the ask is recorded during the call itself,
  // before anyone awaits the returned task.
  QCoro::Task<QList<SearchHit>> ask(const QString& kind, const QString& query) {
    asks.append({kind, query, {}});
    return asks.back().answer.future();
  }
  QStringList asked() const {
    QStringList out;
    for (const Ask& a : asks) out << a.kind + u':' + a.query;
    return out;
  }
  // Completed asks are skipped, so when one text was asked twice, the first answer goes to the
  // older ask and the next to the newer. The pointer leads into the list and holds only until
  // another ask is appended.
  Completer<QList<SearchHit>>* find(const QString& kind, const QString& query) {
    for (Ask& a : asks)
      if (a.kind == kind && a.query == query && !a.answer.isCompleted()) return &a.answer;
    return nullptr;
  }
  // Answers the oldest open ask of each kind for this query. A kind without one is passed over
  // silently, so an answer for a text that was never asked shows up only in the expectations that
  // follow.
  void answer(const QString& query, QList<SearchHit> riders, QList<SearchHit> teams, QList<SearchHit> races) {
    for (auto& [kind, hits] : {std::pair{QStringLiteral("rider"), riders}, std::pair{QStringLiteral("team"), teams},
                               std::pair{QStringLiteral("race"), races}})
      if (auto* c = find(kind, query)) c->complete(hits);
  }
  void fail(const QString& kind, const QString& query, std::exception_ptr error) {
    if (auto* c = find(kind, query)) c->fail(std::move(error));
  }
  // Gives an empty answer to whatever is still open, so that no run stays suspended on an ask when
  // a fixture ends.
  void finishAll() {
    for (Ask& a : asks)
      if (!a.answer.isCompleted()) a.answer.complete({});
  }
};

class GlobalSearchPanelTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // Set before the panel is built, so that it is built with the setting already in force.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    openWindow(QSize(900, 700));
    panel = place(new GlobalSearchPanel(searches.source(), [this](const QString& route) { picked << route; }));
  }
  void TearDown() override {
    // The runs end while the panel and window still exist; closing first would leave them to
    // resume after their widgets are gone.
    searches.finishAll();
    settle();
    closeWindow();
    // The override lives outside the fixture, so it would carry over into later tests if it were
    // not taken back here.
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // setText replaces the whole text in one change, so one call counts as one keystroke for the
  // pause.
  void typeText(const QString& text) {
    panel->field()->setText(text);
    settle();
  }
  void after(std::chrono::milliseconds d) {
    clock.advance(d);
    settle();
  }
  void enter() {
    QTest::keyClick(panel->field(), Qt::Key_Return);
    settle();
  }
  QString emptyHint() const { return textOf(QStringLiteral("global-search-empty")); }
  bool spinning() const { return shown(QStringLiteral("global-search-loading")) != nullptr; }
  // A row's object name is the prefix followed by its route, so the names tell which hits show and
  // where they lead. The "/" at the end of the prefix keeps out the labels
  // "global-search-hit-title" and "global-search-hit-subtitle".
  QStringList hitRows() const {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(QStringLiteral("global-search-hit-/"))) out << w->objectName();
    return out;
  }

  ScriptedSearches searches;
  // The helpers act on whatever panel this points to; one test swaps in a fresh panel for each of
  // its cases.
  GlobalSearchPanel* panel = nullptr;
  QStringList picked;
};

TEST_F(GlobalSearchPanelTest, SearchesTwoOrMoreTrimmedLettersAfterThePause) {
  EXPECT_EQ(emptyHint(), QStringLiteral("Type at least 2 letters."));
  EXPECT_EQ(panel->field()->placeholderText(), QStringLiteral("Riders, teams, races"));
  // Whatever hosts the panel and focuses it lands in the field.
  panel->setFocus(Qt::OtherFocusReason);
  EXPECT_TRUE(panel->field()->hasFocus());

  // Trimmed, this is a single letter, so even a full second brings no ask.
  typeText(QStringLiteral(" a "));
  after(1s);
  EXPECT_TRUE(searches.asks.isEmpty());
  EXPECT_EQ(emptyHint(), QStringLiteral("Type at least 2 letters."));

  typeText(QStringLiteral("  ab  "));
  // The spinner already shows during the pause, before anything has been asked.
  EXPECT_TRUE(spinning());
  after(249ms);
  EXPECT_TRUE(searches.asks.isEmpty());
  // Each keystroke starts the pause again.
  typeText(QStringLiteral("  abc  "));
  // By now 249 + 249 = 498 ms have passed in all, but only 249 ms since the last change, so
  // nothing may be asked yet.
  after(249ms);
  EXPECT_TRUE(searches.asks.isEmpty());
  typeText(QStringLiteral("  ab  "));
  after(250ms);
  // The searches get the trimmed text although the field holds "  ab  ", and "abc", replaced
  // within its pause, was never asked.
  EXPECT_EQ(searches.asked(), (QStringList{"rider:ab", "team:ab", "race:ab"}));
  EXPECT_TRUE(spinning());

  searches.answer(QStringLiteral("ab"), {}, {}, {});
  settle();
  EXPECT_FALSE(spinning());
  EXPECT_EQ(emptyHint(), QStringLiteral("Nothing matches \"ab\"."));

  // Back under two letters: the hint again, nothing asked.
  typeText(QStringLiteral("a"));
  after(1s);
  EXPECT_EQ(searches.asks.size(), 3);
  EXPECT_EQ(emptyHint(), QStringLiteral("Type at least 2 letters."));
}

TEST_F(GlobalSearchPanelTest, EachFailureStaysInItsSectionAndTextsArePlain) {
  typeText(QStringLiteral("ri"));
  after(250ms);
  // Two kinds of failure are told apart: a lost connection reads as waiting, while an error that
  // the server answered with reads as a search that failed.
  searches.fail(QStringLiteral("rider"), QStringLiteral("ri"),
                std::make_exception_ptr(net::ClientError(QStringLiteral("Connection reset by peer"))));
  searches.fail(QStringLiteral("race"), QStringLiteral("ri"),
                std::make_exception_ptr(backend::RestError(QStringLiteral("stages are down"), QStringLiteral("XX000"), QJsonValue(), QJsonValue(), 500)));
  searches.answer(QStringLiteral("ri"), {},
                  {hit(SearchKind::team, QStringLiteral("A <b>B</b><img src=x>"), QStringLiteral("/peloton?team=t1"),
                       QStringLiteral("<i>RDG</i>"))},
                  {});
  settle();
  EXPECT_EQ(textOf(QStringLiteral("global-search-error-rider")), QStringLiteral("Waiting for connection\u2026"));
  EXPECT_TRUE(textOf(QStringLiteral("global-search-error-race")).startsWith(QStringLiteral("Could not search here. ")))
      << textOf(QStringLiteral("global-search-error-race")).toStdString();
  EXPECT_EQ(shown(QStringLiteral("global-search-error-team")), nullptr);
  EXPECT_EQ(hitRows(), QStringList{"global-search-hit-/peloton?team=t1"});
  EXPECT_EQ(textOf(QStringLiteral("global-search-hit-title")), QStringLiteral("A <b>B</b><img src=x>"));
  EXPECT_EQ(textOf(QStringLiteral("global-search-hit-subtitle")), QStringLiteral("<i>RDG</i>"));
  // A QLabel starts out as Qt::AutoText, which would render the team name above as markup, its
  // image tag included. Checking every label covers the ones that show other texts too.
  for (QLabel* label : window->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);

  // Clicking a row picks its hit.
  auto* row = shown<TapTarget>(QStringLiteral("global-search-hit-/peloton?team=t1"));
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(row, Qt::LeftButton);
  EXPECT_EQ(picked, QStringList{"/peloton?team=t1"});
}

// An answer can come too late in three ways: after the newer one, after the field has fallen under
// two letters, and while a newer text is still in its pause.
TEST_F(GlobalSearchPanelTest, OnlyTheLatestRunIsShown) {
  typeText(QStringLiteral("ri"));
  after(250ms);
  typeText(QStringLiteral("rid"));
  after(250ms);
  // The newer answer comes first, the older one late: the older is dropped.
  searches.answer(QStringLiteral("rid"), {hit(SearchKind::rider, QStringLiteral("Ridley"), QStringLiteral("/peloton?rider=new"))},
                  {}, {});
  settle();
  searches.answer(QStringLiteral("ri"), {hit(SearchKind::rider, QStringLiteral("Rita"), QStringLiteral("/peloton?rider=old"))},
                  {}, {});
  settle();
  EXPECT_EQ(hitRows(), QStringList{"global-search-hit-/peloton?rider=new"});
  EXPECT_EQ(panel->query(), QStringLiteral("rid"));

  // An answer that arrives after the field went under two letters lands nowhere.
  typeText(QStringLiteral("tom"));
  after(250ms);
  typeText(QStringLiteral("t"));
  searches.answer(QStringLiteral("tom"), {hit(SearchKind::rider, QStringLiteral("Tomas"), QStringLiteral("/peloton?rider=t"))},
                  {}, {});
  settle();
  EXPECT_TRUE(hitRows().isEmpty());
  EXPECT_EQ(emptyHint(), QStringLiteral("Type at least 2 letters."));

  // While a newer search is pending, an older answer neither shows nor stops the spinner.
  typeText(QStringLiteral("ma"));
  after(250ms);
  // "mar" is still in its pause and has no ask yet, so the change of text alone must be enough to
  // make the answer for "ma" stale.
  typeText(QStringLiteral("mar"));
  searches.answer(QStringLiteral("ma"), {hit(SearchKind::rider, QStringLiteral("Mara"), QStringLiteral("/peloton?rider=m"))},
                  {}, {});
  settle();
  EXPECT_TRUE(spinning());
  EXPECT_TRUE(hitRows().isEmpty());
}

TEST_F(GlobalSearchPanelTest, EnterPicksTheFirstHitOfTheSectionsInOrder) {
  enter();  // nothing typed: nothing to pick
  typeText(QStringLiteral("ri"));
  after(250ms);
  // The rider section is empty, so the first hit in section order is team t1; t2 and the race come
  // after it.
  searches.answer(QStringLiteral("ri"), {},
                  {hit(SearchKind::team, QStringLiteral("Ridge Runners"), QStringLiteral("/peloton?team=t1")),
                   hit(SearchKind::team, QStringLiteral("Riverside"), QStringLiteral("/peloton?team=t2"))},
                  {hit(SearchKind::race, QStringLiteral("Stage 1: Ridge"), QStringLiteral("/stage/s1"))});
  settle();
  enter();
  EXPECT_EQ(picked, QStringList{"/peloton?team=t1"});
  // No sheet closes the panel here, so the second Enter shows that the panel itself stops after
  // one pick.
  enter();  // picked once only
  EXPECT_EQ(picked.size(), 1);
}

// Enter while the pause runs, or while the answer is not in, searches the
// field's text now and picks from that answer, not from the hits on screen.
TEST_F(GlobalSearchPanelTest, EnterWhileASearchIsPendingPicksFromItsOwnAnswer) {
  struct Case {
    const char* name;
    bool pauseOver;  // the pause has ended and the search was asked
  } cases[] = {{"pause running", false}, {"answer not in", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picked.clear();
    // A panel picks only once, so each case needs its own. The old one is hidden at once, because
    // deleteLater removes it only later and the lookups of visible widgets would find its rows
    // until then.
    auto* fresh = place(new GlobalSearchPanel(searches.source(), [this](const QString& route) { picked << route; }));
    panel->hide();
    panel->deleteLater();
    panel = fresh;
    settle();
    typeText(QStringLiteral("ri"));
    after(250ms);
    // Leaves an old hit on screen; a pick taken from the visible rows would give
    // "/peloton?rider=old".
    searches.answer(QStringLiteral("ri"), {hit(SearchKind::rider, QStringLiteral("Rita"), QStringLiteral("/peloton?rider=old"))},
                    {}, {});
    settle();
    typeText(QStringLiteral("ridge"));
    if (c.pauseOver) after(250ms);
    // The asks pile up over both cases, so only the difference counts. The first case goes from 3
    // to 6; the second has 12 before Enter, as its pause already asked for "ridge", and 15 after.
    const qsizetype before = searches.asks.size();
    enter();
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(searches.asks.size(), before + 3);  // asked at once, no pause
    // The run the pause started answers for its own text, but Enter started
    // a newer one: that one's answer is picked from.
    if (c.pauseOver)
      searches.answer(QStringLiteral("ridge"),
                      {hit(SearchKind::rider, QStringLiteral("Ridgeway"), QStringLiteral("/peloton?rider=stale"))}, {}, {});
    settle();
    EXPECT_TRUE(picked.isEmpty());
    // In the second case "ridge" was asked twice. The earlier asks are completed by now, so this
    // answer reaches the ones that Enter made.
    searches.answer(QStringLiteral("ridge"), {},
                    {hit(SearchKind::team, QStringLiteral("Ridge Runners"), QStringLiteral("/peloton?team=t1"))}, {});
    settle();
    EXPECT_EQ(picked, QStringList{"/peloton?team=t1"});
    // The pause does not run the search a second time.
    const qsizetype after_ = searches.asks.size();
    // One second is well past the 250 ms pause, so a timer that Enter had left running would have
    // asked again by now.
    after(1s);
    EXPECT_EQ(searches.asks.size(), after_);
  }
}

TEST_F(GlobalSearchPanelTest, EnterWithNoHitsAnywherePicksNothing) {
  typeText(QStringLiteral("zz"));
  // Enter comes within the pause and starts the run itself; its answer then holds no first hit to
  // pick.
  enter();
  searches.answer(QStringLiteral("zz"), {}, {}, {});
  settle();
  EXPECT_TRUE(picked.isEmpty());
  EXPECT_EQ(emptyHint(), QStringLiteral("Nothing matches \"zz\"."));
}

// Tests the panel inside the sheet that GlobalSearch::show opens. SetUp opens no window, since
// each test chooses its own size.
class GlobalSearchSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    searches.finishAll();
    settle();
    closeWindow();
    // An ASSERT that fails during a light pass leaves the test at once, so the palette is put back
    // here and not at the end of the test.
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // Looked up on each call and not kept, so that a test which closes and reopens the sheet gets
  // the field now on screen.
  QLineEdit* field() const { return shown<QLineEdit>(QStringLiteral("global-search-field")); }
  ScriptedSearches searches;
};

TEST_F(GlobalSearchSheetTest, PickingAHitClosesTheSheetAndEveryOpeningStartsEmpty) {
  openWindow(QSize(900, 700));
  // The task is held and not awaited, so that the test can go on to use the sheet while it is
  // open.
  QCoro::Task<> shownSheet = GlobalSearch::show(window.get(), searches.source());
  settle();
  ASSERT_NE(AdaptiveSheet::topmostIn(window.get()), nullptr);
  ASSERT_NE(field(), nullptr);
  EXPECT_TRUE(field()->hasFocus()) << "the search starts in its field";
  field()->setText(QStringLiteral("ridge"));
  clock.advance(250ms);
  settle();
  searches.answer(QStringLiteral("ridge"), {}, {hit(SearchKind::team, QStringLiteral("Ridge Runners"), QStringLiteral("/peloton?team=t1"))},
                  {});
  settle();
  ASSERT_NE(shown(QStringLiteral("adaptive-sheet-close")), nullptr);
  // The sheet is closed with text in the field and a hit listed, so the next opening has something
  // that it must not carry over.
  QTest::mouseClick(shown(QStringLiteral("adaptive-sheet-close")), Qt::LeftButton);
  clock.advance(400ms);
  settle();
  EXPECT_EQ(AdaptiveSheet::topmostIn(window.get()), nullptr);

  QCoro::Task<> again = GlobalSearch::show(window.get(), searches.source());
  settle();
  ASSERT_NE(field(), nullptr);
  EXPECT_TRUE(field()->hasFocus());
  EXPECT_TRUE(field()->text().isEmpty());
  EXPECT_EQ(textOf(QStringLiteral("global-search-empty")), QStringLiteral("Type at least 2 letters."));
  field()->setText(QStringLiteral("ridge"));
  QTest::keyClick(field(), Qt::Key_Return);
  // Nothing settles between the key press and this answer. It works because Enter asks within the
  // key event itself; an ask made later would be missed, as answer() passes over kinds with no
  // open ask.
  searches.answer(QStringLiteral("ridge"), {}, {hit(SearchKind::team, QStringLiteral("Ridge Runners"), QStringLiteral("/peloton?team=t1"))},
                  {});
  clock.advance(400ms);
  settle();
  EXPECT_EQ(AdaptiveSheet::topmostIn(window.get()), nullptr);
  // Closing the panel stopped its pause: nothing more is asked.
  const qsizetype asked = searches.asks.size();
  // With the 400 ms above, 1.4 s have passed since the text was set, so a pause still running
  // would have ended long ago.
  clock.advance(1s);
  settle();
  EXPECT_EQ(searches.asks.size(), asked);
}

// The sheet with every state a section can show, in both palettes and
// three widths, grabbed to look at.
TEST_F(GlobalSearchSheetTest, RendersAtEachWidthInBothPalettes) {
  for (bool dark : {false, true}) {
    for (int width : {600, 900, 1400}) {
      SCOPED_TRACE(width);
      // The palette changes before the listeners are told and before the window opens, so the
      // sheet is built in the new colours.
      QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
      qorThemeChanges().notify();
      openWindow(QSize(width, 820));
      QCoro::Task<> sheet = GlobalSearch::show(window.get(), searches.source());
      settle();
      ASSERT_NE(field(), nullptr);
      EXPECT_TRUE(field()->hasFocus());
      field()->setText(QStringLiteral("ri"));
      clock.advance(250ms);
      settle();
      // One section fails while the other two have hits, with and without a subtitle, so a single
      // picture holds all these row shapes.
      searches.fail(QStringLiteral("rider"), QStringLiteral("ri"),
                    std::make_exception_ptr(net::ClientError(QStringLiteral("Connection reset by peer"))));
      searches.answer(
          QStringLiteral("ri"), {},
          {hit(SearchKind::team, QStringLiteral("Ridge Runners"), QStringLiteral("/peloton?team=t1"),
               QStringLiteral("RDG \u00b7 Division 1")),
           hit(SearchKind::team, QStringLiteral("Riverside Velo Club with a very long name that has to be cut short"),
               QStringLiteral("/peloton?team=t2"))},
          {hit(SearchKind::race, QStringLiteral("Stage 3: Ridge Climb"), QStringLiteral("/stage/s3"),
               QStringLiteral("7 Oct \u00b7 Watopia")),
           hit(SearchKind::race, QStringLiteral("Tuesday Ride"), QStringLiteral("/race/w1"),
               QStringLiteral("13 Oct \u00b7 Category B"))});
      // Palette and width make the name, as in "global-search-light-600", so the six passes do not
      // share one.
      expectLayerFits(QStringLiteral("global-search-%1-%2").arg(dark ? "dark" : "light").arg(width));
      closeWindow();
      // Every pass searches "ri". An ask left open here would be found before the next pass's own
      // and would take its answer.
      searches.finishAll();
    }
  }
}

}  // namespace
}  // namespace qor::test
