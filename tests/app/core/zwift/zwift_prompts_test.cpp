/*
 * Clicks through the Zwift ID dialog and the sheet that asks for a missing ID, in a real window
 * with virtual time. Each prompt is a coroutine: a test starts it detached through `into`, which
 * stores the result and then sets a done flag, settles, finds widgets by name, clicks, and settles
 * again before it reads the flag. The longest test joins the registered dialog, the sheet and
 * ZwiftIdApi, with claims that wait until the test answers them. These are process-wide, so
 * TearDown clears them for the next test.
 */
#include "app/core/errors/zwift_claim_disputed.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/zwift/views/zwift_id_prompt_dialog.h"
#include "app/core/zwift/views/zwift_id_required_body.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "app/core/zwift/zwift_id_required_sheet.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>

namespace qor {
namespace {

using namespace std::chrono_literals;

class ZwiftPromptsTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    window.resize(1024, 768);
    window.show();
    QApplication::setActiveWindow(&window);
  }
  // An open layer is closed and settled first, while the dialog hook and the API that its
  // coroutine may still use are in place.
  void TearDown() override {
    if (QorModal* layer = QorModal::topmost(&window)) layer->close();
    settle();
    zwiftIdDialog() = {};
    zwiftIdRequiredSheet() = {};
    ZwiftIdApi::instance().resetForTesting();
  }
  // Moves 1200 ms in three steps with events pumped after each, so that work started by one step's
  // events can finish in a later one.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      clock.advance(400ms);
      test::pumpEvents();
    }
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return test::findShown<W>(&window, name);
  }
  // A label that is not shown reads as an empty string, the same as a shown label without text.
  QString textOf(const QString& name) const {
    auto* label = shown<QLabel>(name);
    return label ? label->text() : QString();
  }
  // A failed ASSERT leaves this helper only, not the calling test. Events are pumped but time is
  // not moved, so a test can look at the state right after the click.
  void click(const QString& name) {
    auto* b = shown<QPushButton>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    b->click();
    test::pumpEvents();
  }
  void escape() {
    // Without an active window (a test run on its own) nothing has focus:
    // the key goes to the open layer, as a user's would.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QorModal::topmost(&window);
    QTest::keyClick(target ? target : &window, Qt::Key_Escape);
    settle();
  }

  QWidget window;
};

// A claim the test answers: waits on a completer it files.
QCoro::Task<QJsonValue> heldClaim(std::deque<Completer<QJsonValue>>* claims) {
  // The copy filed in the deque and the one awaited here share their state, so completing or
  // failing the filed one resumes this claim.
  Completer<QJsonValue> done;
  claims->push_back(done);
  co_return co_await done;
}

// Awaits a task into `out` (the test answers what it waits for).
template <class T>
QCoro::Task<> into(QCoro::Task<T> task, std::optional<T>* out, bool* done) {
  *out = co_await std::move(task);
  *done = true;
}

TEST_F(ZwiftPromptsTest, TheDialogChecksTheNumberAndAnswersAChoice) {
  // The limit is the largest signed 32-bit number, so 2147483648 is one too many. Eleven digits
  // are refused as too large even where the value is 1, so the length matters as well as the
  // value. Blanks around 42 are trimmed, and zero gets the same message as an empty field.
  const struct {
    const char* typed;
    const char* error;  // none: accepted
  } cases[] = {
      {"2147483647", nullptr},
      {"  42 ", nullptr},
      {"2147483648", "That number is too large to be a Zwift ID (at most 2147483647)"},
      {"00000000001", "That number is too large to be a Zwift ID (at most 2147483647)"},
      {"0", "Enter your numeric Zwift ID"},
      {"", "Enter your numeric Zwift ID"},
  };
  for (const auto& c : cases) {
    // Two levels of none: the outer optional is empty until the dialog answers, the inner one is
    // empty when it was dismissed. A choice in turn has an empty zwiftId when it asks to unlink.
    std::optional<std::optional<ZwiftIdChoice>> answer;
    bool done = false;
    startDetached(into(showZwiftIdDialog(&window, {}), &answer, &done));
    settle();
    EXPECT_EQ(shown(QStringLiteral("zwift-unlink-btn")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("zwift-consent-text")), nullptr);
    shown<QLineEdit>(QStringLiteral("zwift-id-field"))->setText(QString::fromLatin1(c.typed));
    click(QStringLiteral("zwift-save-btn"));
    settle();
    if (c.error) {
      EXPECT_FALSE(done) << c.typed;
      EXPECT_EQ(textOf(QStringLiteral("zwift-id-error")), c.error) << c.typed;
      // Typing does not clear the error; only the next Save decides.
      shown<QLineEdit>(QStringLiteral("zwift-id-field"))->setText(QStringLiteral("7"));
      EXPECT_EQ(textOf(QStringLiteral("zwift-id-error")), c.error);
      click(QStringLiteral("zwift-cancel-btn"));
      settle();
      ASSERT_TRUE(done);
      EXPECT_EQ(*answer, std::nullopt);
    } else {
      ASSERT_TRUE(done) << c.typed;
      ASSERT_TRUE(answer->has_value());
      EXPECT_EQ((*answer)->zwiftId, QString::fromLatin1(c.typed).trimmed().toLongLong());
    }
  }
}

