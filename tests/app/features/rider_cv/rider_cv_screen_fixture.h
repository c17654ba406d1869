#pragma once

// The rider CV page over the local backend's demo league: Tomas Reyes
// (rider@demo.qorvane.test, the Harbour Flyers' captain) and his teammate
// Ben Ivanova have whole CVs; motion is reduced and the palette, the
// disclosure memory and the faults are put back afterwards.
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/features/rider_cv/screens/rider_cv_screen.h"
#include "app/features/rider_cv/views/cv_body.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/demo_page_fixture.h"
#include "tests/support/harness/test_helpers.h"

namespace qor::test {

inline const QString kCvTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
inline const QString kCvBen = QStringLiteral("50000000-0000-4000-8000-000000000001");

class RiderCvScreenTest : public DemoPageTest {
 protected:
  void SetUp() override {
    DemoPageTest::SetUp();
    loadDemoLeague();
    openWindow({1280, 900});
  }
  // The CV page of `riderId` placed in the window, once its read has ended.
  RiderCvScreen* openCv(const QString& riderId) {
    auto* screen = place(new RiderCvScreen(riderId));
    EXPECT_TRUE(waitFor([screen] { return screen->state() != QorScreen::State::idle && !screen->isLoading(); }));
    settle();
    return screen;
  }
  void usePalette(bool light) {
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    qorThemeChanges().notify();
    settle();
  }
  void resizeTo(int width) {
    window->resize(width, 900);
    settle();
  }
  // The note under a section's title, or "" without one.
  QString noteOf(const char* section) const {
    return textOf(QString::fromLatin1(section) + QStringLiteral("-note"));
  }
  bool sectionShown(const char* key) const { return shown(QString::fromLatin1(key)) != nullptr; }
};

}  // namespace qor::test
