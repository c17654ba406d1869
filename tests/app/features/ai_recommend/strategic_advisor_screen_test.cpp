// The strategic advisor over the demo league: asking, the answer with its
// caption, the coach's refusals, the question's length limit, a user
// without a team and a team that could not be found.
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/features/ai_recommend/screens/strategic_advisor_screen.h"
#include "app/features/ai_recommend/services/prompt_builders.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QTest>

namespace qor::test {
namespace {

// Runs the strategic advisor screen in a window over the demo league. open() signs in, places the
// screen and waits for its first load; ask() then types a question, sends it and waits for the
// end, whether answered or refused. What the coach does is set through the backend's tables, and
// the tests read the result from both the screen object and the visible widgets. The history, the
// text field and the error line move together: an answer adds an entry and clears the field, a
// refusal leaves both as they were.
class StrategicAdvisorScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  // The window is closed before the palette changes back, so no open screen is left to follow it.
  // The palette is program-wide and one test leaves it light.
  void TearDown() override {
    closeWindow();
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // A screen that has not started is not loading either, so the wait also asks for a state other
  // than idle. It ends on a failed load or a missing team too; the caller checks which one it got.
  StrategicAdvisorScreen* open(const char* email, QSize size = QSize(1280, 800)) {
    signInAs(email);
    openWindow(size);
    auto* screen = place(new StrategicAdvisorScreen);
    EXPECT_TRUE(waitFor([&] { return screen->state() != QorScreen::State::idle && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Returns void because ASSERT_TRUE needs that. A failure there leaves this helper but not the
  // test that called it.
  void ask(StrategicAdvisorScreen* screen, const QString& question) {
    type(QStringLiteral("advisor-input"), question);
    click(QStringLiteral("advisor-send"));
    ASSERT_TRUE(waitFor([&] { return !screen->isAsking(); }));
    settle();
  }
  // The cap is fixed at 5000000, so spending that much uses the budget up and 0 leaves it open.
  void setBudget(bool configured, qint64 spent) {
    backend.setTable(QStringLiteral("ai_coach_settings"),
                     QJsonArray{QJsonObject{{"configured", configured}, {"spent_micro_usd", spent}, {"cap_micro_usd", 5000000}}});
  }
  // Counts the recorded requests, refused ones included.
  int coachCalls() const { return int(backend.requestsTo(QStringLiteral("/functions/v1/ai-coach")).size()); }
};

TEST_F(StrategicAdvisorScreenTest, AnAnswerComesUnderItsQuestionWithItsTokenCaption) {
  auto* screen = open("manager@demo.qorvane.test");
  ASSERT_EQ(screen->teamId(), QStringLiteral("30000000-0000-4000-8000-000000000001"));
  EXPECT_NE(shown(QStringLiteral("advisor-empty")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("advisor-input"))->property("placeholderText").toString(),
            QStringLiteral("Ask the advisor\u2026"));

  // Blank: nothing is asked and the spaces stay.
  type(QStringLiteral("advisor-input"), QStringLiteral("   "));
  click(QStringLiteral("advisor-send"));
  settle();
  EXPECT_FALSE(screen->isAsking());
  EXPECT_EQ(screen->inputText(), QStringLiteral("   "));
  // An unchanged field alone would not prove that nothing was sent.
  EXPECT_EQ(coachCalls(), 0);

  // The outer spaces are trimmed from the question that is sent and shown, and the field is
  // cleared once the answer is in.
  ask(screen, QStringLiteral("  Which division should I aim for?  "));
  ASSERT_EQ(screen->history().size(), 1);
  EXPECT_EQ(textOf(QStringLiteral("advisor-question")), QStringLiteral("Which division should I aim for?"));
  EXPECT_TRUE(textOf(QStringLiteral("advisor-answer")).startsWith(QStringLiteral("Stay in the World Tour")));
  EXPECT_EQ(textOf(QStringLiteral("advisor-caption")), QStringLiteral("308 tokens \u00b7 self-hosted llama3.1"));
  // QLabel's default format detects rich text by itself, so an answer with tags would be rendered;
  // plain text has to be set explicitly.
  EXPECT_EQ(shown<QLabel>(QStringLiteral("advisor-answer"))->textFormat(), Qt::PlainText);
  EXPECT_EQ(screen->inputText(), QString());
  EXPECT_EQ(shown(QStringLiteral("advisor-empty")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("advisor-ask-error")), nullptr);

  // An answer that looks like markup is shown as the characters it holds.
  const QString markup = QStringLiteral("<b>Sell</b> <img src=x> <a href=\"https://x\">now</a>");
  // The one row left has no token counts, which the caption below shows as 0 tokens.
  backend.setTable(QStringLiteral("ai_coach_answers"),
                   QJsonArray{QJsonObject{{"feature", "strategic_recommendation"}, {"text", markup}}});
  ask(screen, QStringLiteral("What's my biggest roster gap?"));
  EXPECT_EQ(allShown(QStringLiteral("advisor-entry")).size(), 2);
  const QList<QLabel*> answers = allShown<QLabel>(QStringLiteral("advisor-answer"));
  // Entries are added at the end, so last() is the newest answer and the first one still stands
  // above it.
  ASSERT_EQ(answers.size(), 2);
  EXPECT_EQ(answers.last()->text(), markup);
  EXPECT_EQ(answers.last()->textFormat(), Qt::PlainText);
  EXPECT_EQ(allShown<QLabel>(QStringLiteral("advisor-caption")).last()->text(),
            QStringLiteral("0 tokens \u00b7 self-hosted llama3.1"))
      << "a reply without token counts";
  // Both palettes at both widths, on the same screen: the entries must come through the theme
  // change as well as the resizing.
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();  // as the palette scope tells views after a switch
    settle();
    EXPECT_EQ(allShown(QStringLiteral("advisor-entry")).size(), 2) << "the history survives the rebuild";
    for (int width : {600, 1280}) {
      window->resize(width, 800);
      settle();
      // Maps the button's right edge into window coordinates; at width 600 an edge at 601 or more
      // would be cut off.
      EXPECT_LE(shown(QStringLiteral("advisor-send"))->mapTo(window.get(), QPoint(shown(QStringLiteral("advisor-send"))->width(), 0)).x(),
                width);
      grabAsShown(QStringLiteral("strategic_advisor_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  }
}

TEST_F(StrategicAdvisorScreenTest, ARefusedQuestionStaysInTheFieldUnderTheErrorLine) {
  auto* screen = open("manager@demo.qorvane.test", QSize(600, 800));
  struct Case {
    const char* name;
    bool configured;
    qint64 spent;
  };
  // The first case reaches the cap; the second has nothing spent, so the missing model alone
  // refuses. Both end in the same line, without telling the user which it was.
  for (const Case& c : {Case{"budget spent", true, 5000000}, Case{"no model", false, 0}}) {
    setBudget(c.configured, c.spent);
    ask(screen, QStringLiteral("Should I sell my sprinter?"));
    EXPECT_EQ(textOf(QStringLiteral("advisor-ask-error")), QStringLiteral("Couldn't get an answer. Try again in a moment."))
        << c.name;
    EXPECT_EQ(screen->inputText(), QStringLiteral("Should I sell my sprinter?")) << c.name;
    EXPECT_TRUE(screen->history().isEmpty()) << c.name;
    EXPECT_TRUE(enabled(QStringLiteral("advisor-send"))) << c.name;
  }
  grabAsShown(QStringLiteral("strategic_advisor_error_600"));
  setBudget(true, 0);
  // Sends the text still standing in the field, with no typing in between, which is what keeping a
  // refused question is for.
  click(QStringLiteral("advisor-send"));
  ASSERT_TRUE(waitFor([&] { return !screen->isAsking(); }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("advisor-ask-error")), nullptr);
  EXPECT_EQ(screen->history().size(), 1);
}

TEST_F(StrategicAdvisorScreenTest, TheQuestionHasNoLengthLimit) {
  auto* screen = open("manager@demo.qorvane.test");
  const QString question(2150, u'x');
  type(QStringLiteral("advisor-input"), question);
  // The field itself must not cut the text, before sending is tested at all.
  EXPECT_EQ(screen->inputText(), question);
  // Return asks as the button does (Shift+Return would start a new line).
  QTest::keyClick(shown(QStringLiteral("advisor-input")), Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return !screen->isAsking(); }));
  settle();
  ASSERT_EQ(screen->history().size(), 1);
  // Read from the recorded request, because a cut on the way to the coach would not show on the
  // screen.
  const QString prompt = backend.requestsTo(QStringLiteral("/functions/v1/ai-coach")).last().json()["prompt"].toString();
  EXPECT_TRUE(prompt.endsWith(QStringLiteral("Question: ") + question + u'\n'));
}

TEST_F(StrategicAdvisorScreenTest, WithoutATeamOnlyTheNoTeamLineShows) {
  // The wait in open() ends here too: having no team is a finished load, not an error.
  open("newcomer@demo.qorvane.test", QSize(600, 600));
  EXPECT_EQ(textOf(QStringLiteral("advisor-no-team")), QStringLiteral("You need a team before the advisor can help."));
  EXPECT_EQ(shown(QStringLiteral("advisor-input")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("advisor-send")), nullptr);
}

TEST_F(StrategicAdvisorScreenTest, ATeamThatCouldNotBeFoundOffersRetry) {
  // Set before open(), so the first load already meets it. It covers the paths under "/rest/v1/".
  backend.failWith(QStringLiteral("/rest/v1/"), 500, R"({"message": "boom", "code": "XX000"})");
  auto* screen = open("manager@demo.qorvane.test", QSize(600, 600));
  EXPECT_EQ(textOf(QStringLiteral("advisor-load-error")), QStringLiteral("Couldn't load your team. Tap Retry to try again."));
  grabAsShown(QStringLiteral("strategic_advisor_load_error_600"));
  // Must come before the click, or the retry would meet the same 500.
  backend.clearFaults();
  click(QStringLiteral("advisor-retry"));
  // Waits for the content state too, since "not loading" alone already holds while the error is
  // showing.
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("advisor-input")), nullptr);
}

}  // namespace
}  // namespace qor::test
