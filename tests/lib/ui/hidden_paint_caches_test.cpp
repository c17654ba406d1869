#include "lib/ui/hidden_paint_caches.h"
#include "tests/support/harness/test_helpers.h"

#include <QWidget>

#include <memory>

namespace qor {
namespace {

// Only widgets off screen let go: a hidden window, or a shown window whose
// page is hidden (a branch in the background); a widget shown keeps its
// pictures, and one destroyed is never called again.
TEST(HiddenPaintCachesTest, ReleasesOnlyWhatIsNotShownAndForgetsTheDestroyed) {
  QWidget window;
  auto* shownPage = new QWidget(&window);
  auto* hiddenPage = new QWidget(&window);
  auto* onScreen = new QWidget(shownPage);
  auto* behind = new QWidget(hiddenPage);
  auto gone = std::make_unique<QWidget>();
  window.show();
  hiddenPage->hide();
  int onScreenReleases = 0, behindReleases = 0, goneReleases = 0;
  releasePaintCacheWhileHidden(onScreen, [&] { ++onScreenReleases; });
  releasePaintCacheWhileHidden(behind, [&] { ++behindReleases; });
  releasePaintCacheWhileHidden(gone.get(), [&] { ++goneReleases; });
  releasePaintCacheWhileHidden(nullptr, [] { FAIL() << "no widget, nothing kept"; });

  EXPECT_EQ(releaseHiddenPaintCaches(), 2);
  EXPECT_EQ(onScreenReleases, 0);
  EXPECT_EQ(behindReleases, 1);
  EXPECT_EQ(goneReleases, 1);

  gone.reset();
  hiddenPage->show();
  window.hide();
  EXPECT_EQ(releaseHiddenPaintCaches(), 2) << "the whole window hidden";
  EXPECT_EQ(onScreenReleases, 1);
  EXPECT_EQ(behindReleases, 2);
  EXPECT_EQ(goneReleases, 1);
}

}  // namespace
}  // namespace qor
