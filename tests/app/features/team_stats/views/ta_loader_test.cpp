// The team stats loader: skeleton, value, error with Retry, the value kept
// through reloads and failures, the newest load only, and the small shared
// text pieces.
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <stdexcept>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Loads that end when the test says so, newest last.
struct Loads {
  // One entry for each load, in the order started, so the index is the number of the load. None
  // ends by itself, which lets a test finish them in an order of its choice.
  QList<Completer<int>> held;
  QCoro::Task<int> next() {
    held << Completer<int>();
    return held.last().future();
  }
};

// Ends at once with an empty answer: a load that did not throw but brought nothing.
QCoro::Task<std::optional<int>> none() {
  co_return std::nullopt;
}

class TaLoaderTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({600, 400});
  }
  void TearDown() override {
    // Loads still open are completed and settled while the loader exists. Closing the window first
    // would leave them waiting for a widget that is gone.
    for (Completer<int>& c : loads.held)
      if (!c.isCompleted()) c.complete(0);
    settle();
    closeWindow();
    ViewWindowTest::TearDown();
  }
  TaLoader<int>* make() {
    auto* loader = new TaLoader<int>(
        [this] { return loads.next(); },
        [this](QWidget*, const int& value, std::function<void()> reload) -> QWidget* {
          ++builds;
          // Keeps the reload handed to the builder, so a test can call it the way a button inside
          // the built body would.
          reloadFromBody = std::move(reload);
          auto* label = new QLabel(QString::number(value));
          label->setObjectName(QStringLiteral("loaded-value"));
          return label;
        },
        QStringLiteral("the standings"), QStringLiteral("test-loader"));
    return place(loader);
  }
  Loads loads;
  int builds = 0;
  std::function<void()> reloadFromBody;
};

TEST_F(TaLoaderTest, ShowsTheValueKeepsItThroughReloadsAndFailuresAndRetries) {
  TaLoader<int>* loader = make();
  EXPECT_EQ(loader->objectName(), QStringLiteral("test-loader"));
  EXPECT_NE(shown(QStringLiteral("ta-loader-loading")), nullptr);
  // Checked before held[0] is used below, since indexing an empty list is not allowed.
  ASSERT_EQ(loads.held.size(), 1) << "loads once when made";

  // A failure before any value: the error line and Retry.
  loads.held[0].fail(std::make_exception_ptr(std::runtime_error("refused")));
  settle();
  // Only the start is compared; it holds the name given to the loader.
  EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith(QStringLiteral("Could not load the standings. ")));
  click(QStringLiteral("load-error-retry"));
  settle();
  ASSERT_EQ(loads.held.size(), 2);
  EXPECT_NE(shown(QStringLiteral("ta-loader-loading")), nullptr) << "retrying shows the skeleton again";
  loads.held[1].complete(7);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("loaded-value")), QStringLiteral("7"));

  // The builder's reload: the value stays while it runs and after it fails.
  reloadFromBody();
  settle();
  ASSERT_EQ(loads.held.size(), 3);
  EXPECT_EQ(textOf(QStringLiteral("loaded-value")), QStringLiteral("7"));
  loads.held[2].fail(std::make_exception_ptr(std::runtime_error("refused")));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("loaded-value")), QStringLiteral("7"));
  EXPECT_EQ(shown(QStringLiteral("load-error-text")), nullptr);
  EXPECT_TRUE(snackText().isEmpty()) << "the old value stays after a failure, without a word";

  // Two reloads: the older answer, coming last, is dropped.
  loader->reload();
  // There is no settle() between these calls, so loads 3 and 4 are open together. Each reload()
  // starts its load before it returns, which is why held[4] exists on the next line.
  loader->reload();
  loads.held[4].complete(9);
  settle();
  // The older load ends last with 8. Showing whichever answer came last would replace the 9, so
  // the loader has to know which load is its newest.
  loads.held[3].complete(8);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("loaded-value")), QStringLiteral("9"));
  EXPECT_EQ(loads.held.size(), 5);
}

TEST_F(TaLoaderTest, APaletteChangeBuildsAgainWithoutALoad) {
  make();
  loads.held[0].complete(3);
  settle();
  const int before = builds;
  // Only the notification is sent and the palette stays the same, so the notification alone must
  // cause the new build. The value 3 comes from what the loader kept, as no second load was
  // started.
  qorThemeChanges().notify();
  settle();
  EXPECT_EQ(builds, before + 1);
  EXPECT_EQ(loads.held.size(), 1);
  EXPECT_EQ(textOf(QStringLiteral("loaded-value")), QStringLiteral("3"));
}

