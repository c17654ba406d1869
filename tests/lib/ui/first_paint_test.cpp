#include "lib/ui/first_paint.h"
#include "tests/support/harness/test_helpers.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace qor {
namespace {

// The step runs once, after a paint in the watched view (its own or a
// child's, as when an opaque child covers it), and never for a paint
// elsewhere or once the view is gone.
TEST(FirstPaintTest, RunsOnceAfterAPaintInsideTheView) {
  struct Case {
    const char* what;
    bool coveredByOpaqueChild;  // the view itself gets no paint
    bool destroyFirst;
    int expected;
  };
  const Case cases[] = {
      {"the view painted", false, false, 1},
      {"an opaque child covers the view", true, false, 1},
      {"the view destroyed between its paint and the step", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget other;
    other.resize(50, 50);
    auto top = std::make_unique<QWidget>();
    top->resize(200, 100);
    auto* layout = new QVBoxLayout(top.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* child = new QWidget;
    if (c.coveredByOpaqueChild) child->setAttribute(Qt::WA_OpaquePaintEvent);
    layout->addWidget(child);
    int runs = 0;
    afterFirstPaint(top.get(), [&runs] { ++runs; });
    other.show();
    other.repaint();
    test::pumpEvents();
    EXPECT_EQ(runs, 0) << "a paint of another window";
    top->show();
    if (c.destroyFirst) {
      top->repaint();
      top.reset();
    }
    test::pumpEvents();
    if (top) {
      top->repaint();
      test::pumpEvents();
    }
    EXPECT_EQ(runs, c.expected);
  }
}

}  // namespace
}  // namespace qor
