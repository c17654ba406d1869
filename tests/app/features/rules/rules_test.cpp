// The rules page: the topic summaries and the flowchart's step lines, a
// link to one rule opening and scrolling to it, unknown and missing topics
// opening at the top, the chips, the sections' icons, and the flowchart's
// steps and detail panel, clicked as a reader clicks them.
#include "app/core/account/onboarding_status_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/journey/journey_api.h"
#include "app/features/rules/models/rules_summary.h"
#include "app/features/rules/screens/rules_screen.h"
#include "app/features/rules/views/rules_body.h"
#include "app/features/rules/views/rules_flowchart.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include "app/core/widgets/kept_scroll_area.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qor {
// Checks the rules page from its text helpers up to the page in a window. The first two tests call
// the summary and step-line functions directly; the others open the page through a real router at
// a given location and click its chips, headers and steps. Time is driven by the fixture's clock,
// so a scroll can be examined before it moves and after it has ended. Registry, router, palette
// and reduced-motion setting are global, and the fixture puts them back after each test.
void installRulesFeature(FeatureRegistry& registry);

namespace test {
namespace {

// Key, title and the number are fixed, because the cases below vary nothing but the points.
JourneyTopic topicWith(QStringList points) {
  return JourneyTopic{QStringLiteral("t"), QStringLiteral("T"), 0, std::move(points)};
}

// A sentence ends at a stop followed by a space: "Version 2.5 is out! Read on." passes over the
// dot in 2.5 and ends after "out!". The same rule cuts "e.g. the" after "e.g.", which the cases
// accept. A stop at the very start does not count, and the bold marks and outer spaces are
// removed.
TEST(RulesTopicSummary, TakesTheFirstSentenceCutByCharactersAReaderSees) {
  const QString basics = QStringLiteral(
      "Qorvane Dizuro is a team racing league on Zwift, run like a pro cycling manager game: you race, your team "
      "competes, and teams are built through contracts and a transfer window.");
  const QString joining = QStringLiteral(
      "Three ways in: apply to a recruiting team, accept an offer a team owner sends you, or create your own team.");
  // Guards the boundary case: at exactly 107 characters the line stays whole, while the longer
  // basics text is cut to 107 and gets an ellipsis. If this text were edited, the case would no
  // longer test the limit.
  ASSERT_EQ(joining.size(), 107);
  // Faces straddle the 107th character: the cut keeps or drops a whole face.
  const QString faces = QString(QStringLiteral("a")).repeated(106) + QStringLiteral("👩‍🚀 and more words after it to pass the limit");
  // In the faces case the 106 letters are followed by one face made of five UTF-16 units. Counted
  // as a reader sees it, the face is character 107 and is kept; left(107) would cut through its
  // first surrogate pair. The last case has no points and gives an empty summary.
  struct Case {
    QStringList points;
    QString summary;
  } cases[] = {
      {JourneyContent::topic(QStringLiteral("zwift_id"))->points,
       QStringLiteral("Results come from ZwiftPower and are matched to you by your Zwift ID.")},
      {JourneyContent::topic(QStringLiteral("qor_basics"))->points, basics.left(107) + QStringLiteral("…")},
      {JourneyContent::topic(QStringLiteral("teams_joining"))->points, joining},
      {{QStringLiteral("Ride short events, e.g. the sprint series. Then more.")}, QStringLiteral("Ride short events, e.g.")},
      {{QStringLiteral("Version 2.5 is out! Read on.")}, QStringLiteral("Version 2.5 is out!")},
      {{QStringLiteral(". A stop first keeps the whole line. Here.")}, QStringLiteral(". A stop first keeps the whole line. Here.")},
      {{QStringLiteral("  **No stop at all**  ")}, QStringLiteral("No stop at all")},
      {{faces}, QString(QStringLiteral("a")).repeated(106) + QStringLiteral("👩‍🚀…")},
      {{}, QString()},
  };
  // value(0) gives an empty string for the case without points, where at(0) would be out of range.
  for (const Case& c : cases)
    EXPECT_EQ(rulesTopicSummary(topicWith(c.points)), c.summary) << c.points.value(0).toStdString();
}

TEST(RulesFlowchartSteps, OneLineEndsBeforeTheFirstStop) {
  // Searches both flows for the step. An id in neither gives an empty string, so a renamed step
  // fails its expectation below.
  auto detailOf = [](const QString& id) {
    for (const QList<RulesFlowchart::Step>* flow : {&RulesFlowchart::foundingSteps(), &RulesFlowchart::cycleSteps()})
      for (const RulesFlowchart::Step& s : *flow)
        if (s.id == id) return s.detail;
    return QString();
  };
  // Unlike a topic's summary, which keeps its closing stop, a step's line ends just before it.
  EXPECT_EQ(rulesStepLine(detailOf(QStringLiteral("transfer"))), QStringLiteral("Between seasons"));
  EXPECT_EQ(rulesStepLine(detailOf(QStringLiteral("dissolve"))),
            QStringLiteral("Treasury → dowry to riders proportional to V (capped)"));
  EXPECT_EQ(rulesStepLine(detailOf(QStringLiteral("identity"))),
            QStringLiteral("Choose your team name (unique), a 1-6 char tag, and commitment level "
                           "(casual/regular/hardcore)"));
  // Text without a stop comes back whole.
  EXPECT_EQ(rulesStepLine(QStringLiteral("No stop")), QStringLiteral("No stop"));
  EXPECT_EQ(RulesFlowchart::foundingSteps().size(), 6);
  EXPECT_EQ(RulesFlowchart::cycleSteps().size(), 6);
  EXPECT_EQ(RulesFlowchart::radiusOf(RulesFlowchart::Shape::rect), 12);
  EXPECT_EQ(RulesFlowchart::radiusOf(RulesFlowchart::Shape::diamond), 4);
  EXPECT_EQ(RulesFlowchart::radiusOf(RulesFlowchart::Shape::oval), 24);
}

// Opens the rules page through the app's router and measures where its sections stand. A test may
// open several pages in turn, but has to call closePage() between them.
class RulesScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // Animation is forced on, so that the scrolling tests do not depend on the setting of the
    // machine they run on.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    FeatureRegistry::instance().clear();
    installRulesFeature(FeatureRegistry::instance());
    openWindow({900, 800});
  }
  // The page goes before the window: the view is a child of the window, and deleting it after its
  // parent would delete it twice.
  void TearDown() override {
    closePage();
    closeWindow();
    FeatureRegistry::instance().clear();
    setPlatformReduceMotionForTesting(std::nullopt);
    // The picture test switches the palette and may stop early at a failed assertion, so the dark
    // one is restored here and not there.
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }
  // The page as the app's router builds it for `location`.
  RulesBody* open(const QString& location) {
    AppRouterOptions options;
    // Without a transition the page is in place after one settle, and no page animation mixes with
    // the scroll under test.
    options.noTransition = true;
    options.initialLocation = location;
    // Signed in, onboarding done and nothing loading: with these answers the router has no reason
    // to send the reader to another page than `location`.
    options.inputs.signedIn = [] { return true; };
    options.inputs.home = [] { return QStringLiteral("/"); };
    options.inputs.status = [] { return OnboardingStatus::done; };
    options.inputs.loading = [] { return false; };
    // The router has to be set before the view is made, since the view takes it from appRouter().
    setAppRouterForTesting(makeAppRouter(std::move(options)));
    view = place(new routing::RouterView(&appRouter(), window.get()));
    settle();
    // Null when the location did not lead to the rules page, which is why the tests assert on the
    // result first.
    auto* body = window->findChild<RulesBody*>();
    return body;
  }
  // Ends the page and its router (the view first: it shows the router's pages).
  void closePage() {
    delete view;
    // Reset so that the call in TearDown, after a test has already closed its page, deletes
    // nothing.
    view = nullptr;
    setAppRouterForTesting(nullptr);
    settle();
  }
  // Moves the test clock, not real time, and then lets the work that has fallen due run. The 300
  // ms used below outlast the quarter-second scroll.
  void pass(std::chrono::milliseconds time) {
    clock.advance(time);
    settle();
  }
  // Where a section's top stands in the visible part of the list.
  static int topInView(RulesBody* body, const QString& topic) {
    // Measured from the viewport's top edge, so it changes with scrolling and is negative for a
    // section that has gone past the top.
    return body->section(topic)->mapTo(body->scrollArea()->viewport(), QPoint(0, 0)).y();
  }
  // The place where a topic should come to rest: a twentieth of the visible height below the top.
  // A viewport 700 pixels high gives 35.
  static int share(RulesBody* body) { return int(std::lround(body->scrollArea()->viewport()->height() * 0.05)); }
  // Listed in the order of the topics, not in the order of opening.
  QList<QString> openTopics(RulesBody* body) const {
    QList<QString> out;
    for (const JourneyTopic& t : JourneyContent::topics())
      if (body->section(t.key)->isOpen()) out << t.key;
    return out;
  }
  // The page now open, or null between pages. closePage() deletes it, so opening another page
  // without closing first would lose this one.
  routing::RouterView* view = nullptr;
};