TEST_F(TaLoaderTest, AnAnswerOfNoneIsAFailureWithTheGenericLine) {
  bool built = false;
  // The value type is itself optional here, so the loader must look inside the answer: an empty
  // one goes to the error line and never reaches the builder.
  place(new TaLoader<std::optional<int>>([] { return none(); },
                                         [&built](QWidget*, const std::optional<int>&, std::function<void()>) {
                                           built = true;
                                           return new QLabel;
                                         },
                                         QStringLiteral("the division table")));
  settle();
  EXPECT_FALSE(built);
  EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith(QStringLiteral("Could not load the division table. ")));
  EXPECT_NE(shown(QStringLiteral("load-error-retry")), nullptr);
}

TEST_F(TaLoaderTest, TheSharedTextPieces) {
  // A zone chip needs both a zone and a label.
  QWidget* empty = zoneChip(StandingsZone::drop, std::nullopt);
  // With half of the input missing the result is still a widget, limited to no size, so a row can
  // add it without a null check and it takes no room.
  EXPECT_EQ(empty->maximumSize(), QSize(0, 0));
  delete empty;
  empty = zoneChip(std::nullopt, QStringLiteral("Drop zone"));
  EXPECT_EQ(empty->maximumSize(), QSize(0, 0));
  delete empty;
  struct Case {
    StandingsZone zone;
    // A function and not a colour, so the expected value is read from the palette that is active
    // at the comparison.
    QColor (*color)();
  };
  for (const Case c : {Case{StandingsZone::drop, &QorColors::warning}, Case{StandingsZone::promotion, &QorColors::success},
                       Case{StandingsZone::clear, &QorColors::success}}) {
    QWidget* chip = zoneChip(c.zone, QStringLiteral("Zone"));
    auto* pill = qobject_cast<TaPill*>(chip);
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->label(), QStringLiteral("Zone"));
    EXPECT_EQ(pill->pillColor(), c.color());
    delete chip;
  }
  QWidget* caption = taCaption(QStringLiteral("Role depth"));
  EXPECT_EQ(textOfView(caption), QStringLiteral("ROLE DEPTH"));
  delete caption;
  // The tags must come out as written, because the text is not read as markup. The limit of two
  // lines is what makes this a QorElidedText.
  QWidget* small = taSmall(QStringLiteral("A <b>B</b>"), {}, 2, QStringLiteral("small"));
  EXPECT_EQ(textOfView(small), QStringLiteral("A <b>B</b>"));
  // Cut to its lines it holds a colour of its own: a palette change gives it the new ink.
  auto* elided = qobject_cast<QorElidedText*>(small);
  ASSERT_NE(elided, nullptr);
  EXPECT_EQ(elided->color(), QorColors::textSecondary());
  // The switch goes to light and back with a notification each time, so the ink must follow every
  // change and not just the first.
  QorColors::activate(QorPalette::light());
  qorThemeChanges().notify();
  EXPECT_EQ(elided->color(), QorColors::textSecondary());
  QorColors::activate(QorPalette::dark());
  qorThemeChanges().notify();
  EXPECT_EQ(elided->color(), QorColors::textSecondary());
  delete small;

  EXPECT_EQ(taCardDecoration(true).borderColor, QorColors::accentBorder());
  EXPECT_EQ(taCardDecoration(false).borderColor, QorColors::cardBorder());
  EXPECT_EQ(taCardDecoration(false).radius, 12);

  // A name opens the person menu, also the signed-in user's own.
  setCurrentUserIdForTesting([] { return std::optional<QString>(QStringLiteral("r1")); });
  QWidget* name = taPersonName(QStringLiteral("r1"), QStringLiteral("Ada <i>Kerr</i>"), QorType::bodyStyle());
  EXPECT_EQ(name->objectName(), QStringLiteral("person-r1"));
  auto* tap = qobject_cast<PersonTap*>(name);
  ASSERT_NE(tap, nullptr);
  EXPECT_TRUE(tap->isActive());
  auto* label = name->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  // A rider's name is free text. As plain text the <i> in it is shown as typed instead of turning
  // the name italic.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  delete name;
  // The override is shared beyond this test, so it is cleared here; otherwise later tests would
  // still run with r1 signed in.
  setCurrentUserIdForTesting({});
}

}  // namespace
}  // namespace qor::test
