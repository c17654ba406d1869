// Whether the cockpit shows inside the team car: the width's default, the
// stored choice and its toggle, and a store that fails.
#include "app/features/ds_live/car/car_view_switch.h"

#include "lib/base/prefs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor {
namespace {

// Drives a CarViewSwitch through load(), setWidth() and then showsCar() or toggle(), over an
// in-memory store that is new for each test. A stored choice beats the width; without one, 1400
// and up starts in the car, and missing plates hide it either way. The store declared here throws
// on reads and writes, so the last test shows the switch working from its own state.
class FailingPrefs : public Prefs {
 protected:
  const QJsonObject& values() const override { throw std::runtime_error("store unreadable"); }
  void replaceValues(QJsonObject) override { throw std::runtime_error("store unwritable"); }
};

class CarViewSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override { setPrefsForTesting(&store); }
  // The pointer is global, so it is cleared before the store member is destroyed.
  void TearDown() override { setPrefsForTesting(nullptr); }
  MemoryPrefs store;
};

TEST_F(CarViewSwitchTest, WideWindowsStartInTheCarUntilAChoiceIsStored) {
  const struct {
    std::optional<bool> stored;
    double width;
    bool plates, car;
  } cases[] = {{std::nullopt, 1399, true, false}, {std::nullopt, 1400, true, true}, {std::nullopt, 1600, false, false},
               {false, 1600, true, false},        {true, 1200, true, true},         {true, 1200, false, false}};
  for (const auto& c : cases) {
    if (c.stored) {
      store.setBool("ds_live_car_view", *c.stored);
    } else {
      // The rows share one store: a row without a choice must not inherit one from a row before
      // it.
      store.remove("ds_live_car_view");
    }
    CarViewSwitch view;
    EXPECT_EQ(view.load(), c.stored.has_value());
    view.setWidth(c.width);
    EXPECT_EQ(view.showsCar(c.plates), c.car) << c.width << " wide, plates " << c.plates;
  }
}

TEST_F(CarViewSwitchTest, TheToggleFlipsWhatIsShownAndTheChoiceHoldsForTheNextScreen) {
  CarViewSwitch first;
  first.load();
  first.setWidth(1600);
  EXPECT_FALSE(first.toggle()) << "the car shown by width goes";
  EXPECT_EQ(store.getBool("ds_live_car_view"), false);
  EXPECT_FALSE(first.showsCar(true));

  // Shares nothing with the first switch but the stored false, which beats the 1600 width.
  CarViewSwitch next;
  next.load();
  next.setWidth(1600);
  EXPECT_FALSE(next.showsCar(true));
  EXPECT_TRUE(next.toggle());
  EXPECT_FALSE(next.showsCar(false)) << "without plates the choice flips but nothing shows";
  EXPECT_EQ(store.getBool("ds_live_car_view"), true);
}

TEST_F(CarViewSwitchTest, AFailingStoreKeepsTheDefaultByWidthAndStillFlipsThisScreen) {
  FailingPrefs failing;
  setPrefsForTesting(&failing);
  CarViewSwitch view;
  EXPECT_FALSE(view.load());
  view.setWidth(1600);
  EXPECT_TRUE(view.showsCar(true));
  EXPECT_FALSE(view.toggle());
  EXPECT_FALSE(view.showsCar(true));
  // `failing` dies with this body, before TearDown runs.
  setPrefsForTesting(&store);
}

}  // namespace
}  // namespace qor
