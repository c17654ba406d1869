#include "app/core/widgets/qor_tab_bar.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

// A bar squeezed into a narrow window elides its labels; one told never to
// elide keeps every label whole and scrolls instead.
TEST(QorTabBarTest, ANarrowBarElidesUnlessToldToScroll) {
  for (const bool elides : {true, false}) {
    QorTabBar bar;
    bar.setExpanding(false);
    bar.setUsesScrollButtons(true);
    if (!elides) bar.setElideMode(Qt::ElideNone);
    for (const char* label : {"Moderation", "Communications", "Seasons", "Results"})
      bar.addTab(QString::fromLatin1(label));
    bar.resize(220, bar.sizeHint().height());
    bar.show();
    for (int i = 0; i < bar.count(); ++i) {
      const int full = int(std::ceil(QFontMetricsF(QorTabBar::labelFont()).horizontalAdvance(bar.tabText(i))));
      if (elides)
        EXPECT_LT(bar.tabRect(i).width(), full + 32) << i;
      else
        EXPECT_GT(bar.tabRect(i).width(), full + 32) << i;
    }
  }
}

}  // namespace
}  // namespace qor
