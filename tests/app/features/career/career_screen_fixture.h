/*
 * Gives the career page tests a ready page in a window, with helpers that find its parts by object
 * name. A test signs in first, if it needs a rider, then sets any faults or held replies, and then
 * calls open(), because the page starts to read as soon as it is open. SetUp replaces state shared
 * by the whole process, such as the feature registry, the clipboard and the motion setting, and
 * TearDown has to put it back for the next test.
 */
#pragma once

// The career page against the local backend's demo league, signed in as the
// demo rider (Tomas Reyes), motion reduced.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_route_def.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/career/screens/career_screen.h"
#include "app/features/career/views/career_gallery.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <gtest/gtest.h>

namespace qor {
void installCareerFeature(FeatureRegistry& registry);
}

namespace qor::test {

inline const char* kCareerRider = "rider@demo.qorvane.test";
inline const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
inline const QByteArray kCareerServerDown = R"({"code":"XX000","message":"boom","details":null,"hint":null})";

class CareerScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(true);
    setClipboardForTesting(&clip);
    loadDemoLeague();
    // The registry is a single shared instance, so it is emptied first and then holds the career
    // feature alone; open() depends on that feature's route and screen.
    FeatureRegistry::instance().clear();
    installCareerFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // Faults go and held replies are let out before the window closes, so that reads still waiting
    // can finish while the page exists.
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    FeatureRegistry::instance().clear();
    // usePalette() changes the palette for the whole process, so the dark one is put back and
    // announced.
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    setPlatformReduceMotionForTesting(std::nullopt);
    // The clipboard in use is this fixture's own member; the pointer has to be withdrawn before
    // the fixture is destroyed.
    setClipboardForTesting(nullptr);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // "/career" built as the router builds it, in a window of `size`; waits
  // for the first load (and the gallery's) unless told not to.
  CareerScreen* open(QSize size = {1280, 2400}, bool wait = true) {
    const std::optional<ScreenRequest> request = appScreenRequestForLocation(QStringLiteral("/career"));
    EXPECT_TRUE(request.has_value());
    EXPECT_EQ(request->screen, QStringLiteral("CareerScreen"));
    // A test may call open() several times. Each call closes the window before it, so use only the
    // screen returned last.
    if (window) closeWindow();
    openWindow(size);
    QWidget* page = ScreenRegistry::instance().build(*request, [](const ScreenRequest&) { return nullptr; });
    auto* screen = qobject_cast<CareerScreen*>(page);
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    place(screen);
    if (wait) {
      EXPECT_TRUE(waitFor([&] { return !screen->isLoading() && !screen->readsRunning(); }));
      // A gallery without rows also ends this wait. A test that needs the pictures must wait for
      // isLoaded() itself after opening the section.
      EXPECT_TRUE(waitFor([&] { return screen->gallery()->isLoaded() || screen->gallery()->rows().isEmpty(); }));
      settle();
    }
    return screen;
  }
  QorCollapsibleSection* section(const QString& key) const { return shown<QorCollapsibleSection>(key); }
  void openSection(const QString& key) {
    QorCollapsibleSection* s = section(key);
    ASSERT_NE(s, nullptr) << key.toStdString();
    // toggle() on a section that is already open would close it, so the state is checked first.
    if (!s->isOpen()) s->toggle();
    settle();
  }
  QString summaryOf(const QString& key) const {
    QorCollapsibleSection* s = section(key);
    return s ? s->options().subtitle : QString();
  }
  // The newest snack bar's line, the timed ones' too.
  QString lastSnack() const {
    // The timed snack bar has its own text widget; only when that is empty does the line come from
    // snackText().
    const QString timed = textOf(QStringLiteral("snack-bar-text"));
    return timed.isEmpty() ? snackText() : timed;
  }
  void usePalette(bool light) {
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    qorThemeChanges().notify();
    settle();
  }

  MemoryClipboard clip;
};

}  // namespace qor::test
