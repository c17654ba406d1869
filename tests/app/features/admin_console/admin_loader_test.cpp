// How a console part loads (newest load only, skeleton, error line, kept
// value) and how a logged action runs (reason first, one run at a time,
// controls held, a lost answer re-read before the controls come back).
#include "app/features/admin_console/console/admin_loader.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"
#include "lib/base/virtual_clock.h"
#include "tests/app/features/view_window_fixture.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// A task's end, for a test that drives it step by step.
template <class T>
struct Later {
  // Set after value, so a test that sees it true can read value. It stays false while the task is
  // suspended, and also when the task throws, because the exception leaves keep() before this line
  // is reached.
  bool done = false;
  T value{};
};
// Takes the record as a shared pointer by value, so the coroutine frame keeps it alive until the
// task ends, even if the test has already dropped its own copy.
template <class T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<Later<T>> later) {
  later->value = co_await std::move(task);
  later->done = true;
}
// Starts the task without waiting for it. The record comes back at once and fills in while the
// test moves the clock, answers completers and settles.
template <class T>
std::shared_ptr<Later<T>> settleLater(QCoro::Task<T> task) {
  auto later = std::make_shared<Later<T>>();
  startDetached(keep(std::move(task), later));
  return later;
}

// agoText gets only the past moment, so the virtual clock has to be installed and set before now
// is read; both sides then count from the same instant.
TEST(AdminAgoText, WordsHowLongAgo) {
  VirtualClock clock;
  clock.install();
  clock.setNow(fromDateTime(QDateTime(QDate(2027, 3, 10), QTime(12, 0), Qt::UTC)));
  const QDateTime now = clock.nowDateTime();
  struct Case {
    // Seconds before now. A negative value lies in the future: -3600 s becomes now plus one hour,
    // which must read "just now" and not a negative age.
    std::chrono::seconds back;
    const char* want;
  };
  // The pairs stand on both sides of each change of unit: 59 min stays in minutes and 60 min
  // becomes 1 h; 47 h 59 min is cut down to 47 h, and 48 h turns into a calendar day.
  const Case cases[] = {{30s, "just now"},    {-3600s, "just now"}, {59min, "59 min ago"}, {60min, "1 h ago"},
                        {47h + 59min, "47 h ago"}, {48h, "8 Mar"},   {5min, "5 min ago"}};
  for (const Case& c : cases)
    EXPECT_EQ(agoText(now.addSecs(-c.back.count())), QString::fromLatin1(c.want)) << c.back.count();
  EXPECT_EQ(agoText(std::nullopt), QStringLiteral("never"));
}

TEST(AdminMissingServerFunction, TellsAnOlderBackend) {
  // The code comes first here, but Error takes the message before the code, hence the swapped
  // order below.
  const auto failure = [](const char* code, const char* message) {
    return std::make_exception_ptr(Error(QStringLiteral("PostgrestException"), QString::fromLatin1(message),
                                         QString::fromLatin1(code)));
  };
  EXPECT_TRUE(isMissingServerFunction(failure("PGRST202", "no function")));
  EXPECT_TRUE(isMissingServerFunction(failure("42883", "function does not exist")));
  // With an empty code the message alone has to be enough to recognise the missing function.
  EXPECT_TRUE(isMissingServerFunction(failure("", "Could not find the function public.fn_admin_x")));
  // A refusal for lack of rights also comes from the server, but the function exists, so it must
  // not be told as an outdated backend.
  EXPECT_FALSE(isMissingServerFunction(failure("42501", "league admins only")));
  EXPECT_FALSE(isMissingServerFunction(nullptr));
}

class AdminLoaderTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({700, 500});
  }
  // Loads still waiting get an answer, so that their coroutines can finish while the window and
  // the loader still exist.
  void TearDown() override {
    for (auto& c : pending) c.complete(0);
    settle();
    closeWindow();
    ViewWindowTest::TearDown();
  }
  // Each load waits for its own completer; a failing one throws.
  AdminLoader* make(ValueNotifier<int>* refresh = nullptr) {
    // The loader calls this step once for each load, so the index in pending is the order in which
    // the loads started.
    std::function<QCoro::Task<int>()> step = [this]() { return next(); };
    return place(AdminLoader::make<int>(
        step,
        [](const int& v, AdminLoader::Reload) {
          auto* label = new QLabel(QString::number(v));
          label->setObjectName(QStringLiteral("loaded-value"));
          return static_cast<QWidget*>(label);
        },
        refresh));
  }
  // Not a coroutine itself: the completer is in the list as soon as the loader asks for a load.
  // The copy handed to waitFor shares its state with the one in the list, so completing pending[i]
  // wakes load i.
  QCoro::Task<int> next() {
    pending.append(Completer<int>());
    Completer<int> mine = pending.last();
    return waitFor(mine);
  }
  // Static and given its completer by value, so the suspended frame refers neither to the fixture
  // nor to a list element that a later append could move.
  static QCoro::Task<int> waitFor(Completer<int> c) {
    const int v = co_await c;
    // The completed number picks the ending: a negative one throws a general server error, 9999
    // throws the missing function error, and anything else is the loaded value, so complete(7)
    // shows "7".
    if (v < 0) throw Error(QStringLiteral("PostgrestException"), QStringLiteral("boom"), QStringLiteral("XX000"));
    if (v == 9999)
      throw Error(QStringLiteral("PostgrestException"), QStringLiteral("Could not find the function"),
                  QStringLiteral("PGRST202"));
    co_return v;
  }
  QList<Completer<int>> pending;
};

