// The kit's date and time pickers: where they open, what each way out
// answers, and the days in the palette's colours.
#include "app/core/widgets/qor_date_picker.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>
#include <QTimeEdit>

#include <memory>

namespace qor {
namespace {

// Holds what a picker answered. A cancelled picker and one still open both leave the value empty,
// so the flag is what tells them apart.
template <class T>
struct Answer {
  bool done = false;
  std::optional<T> value;
};

// Waits for the picker and stores its answer. The task and the shared pointer are parameters, so
// they live in the coroutine's own frame after the caller has returned, and the answer stays valid
// even if a test stops early. The flag is set last, so whoever sees it true can read the value.
QCoro::Task<> keepDate(QCoro::Task<std::optional<QDate>> shown, std::shared_ptr<Answer<QDate>> out) {
  out->value = co_await std::move(shown);
  out->done = true;
}

QCoro::Task<> keepTime(QCoro::Task<std::optional<QTime>> shown, std::shared_ptr<Answer<QTime>> out) {
  out->value = co_await std::move(shown);
  out->done = true;
}

// Opens pickers over one real, active window and works them as a user would. The ask helpers start
// a picker without waiting for it, the test clicks or types, and the answered helper then waits
// for the result.
class QorDatePickerTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    // A process-wide override, which is why TearDown puts it back to none for the tests that
    // follow.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    window.resize(900, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus needs an active window, and the Escape case sends its key to the focused
    // widget. A fatal failure here makes GoogleTest skip the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    test::ThemeStateTest::TearDown();
  }
  // Returns while the picker is still open: the detached coroutine stays suspended until a way out
  // is taken. Events are pumped once so that the picker's widgets can be found by the next line of
  // the test.
  std::shared_ptr<Answer<QDate>> askDate(QString help, QDate first, QDate last, QDate initial) {
    auto out = std::make_shared<Answer<QDate>>();
    startDetached(keepDate(pickQorDate(&window, std::move(help), first, last, initial), out));
    test::pumpEvents();
    return out;
  }
  std::shared_ptr<Answer<QTime>> askTime(QString help, QTime initial) {
    auto out = std::make_shared<Answer<QTime>>();
    startDetached(keepTime(pickQorTime(&window, std::move(help), initial), out));
    test::pumpEvents();
    return out;
  }
  // With the default type a bare key matches any widget, which suits the checks that a help line
  // is absent.
  template <class W = QWidget>
  W* shown(const QString& key) {
    return test::findShown<W>(&window, key);
  }
  void click(const QString& key) {
    auto* button = shown<QPushButton>(key);
    // A fatal assertion leaves only this helper, not the test that called it. The test then goes
    // on to its own wait for an answer, which is asserted too.
    ASSERT_NE(button, nullptr) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    test::pumpEvents();
  }
  template <class T>
  bool answered(const std::shared_ptr<Answer<T>>& out) {
    return test::waitUntil([&] { return out->done; });
  }

  QWidget window;
};