TEST_F(RulesScreenTest, ALinkToOneRuleOpensItAndScrollsToItAtOnce) {
  for (const QString& topic : {QStringLiteral("zwift_id"), QStringLiteral("qualification")}) {
    RulesBody* body = open(QStringLiteral("/rules?topic=") + topic);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(textOf("rules-app-bar-title"), QStringLiteral("Rules"));
    EXPECT_EQ(body->currentTopic(), topic);
    // The linked topic is open and no other is.
    EXPECT_EQ(openTopics(body), QList<QString>{topic});
    EXPECT_EQ(body->section(topic)->leadingIconColor(), QorColors::primary());
    // The control: a topic that was not asked for keeps the plain colour, so the accent above
    // marks the current one.
    EXPECT_EQ(body->section(QStringLiteral("qor_basics"))->leadingIconColor(), QorColors::textSecondary());
    // Without animation: in place before any time passes.
    EXPECT_FALSE(body->isScrolling());
    // Shows that the list really scrolled; a topic already near the top would satisfy the position
    // check without moving.
    EXPECT_GT(body->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_NEAR(topInView(body, topic), share(body), 2) << topic.toStdString();
    closePage();
  }
}

TEST_F(RulesScreenTest, AnUnknownOrMissingTopicOpensAtTheTopWithEverythingClosed) {
  // A topic that does not exist, no parameter at all and an empty parameter have to behave alike.
  for (const QString& location : {QStringLiteral("/rules?topic=no_such_rule"), QStringLiteral("/rules"),
                                 QStringLiteral("/rules?topic=")}) {
    RulesBody* body = open(location);
    ASSERT_NE(body, nullptr) << location.toStdString();
    // Longer than a scroll takes, so one that started late would show in the checks below.
    pass(std::chrono::milliseconds(400));
    // No topic at all is expected here, not the unknown name kept as the current one.
    EXPECT_FALSE(body->currentTopic()) << location.toStdString();
    EXPECT_TRUE(openTopics(body).isEmpty()) << location.toStdString();
    EXPECT_EQ(body->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(shown<QorCollapsibleSection>("rules-flowchart")->isOpen());
    // The chips list every topic in order, the sections their summaries.
    for (const JourneyTopic& t : JourneyContent::topics()) {
      EXPECT_NE(shown(QStringLiteral("rules-chip-") + t.key), nullptr) << t.key.toStdString();
      // A closed section shows its summary; the chip test checks that an open one hides it.
      EXPECT_TRUE(body->section(t.key)->subtitleShown());
    }
    closePage();
  }
}

TEST_F(RulesScreenTest, AChipOpensItsTopicAndScrollsThereOverAQuarterSecond) {
  RulesBody* body = open(QStringLiteral("/rules"));
  ASSERT_NE(body, nullptr);
  click(QStringLiteral("rules-chip-contracts"));
  settle();
  EXPECT_EQ(body->currentTopic(), QStringLiteral("contracts"));
  EXPECT_TRUE(body->section(QStringLiteral("contracts"))->isOpen());
  EXPECT_FALSE(body->section(QStringLiteral("contracts"))->subtitleShown());
  // Checked before the clock moves: the scroll has started but cannot have finished.
  EXPECT_TRUE(body->isScrolling());
  pass(std::chrono::milliseconds(300));
  EXPECT_FALSE(body->isScrolling());
  EXPECT_NEAR(topInView(body, QStringLiteral("contracts")), share(body), 2);

  // A second chip moves the accent to its topic; both stay open.
  click(QStringLiteral("rules-chip-jerseys"));
  pass(std::chrono::milliseconds(300));
  EXPECT_EQ(body->section(QStringLiteral("jerseys"))->leadingIconColor(), QorColors::primary());
  EXPECT_EQ(body->section(QStringLiteral("contracts"))->leadingIconColor(), QorColors::textSecondary());
  // Contracts was opened first but is listed second, because openTopics() follows the order of the
  // topics.
  EXPECT_EQ(openTopics(body), (QList<QString>{QStringLiteral("jerseys"), QStringLiteral("contracts")}));
  EXPECT_NEAR(topInView(body, QStringLiteral("jerseys")), share(body), 2);

  // Closed by its header, a topic already opened is only scrolled to again.
  body->section(QStringLiteral("contracts"))->header()->click();
  pass(std::chrono::milliseconds(300));
  EXPECT_FALSE(body->section(QStringLiteral("contracts"))->isOpen());
  // The topic was opened once before, so this click makes it current and scrolls to it but leaves
  // it closed, as the reader left it.
  click(QStringLiteral("rules-chip-contracts"));
  pass(std::chrono::milliseconds(300));
  EXPECT_FALSE(body->section(QStringLiteral("contracts"))->isOpen());
  EXPECT_EQ(body->currentTopic(), QStringLiteral("contracts"));
  EXPECT_NEAR(topInView(body, QStringLiteral("contracts")), share(body), 2);

  // The last topic cannot come up to the top: the list ends under it.
  click(QStringLiteral("rules-chip-intervals"));
  pass(std::chrono::milliseconds(300));
  QScrollBar* bar = body->scrollArea()->verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum());
  // Were the page short enough not to scroll, value and maximum would both be 0 and the check
  // above would prove nothing.
  EXPECT_GT(bar->value(), 0);
}

TEST_F(RulesScreenTest, WithReducedMotionAChipJumpsAtOnce) {
  // Replaces the setting from SetUp before the page is built; TearDown takes it away again.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  RulesBody* body = open(QStringLiteral("/rules"));
  ASSERT_NE(body, nullptr);
  click(QStringLiteral("rules-chip-renewals"));
  settle();
  // Only settled, with no time passed: the jump has to be complete already, where the animated
  // case would still be scrolling.
  EXPECT_FALSE(body->isScrolling());
  EXPECT_TRUE(body->section(QStringLiteral("renewals"))->isOpen());
  EXPECT_NEAR(topInView(body, QStringLiteral("renewals")), share(body), 2);
}

TEST_F(RulesScreenTest, TheFlowchartsStepsOpenTheirDetailPanel) {
  RulesBody* body = open(QStringLiteral("/rules"));
  ASSERT_NE(body, nullptr);
  // The steps lie inside this section, so it is opened first and given time to unfold before they
  // are clicked.
  shown<QorCollapsibleSection>("rules-flowchart")->header()->click();
  pass(std::chrono::milliseconds(300));
  auto* chart = window->findChild<RulesFlowchart*>();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(shown("rules-flow-detail"), nullptr);
  EXPECT_EQ(textOf("rules-flow-line-transfer"), QStringLiteral("Between seasons"));

  // An ASSERT inside a lambda returns from the lambda only. The callers therefore wrap it in
  // ASSERT_NO_FATAL_FAILURE, which stops the test itself when a step is not shown.
  auto tapStep = [&](const QString& id) {
    QWidget* step = shown(QStringLiteral("rules-flow-step-") + id);
    ASSERT_NE(step, nullptr) << id.toStdString();
    QTest::mouseClick(step, Qt::LeftButton, {}, QPoint(step->width() / 2, step->height() / 2));
    settle();
  };
  // Taken by position: "transfer" has to stay the third step of the cycle, or this text no longer
  // matches the panel.
  const QString transferText = RulesFlowchart::cycleSteps().at(2).detail;
  ASSERT_NO_FATAL_FAILURE(tapStep(QStringLiteral("transfer")));
  ASSERT_NE(chart->selected(), nullptr);
  EXPECT_EQ(textOf("rules-flow-detail-title"), QStringLiteral("TRANSFER WINDOW"));
  EXPECT_EQ(textOf("rules-flow-detail-text"), transferText);
  // The glyph follows the selection: this code while the step is selected, and the other one
  // checked below once the selection has moved on.
  EXPECT_EQ(shown<MaterialIconView>("rules-flow-chevron-transfer")->codepoint(), char16_t(0xe5ce));

  // Another step moves the panel; a second tap on it closes the panel.
  ASSERT_NO_FATAL_FAILURE(tapStep(QStringLiteral("identity")));
  EXPECT_EQ(textOf("rules-flow-detail-title"), QStringLiteral("PICK NAME & TAG"));
  // The flowchart's two flows share one panel: transfer is in the cycle and identity may be picked
  // after it without leaving a second panel behind.
  EXPECT_EQ(allShown("rules-flow-detail").size(), 1);
  EXPECT_EQ(shown<MaterialIconView>("rules-flow-chevron-transfer")->codepoint(), char16_t(0xe5cf));
  ASSERT_NO_FATAL_FAILURE(tapStep(QStringLiteral("identity")));
  EXPECT_EQ(chart->selected(), nullptr);
  EXPECT_EQ(shown("rules-flow-detail"), nullptr);

  // The panel's "Close" clears the selection.
  ASSERT_NO_FATAL_FAILURE(tapStep(QStringLiteral("season_end")));
  auto* close = shown<TapTarget>("rules-flow-detail-close");
  ASSERT_NE(close, nullptr);
  EXPECT_GE(close->width(), 44);
  QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(close->width() / 2, close->height() / 2));
  settle();
  EXPECT_EQ(chart->selected(), nullptr);
  EXPECT_EQ(shown("rules-flow-detail"), nullptr);
}