TEST_F(AdminLoaderTest, AFailedFirstLoadShowsRetryAndRetryLoads) {
  AdminLoader* loader = make();
  settle();
  ASSERT_EQ(pending.size(), 1);
  EXPECT_NE(shown<QWidget>(QStringLiteral("admin-loader-skeleton")), nullptr);
  pending[0].complete(-1);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("admin-panel-error")), QStringLiteral("Something went wrong. Try again in a moment."));
  click(QStringLiteral("admin-panel-retry"));
  settle();
  ASSERT_EQ(pending.size(), 2);
  EXPECT_NE(shown<QWidget>(QStringLiteral("admin-loader-skeleton")), nullptr);  // nothing was ever loaded
  pending[1].complete(7);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("loaded-value")), QStringLiteral("7"));
  // The retry that worked also has to clear the failure kept from the first load.
  EXPECT_FALSE(loader->failure());
}

TEST_F(AdminLoaderTest, AMissingProcedureOffersNoRetry) {
  make();
  settle();
  // 9999 makes waitFor throw PGRST202. Asking again cannot bring the function into being, so the
  // panel shows the update text without a button.
  pending[0].complete(9999);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("admin-panel-error")), adminServerUpdateText());
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("admin-panel-retry")), nullptr);
}

TEST_F(AdminLoaderTest, RefreshKeepsTheValueAndOnlyTheNewestLoadApplies) {
  ValueNotifier<int> refresh(0);
  AdminLoader* loader = make(&refresh);
  settle();
  pending[0].complete(1);
  settle();
  // Two changes without an answer between them leave loads 2 and 3 open together, at pending[1]
  // and pending[2].
  refresh.setValue(1);  // load 2
  refresh.setValue(2);  // load 3
  settle();
  ASSERT_EQ(pending.size(), 3);
  EXPECT_EQ(textOf(QStringLiteral("loaded-value")), QStringLiteral("1"));  // kept while reloading
  // The newest load is answered first, so the answer to load 2 arrives when a newer value is
  // already on show.
  pending[2].complete(3);
  settle();
  pending[1].complete(2);  // older, later: dropped
  settle();
  EXPECT_EQ(textOf(QStringLiteral("loaded-value")), QStringLiteral("3"));
  refresh.setValue(3);
  settle();
  pending[3].complete(-1);  // a failed reload keeps the value and shows nothing
  settle();
  EXPECT_EQ(textOf(QStringLiteral("loaded-value")), QStringLiteral("3"));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("admin-panel-error")), nullptr);
  // Dropped and failed loads count too: the first load plus three refreshes makes 4.
  EXPECT_EQ(loader->loadsStarted(), 4);
}

class LoggedActionTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({900, 700});
    button = place(new QPushButton(QStringLiteral("Do it")));
    button->setObjectName(QStringLiteral("caller"));
  }
  void TearDown() override {
    if (!answer.isCompleted()) answer.complete(nullptr);
    settle();
    closeWindow();
    ViewWindowTest::TearDown();
  }
  // Counts the run before it waits, so a test can see that an action began while its answer is
  // still open. A null exception pointer means success; any other is rethrown as the action's
  // failure.
  static QCoro::Task<> act(Completer<std::exception_ptr> answer, int* runs) {
    ++*runs;
    const std::exception_ptr failure = co_await answer;
    if (failure) std::rethrow_exception(failure);
  }
  QCoro::Task<AdminActionOutcome> start(AdminActionOptions options) {
    // The action captures copies and not the fixture. The completer's copy shares its state with
    // answer, so a test that completes answer ends each run started with it.
    Completer<std::exception_ptr> a = answer;
    int* r = &runs;
    std::function<QCoro::Task<>(QString)> action = [a, r](QString reason) {
      reasons.append(reason);
      return act(a, r);
    };
    return runLoggedAdminActionOutcome(button, std::move(action), QStringLiteral("Run"), QStringLiteral("Done."),
                                       QStringLiteral("Runs the job."), QStringLiteral("Run the job"),
                                       std::move(options));
  }
  // Takes the first plain text field found in the window, so only one reason dialog may be open.
  // The settle before the click lets the confirm button react to the text, as it is off while no
  // reason is typed.
  void giveReason(const QString& reason) {
    auto* field = window->findChild<QPlainTextEdit*>();
    ASSERT_NE(field, nullptr);
    field->setPlainText(reason);
    settle();
    click(QStringLiteral("admin-reason-confirm"));
    clock.advance(400ms);
    settle();
  }
  QPushButton* button = nullptr;
  Completer<std::exception_ptr> answer;
  int runs = 0;
  // Static, so the action can append without capturing the fixture. It therefore outlives each
  // test, and a test that compares the list must clear it first.
  static inline QStringList reasons;
};