TEST_F(ZwiftPromptsTest, TheDialogOffersUnlinkOnlyWhenAllowedAndKeepsOnlyDigits) {
  std::optional<std::optional<ZwiftIdChoice>> answer;
  bool done = false;
  ZwiftIdDialogOptions options;
  options.current = 1234567;
  options.allowUnlink = true;
  options.consentText = QStringLiteral("We read your Zwift race data.");
  startDetached(into(showZwiftIdDialog(&window, options), &answer, &done));
  settle();
  auto* field = shown<QLineEdit>(QStringLiteral("zwift-id-field"));
  EXPECT_EQ(field->text(), "1234567");
  // The window need not be the active one: the field it gives the focus to.
  EXPECT_EQ(field->window()->focusWidget(), field) << "the dialog opens in its field";
  EXPECT_EQ(textOf(QStringLiteral("zwift-consent-text")), "We read your Zwift race data.");
  field->clear();
  // Sent as key presses, unlike the setText above, to exercise the filter: the letter and the
  // blank are dropped, leaving 1234.
  QTest::keyClicks(field, QStringLiteral("12a3 4"));
  EXPECT_EQ(field->text(), "1234");
  click(QStringLiteral("zwift-unlink-btn"));
  settle();
  ASSERT_TRUE(done);
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ((*answer)->zwiftId, std::nullopt) << "unlink asks to remove the ID";

  // Escape dismisses: no choice.
  done = false;
  // `answer` still holds the unlink choice from the first run, so the none expected below has to
  // be written by this one.
  startDetached(into(showZwiftIdDialog(&window, {}), &answer, &done));
  settle();
  escape();
  ASSERT_TRUE(done);
  EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(ZwiftPromptsTest, AnotherRidersRefusalNamesThemTwiceAndOffersOnlyOk) {
  std::optional<bool> answer;
  bool done = false;
  startDetached(into(showZwiftIdRequiredSheetView(&window, ZwiftIdRefusal{QStringLiteral("Mara Lind")},
                                                  QStringLiteral("Accept the renewal")),
                     &answer, &done));
  settle();
  auto* sheet = AdaptiveSheet::topmostIn(&window);
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(shown(QStringLiteral("zwift-id-required")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("zwift-id-required-why")),
            "Mara Lind has no Zwift ID yet. Qorvane Dizuro matches race results to riders by their Zwift ID, so "
            "Mara Lind needs to add it first (Settings → Zwift Athlete ID). Ask them to, then try again.");
  EXPECT_EQ(ZwiftIdRequiredBody::titleFor(ZwiftIdRefusal{QStringLiteral("Mara Lind")}), "No Zwift ID yet");
  // The current user cannot add an ID for someone else, so there is nothing to link or put off,
  // and OK answers false.
  EXPECT_EQ(shown(QStringLiteral("zwift-id-required-link")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("zwift-id-required-later")), nullptr);
  click(QStringLiteral("zwift-id-required-ok"));
  settle();
  ASSERT_TRUE(done);
  EXPECT_EQ(answer, false);
}

// The own refusal: link through the registered dialog, the claim held
// until the backend answers, then the retry.
TEST_F(ZwiftPromptsTest, TheSheetHoldsWhileTheClaimRunsAndAlwaysTellsTheOutcome) {
  // One entry for each claim in flight. The test answers the front one and pops it, so a size of 1
  // after the next click means exactly one new claim was started.
  std::deque<Completer<QJsonValue>> claims;
  ZwiftIdApi::instance().setSignedInUserId([] { return std::optional<QString>(QStringLiteral("u1")); });
  ZwiftIdApi::instance().setRpc([&claims](QString, QJsonObject) { return heldClaim(&claims); });
  std::optional<qint64> typed;  // what the consent dialog answers (none: cancelled)
  zwiftIdDialog() = [&typed](QWidget*) -> QCoro::Task<std::optional<qint64>> { co_return typed; };
  // Runs before showZwiftIdRequiredSheet is called below; the tests that call the View function
  // directly do without it.
  installZwiftIdRequiredSheet();

  std::optional<bool> answer;
  bool done = false;
  startDetached(into(showZwiftIdRequiredSheet(&window, ZwiftIdRefusal{}, QStringLiteral("Enter the race")), &answer,
                     &done));
  settle();
  EXPECT_EQ(ZwiftIdRequiredBody::titleFor(ZwiftIdRefusal{}), "Add your Zwift ID first");
  EXPECT_TRUE(textOf(QStringLiteral("zwift-id-required-why")).startsWith("Qorvane Dizuro matches race results"));

  // Cancelling the consent dialog changes nothing.
  click(QStringLiteral("zwift-id-required-link"));
  settle();
  // No number came back from the dialog, so no procedure was called.
  EXPECT_TRUE(claims.empty());
  EXPECT_TRUE(shown<QPushButton>(QStringLiteral("zwift-id-required-link"))->isEnabled());

  // A claim that fails: the error, and Link stays for another try.
  typed = 4242;
  click(QStringLiteral("zwift-id-required-link"));
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("zwift-id-required-link"))->text(), "Linking…");
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("zwift-id-required-later"))->isEnabled());
  escape();  // held while the claim runs
  ASSERT_NE(AdaptiveSheet::topmostIn(&window), nullptr);
  // A tap beside the sheet is a separate way out from Escape, and it is held back as well.
  QorModal::topmost(&window)->dismiss(QorModal::DismissBy::barrier);
  settle();
  ASSERT_NE(AdaptiveSheet::topmostIn(&window), nullptr);
  claims.front().fail(std::make_exception_ptr(Error(QStringLiteral("PostgrestError"), QStringLiteral("boom"))));
  claims.pop_front();
  settle();
  EXPECT_FALSE(textOf(QStringLiteral("zwift-id-required-error")).isEmpty());
  EXPECT_TRUE(shown<QPushButton>(QStringLiteral("zwift-id-required-link"))->isEnabled());

  // A claim that opens a check is told in the muted colour and is no link.
  click(QStringLiteral("zwift-id-required-link"));
  ASSERT_EQ(claims.size(), 1u);
  // This claim returns normally instead of throwing, yet the sheet must not count it as linked:
  // the message goes to the error label and Link can be clicked again.
  claims.front().complete(QJsonObject{{"result", "disputed"}, {"message", "An admin will check this ID."}});
  claims.pop_front();
  settle();
  EXPECT_EQ(textOf(QStringLiteral("zwift-id-required-error")), "An admin will check this ID.");
  EXPECT_EQ(shown(QStringLiteral("zwift-id-required-retry")), nullptr);

  // Linked: the retry closes with true.
  click(QStringLiteral("zwift-id-required-link"));
  ASSERT_EQ(claims.size(), 1u);
  // Without a message in the reply, the label shows the default text for a claimed ID.
  claims.front().complete(QJsonObject{{"result", "claimed"}});
  claims.pop_front();
  settle();
  EXPECT_EQ(textOf(QStringLiteral("zwift-id-required-linked")), "Zwift ID linked.");
  EXPECT_EQ(shown(QStringLiteral("zwift-id-required-link")), nullptr);
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("zwift-id-required-retry"))->text(), "Enter the race");
  // Linking alone does not answer the caller. The sheet stays open until the retry button, which
  // carries the caller's own label, is clicked.
  EXPECT_FALSE(done);
  click(QStringLiteral("zwift-id-required-retry"));
  settle();
  ASSERT_TRUE(done);
  EXPECT_EQ(answer, true);
}

// No claim is running here, so Escape does close the sheet. Both ways out give a definite false,
// not an empty optional, so the caller knows not to go on.
TEST_F(ZwiftPromptsTest, LaterOrADismissedSheetAnswersFalse) {
  for (bool viaLater : {true, false}) {
    std::optional<bool> answer;
    bool done = false;
    startDetached(into(showZwiftIdRequiredSheetView(&window, ZwiftIdRefusal{}, QStringLiteral("Try again")), &answer,
                       &done));
    settle();
    if (viaLater) {
      click(QStringLiteral("zwift-id-required-later"));
    } else {
      escape();
    }
    settle();
    ASSERT_TRUE(done) << viaLater;
    EXPECT_EQ(answer, false);
  }
}

}  // namespace
}  // namespace qor