// The page at three widths in both palettes, a topic and a step open,
// written under QOR_TEST_OUTPUT to look at.
TEST_F(RulesScreenTest, Pictures) {
  // Two palettes at three widths make six rounds, and each takes three pictures: the page as
  // opened, the flowchart with a step selected, and a topic. The palette is switched before the
  // page is built.
  for (const bool dark : {false, true}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1400);
      RulesBody* body = open(QStringLiteral("/rules"));
      ASSERT_NE(body, nullptr);
      // The first round gives "rules_600_light", then the same name with "_flowchart" and "_topic"
      // added, so no picture overwrites another.
      const QString name = QStringLiteral("rules_%1_%2").arg(width).arg(dark ? "dark" : "light");
      grabAsShown(name);
      // The device remembers the flowchart's section open from the last round.
      if (!shown<QorCollapsibleSection>("rules-flowchart")->isOpen())
        shown<QorCollapsibleSection>("rules-flowchart")->header()->click();
      pass(std::chrono::milliseconds(300));
      QWidget* step = shown(QStringLiteral("rules-flow-step-transfer"));
      ASSERT_NE(step, nullptr);
      QTest::mouseClick(step, Qt::LeftButton, {}, QPoint(step->width() / 2, step->height() / 2));
      settle();
      grabAsShown(name + QStringLiteral("_flowchart"));
      click(QStringLiteral("rules-chip-qualification"));
      pass(std::chrono::milliseconds(300));
      grabAsShown(name + QStringLiteral("_topic"));
      // Closed in each round, because open() stores a new view over the old pointer.
      closePage();
    }
  }
}

}  // namespace
}  // namespace test
}  // namespace qor
