/*
 * Tests RiderEnergyTraceLoader inside a real layout, with loads that the test itself ends. The
 * fixture hands the panel a fetch function that notes the rider id in asked and returns the future
 * of a new Completer kept in loads. A test then completes or fails a Completer and looks at the
 * panel's height and at whether the empty view is there.
 */
#include "app/features/peloton/v2/rider_energy_trace_loader.h"
#include "lib/base/async.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {
namespace {

// The panel in a column with room to spare, as the rider sheet holds it.
class RiderEnergyTraceLoaderTest : public VirtualTimeTest {
 protected:
  void TearDown() override {
    // This runs before host is reset, so the panel still exists when its load ends. Loads a test
    // has already ended are completed once more here, which Completer has to tolerate.
    for (auto& load : loads) load.complete(std::nullopt);  // no load left suspended
    host.reset();
    pumpEvents();
  }
  RiderEnergyTraceLoader* place(RiderEnergyTraceLoader::EmptyBuilder empty) {
    // Replacing host destroys the previous one together with its panel, so place can be called
    // repeatedly within one test.
    host = std::make_unique<QWidget>();
    host->resize(400, 600);
    auto* column = new QVBoxLayout(host.get());
    auto* panel = new RiderEnergyTraceLoader(
        QStringLiteral("r1"), QMargins(0, 0, 0, 18), std::move(empty),
        [this](QString riderId) {
          asked << riderId;
          loads.append(Completer<std::optional<RiderEnergyTrace>>());
          return loads.last().future();
        },
        host.get());
    column->addWidget(panel);
    // The height checks need the layout to have run, hence the show and the pumped events.
    host->show();
    pumpEvents();
    return panel;
  }
  static QWidget* emptyView() {
    auto* label = new QLabel(QStringLiteral("No energy data yet"));
    label->setObjectName(QStringLiteral("energyEmpty"));
    // Gives the label a height of its own, so a panel holding it cannot stay at 0.
    label->setMinimumHeight(40);
    return label;
  }
  QLabel* shownEmpty() const { return host->findChild<QLabel*>(QStringLiteral("energyEmpty")); }

  std::unique_ptr<QWidget> host;
  QList<Completer<std::optional<RiderEnergyTrace>>> loads;
  QStringList asked;
};

TEST_F(RiderEnergyTraceLoaderTest, NothingShowsWhileLoadingThenTheEmptyViewOrStillNothing) {
  struct Case {
    bool withEmpty;
    bool fails;
  };
  // A failed load must look like one without a trace. With no builder (nullptr) the panel stays at
  // height 0 even after loading.
  for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "empty view " << c.withEmpty << ", failing " << c.fails);
    loads.clear();
    RiderEnergyTraceLoader* panel = place(c.withEmpty ? RiderEnergyTraceLoader::EmptyBuilder(emptyView) : nullptr);
    EXPECT_TRUE(panel->isLoading());
    EXPECT_EQ(panel->height(), 0);
    EXPECT_EQ(shownEmpty(), nullptr);
    if (c.fails) {
      loads.last().fail(std::make_exception_ptr(std::runtime_error("offline")));
    } else {
      loads.last().complete(std::nullopt);
    }
    pumpEvents();
    EXPECT_FALSE(panel->isLoading());
    EXPECT_EQ(shownEmpty() != nullptr, c.withEmpty);
    EXPECT_EQ(panel->height() > 0, c.withEmpty);
  }
}

TEST_F(RiderEnergyTraceLoaderTest, AnotherRiderStartsANewLoadAndTheOldOneIsNotWatched) {
  RiderEnergyTraceLoader* panel = place(emptyView);
  loads.last().complete(std::nullopt);
  ASSERT_NE(shownEmpty(), nullptr);

  panel->setRiderId(QStringLiteral("r2"));
  EXPECT_EQ(asked, (QStringList{"r1", "r2"}));
  EXPECT_EQ(shownEmpty(), nullptr);  // nothing again until the new load ends
  // The loads are now r1 at index 0, r2 at 1 and r3 at 2. Ending the r2 load must neither stop the
  // loading state nor bring up the empty view, as the panel waits for r3 by then.
  panel->setRiderId(QStringLiteral("r3"));
  loads[1].complete(std::nullopt);  // r2's late answer
  EXPECT_TRUE(panel->isLoading());
  EXPECT_EQ(shownEmpty(), nullptr);
  loads[2].complete(std::nullopt);
  EXPECT_NE(shownEmpty(), nullptr);

  // This system's own source ends at once, without a trace.
  RiderEnergyTraceLoader plain(QStringLiteral("r1"), QMargins(0, 4, 0, 4), emptyView);
  EXPECT_FALSE(plain.isLoading());
  EXPECT_NE(plain.findChild<QLabel*>(QStringLiteral("energyEmpty")), nullptr);
}

}  // namespace
}  // namespace qor::test
