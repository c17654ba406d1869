#include "app/main/app_root.h"

#include "tests/support/harness/test_helpers.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A child that paints all of itself, as the signed-in shell's backdrop does.
class OpaqueCover : public QWidget {
 public:
  explicit OpaqueCover(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// The after-first-frame work (and the benchmark's quit) runs once the root
// view's first frame is drawn, also when an opaque child covers the whole root
// view so that the root view itself gets no paint.
TEST(AppRootTest, AfterFirstFrameRunsOnceWhateverPartOfTheRootViewPaints) {
  for (const bool covered : {false, true}) {
    SCOPED_TRACE(covered ? "covered by an opaque child" : "the root view paints");
    AppRoot root;
    root.resize(400, 300);
    int runs = 0;
    root.afterFirstFrame([&runs] { ++runs; });
    auto* content = new QWidget;
    if (covered) {
      auto* layout = new QVBoxLayout(content);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->addWidget(new OpaqueCover(content));
    }
    root.setContent(content);
    test::pumpEvents();
    EXPECT_EQ(runs, 0) << "nothing is drawn before the window shows";

    root.show();
    ASSERT_TRUE(test::waitUntil([&runs] { return runs > 0; }));
    content->update();
    test::pumpEvents();
    EXPECT_EQ(runs, 1);
  }
}

}  // namespace
}  // namespace qor