// Where the month opens and what each way out answers.
TEST_F(QorDatePickerTest, TheMonthOpensInsideItsRangeAndAnswersTheDayOrNone) {
  const QDate first(2027, 1, 1), last(2027, 12, 31);
  // The start date is held inside the range: 1 May 2029 opens on 31 December 2027, 1 May 2020
  // opens on 1 January 2027, and an invalid date also opens on the first day.
  const struct {
    const char* name;
    QDate initial;
    QDate opens;
  } openings[] = {{"inside", QDate(2027, 3, 3), QDate(2027, 3, 3)},
                  {"after the range", QDate(2029, 5, 1), last},
                  {"before the range", QDate(2020, 5, 1), first},
                  {"no date", QDate(), first}};
  for (const auto& c : openings) {
    SCOPED_TRACE(c.name);
    auto out = askDate(QStringLiteral("First race (league date)"), first, last, c.initial);
    auto* month = shown<QCalendarWidget>(QStringLiteral("qor-date-picker-month"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->selectedDate(), c.opens);
    EXPECT_EQ(month->minimumDate(), first);
    EXPECT_EQ(month->maximumDate(), last);
    EXPECT_EQ(month->firstDayOfWeek(), Qt::Monday);
    click(QStringLiteral("qor-date-picker-ok"));
    ASSERT_TRUE(answered(out));
    // OK with nothing picked answers the day the month opened on, not the date passed in, so 1 May
    // 2020 comes back as 1 January 2027.
    EXPECT_EQ(out->value, std::optional<QDate>(c.opens));
  }

  auto cancelled = askDate(QStringLiteral("Skip this date"), first, last, QDate(2027, 6, 1));
  EXPECT_EQ(shown<QorStateText>(QStringLiteral("qor-date-picker-help"))->text(), QStringLiteral("Skip this date"));
  click(QStringLiteral("qor-date-picker-cancel"));
  ASSERT_TRUE(answered(cancelled));
  EXPECT_EQ(cancelled->value, std::nullopt);

  // No help, no help line; Enter on a day answers it at once.
  auto entered = askDate(QString(), first, last, QDate(2027, 6, 1));
  EXPECT_EQ(shown(QStringLiteral("qor-date-picker-help")), nullptr);
  auto* month = shown<QCalendarWidget>(QStringLiteral("qor-date-picker-month"));
  ASSERT_NE(month, nullptr);
  // Moves the selection from the 1st to the 9th, so the answer shows that Enter takes the current
  // selection and not the opening date.
  month->setSelectedDate(QDate(2027, 6, 9));
  // The day grid is an internal child of Qt's calendar, so it is found by its public base class.
  // It needs the focus and the key itself.
  auto* days = month->findChild<QAbstractItemView*>();
  ASSERT_NE(days, nullptr);
  days->setFocus();
  QTest::keyClick(days, Qt::Key_Return);
  ASSERT_TRUE(answered(entered));
  EXPECT_EQ(entered->value, std::optional<QDate>(QDate(2027, 6, 9)));

  auto escaped = askDate(QString(), first, last, QDate(2027, 6, 1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_TRUE(answered(escaped));
  EXPECT_EQ(escaped->value, std::nullopt);

  // The bounds are swapped, from 31 December back to 1 January. Nothing is clicked here, so the
  // empty answer has to come from the picker alone.
  auto backwards = askDate(QString(), last, first, first);
  ASSERT_TRUE(answered(backwards)) << "a range that ends before it starts offers nothing";
  EXPECT_EQ(backwards->value, std::nullopt);
  // After all the ways out above, no modal may be left over the window.
  EXPECT_TRUE(test::waitUntil([&] { return QorModal::topmost(&window) == nullptr; }));
}

// Weekends read like any other day, in the palette that is active, and follow a switch.
TEST_F(QorDatePickerTest, EveryDayIsInThePalettesTextColourAndFollowsASwitch) {
  auto out = askDate(QString(), QDate(2027, 1, 1), QDate(2027, 12, 31), QDate(2027, 3, 6));
  auto* month = shown<QCalendarWidget>(QStringLiteral("qor-date-picker-month"));
  ASSERT_NE(month, nullptr);
  // Qt's calendar colours Saturday and Sunday red by default, so both must be overridden;
  // Wednesday stands for the ordinary days.
  for (Qt::DayOfWeek day : {Qt::Wednesday, Qt::Saturday, Qt::Sunday})
    EXPECT_EQ(month->weekdayTextFormat(day).foreground().color(), QorColors::textPrimary()) << day;
  const QColor dark = QorColors::textPrimary();
  QorColors::activate(QorPalette::light());
  // Activating a palette comes first, so that listeners called by this notification read the new
  // colours.
  qorThemeChanges().notify();
  // Guards the next check: if both palettes had the same text colour, a calendar that ignored the
  // switch would pass as well.
  ASSERT_NE(QorColors::textPrimary(), dark);
  EXPECT_EQ(month->weekdayTextFormat(Qt::Sunday).foreground().color(), QorColors::textPrimary());
  click(QStringLiteral("qor-date-picker-cancel"));
  ASSERT_TRUE(answered(out));
}

// The time opens at the given minute and answers whole minutes.
TEST_F(QorDatePickerTest, TheTimeOpensAtItsMinuteAndAnswersWholeMinutesOrNone) {
  // The minute shown is also the minute answered: 07:05:42 opens and answers as 07:05. An invalid
  // time opens at midnight, and OK then answers 00:00 rather than no time.
  const struct {
    const char* name;
    QTime initial;
    QTime opens;
  } cases[] = {{"a minute", QTime(20, 0), QTime(20, 0)},
               {"seconds dropped", QTime(7, 5, 42), QTime(7, 5)},
               {"no time", QTime(), QTime(0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto out = askTime(QStringLiteral("Start time (league time)"), c.initial);
    auto* field = shown<QTimeEdit>(QStringLiteral("qor-time-picker-field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->time(), c.opens);
    EXPECT_EQ(field->displayFormat(), QStringLiteral("HH:mm"));
    click(QStringLiteral("qor-time-picker-ok"));
    ASSERT_TRUE(answered(out));
    EXPECT_EQ(out->value, std::optional<QTime>(c.opens));
  }
  auto cancelled = askTime(QString(), QTime(18, 30));
  EXPECT_EQ(shown(QStringLiteral("qor-time-picker-help")), nullptr);
  click(QStringLiteral("qor-time-picker-cancel"));
  ASSERT_TRUE(answered(cancelled));
  // Cancel answers nothing, not the 18:30 the field opened with.
  EXPECT_EQ(cancelled->value, std::nullopt);
}

}  // namespace
}  // namespace qor