TEST_F(LoggedActionTest, ACancelledReasonRunsNothing) {
  reasons.clear();
  auto outcome = settleLater(start({}));
  settle();
  EXPECT_TRUE(button->isEnabled());  // no hold on the caller's controls
  EXPECT_FALSE(enabled(QStringLiteral("admin-reason-confirm")));  // until a reason is typed
  click(QStringLiteral("admin-reason-cancel"));
  clock.advance(400ms);
  settle();
  ASSERT_TRUE(outcome->done);
  EXPECT_EQ(outcome->value, AdminActionOutcome::cancelled);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(LoggedActionTest, NoLockWhileAnActionRunsTheViewStaysUsableAndASecondOneStarts) {
  reasons.clear();
  auto first = settleLater(start({}));
  settle();
  // The blanks around the text are cut off before the action gets it: "  ticket #42  " arrives as
  // "ticket #42".
  giveReason(QStringLiteral("  ticket #42  "));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(reasons, QStringList{QStringLiteral("ticket #42")});
  EXPECT_TRUE(button->isEnabled());
  // A second tap while the first runs asks its own reason and runs too.
  auto second = settleLater(start({}));
  settle();
  EXPECT_FALSE(second->done);
  giveReason(QStringLiteral("second"));
  EXPECT_EQ(runs, 2);
  // Both runs wait on copies of the same completer, so this one answer ends both.
  answer.complete(nullptr);
  settle();
  ASSERT_TRUE(first->done);
  ASSERT_TRUE(second->done);
  EXPECT_EQ(first->value, AdminActionOutcome::done);
  EXPECT_EQ(second->value, AdminActionOutcome::done);
  EXPECT_EQ(reasons, (QStringList{QStringLiteral("ticket #42"), QStringLiteral("second")}));
  EXPECT_EQ(textOf(QStringLiteral("snack-bar")), QStringLiteral("Done."));
}

TEST_F(LoggedActionTest, ALostAnswerIsReadAgainBeforeItsOutcomeIsTold) {
  struct Case {
    bool took;
    AdminActionOutcome want;
  };
  for (const Case c : {Case{true, AdminActionOutcome::done}, Case{false, AdminActionOutcome::unknown}}) {
    // A completer is answered once, so each pass needs a new one before start() copies it.
    answer = Completer<std::exception_ptr>();
    Completer<bool> reread;
    bool asked = false;
    AdminActionOptions options;
    options.recheck = [reread, &asked]() -> QCoro::Task<bool> {
      asked = true;
      return reread.future();
    };
    auto outcome = settleLater(start(std::move(options)));
    settle();
    giveReason(QStringLiteral("retry after stall"));
    // A timeout does not say whether the server carried out the action, so recheck is asked before
    // any outcome is told.
    answer.complete(std::make_exception_ptr(TimeoutError()));
    settle();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(outcome->done);
    EXPECT_TRUE(button->isEnabled());
    // A true answer proves that the action took effect and gives done. A false one gives unknown
    // and not failed.
    reread.complete(c.took);
    settle();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->value, c.want);
    EXPECT_EQ(textOf(QStringLiteral("snack-bar")), c.took ? QStringLiteral("Done.") : adminActionUnknownText());
  }
}

TEST_F(LoggedActionTest, ARefusalShowsTheFriendlyTextOrTheServerUpdate) {
  for (const auto& [code, want] : {std::pair{"PGRST202", adminServerUpdateText()},
                                   std::pair{"XX000", QStringLiteral("Something went wrong. Try again in a moment.")}}) {
    answer = Completer<std::exception_ptr>();
    auto outcome = settleLater(start({}));
    settle();
    giveReason(QStringLiteral("why"));
    answer.complete(std::make_exception_ptr(Error(QStringLiteral("PostgrestException"),
                                                  QString::fromLatin1(code) == u"PGRST202"
                                                      ? QStringLiteral("Could not find the function")
                                                      : QStringLiteral("boom"),
                                                  QString::fromLatin1(code))));
    settle();
    ASSERT_TRUE(outcome->done);
    // Here the server did answer, with an error, so the outcome is failed at once, unlike the
    // timeout, which ends as done or unknown.
    EXPECT_EQ(outcome->value, AdminActionOutcome::failed);
    EXPECT_EQ(textOf(QStringLiteral("snack-bar")), want);
  }
}

}  // namespace
}  // namespace qor::test
