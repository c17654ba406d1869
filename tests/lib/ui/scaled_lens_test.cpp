#include "lib/ui/scaled_lens.h"
#include "tests/support/harness/test_helpers.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

std::string str(QRect r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

QPushButton* button(const QString& name, QRect at, QWidget* parent) {
  auto* b = new QPushButton(name, parent);
  b->setObjectName(name);
  b->setGeometry(at);
  return b;
}

// A window with a picture under a lens whose content holds buttons: one
// straight in it, one in a panel of it, one in a lens inside it.
struct LensedWindow {
  QWidget window;
  QWidget* picture = new QWidget(&window);
  ScaledLens* lens = new ScaledLens(&window);
  QWidget* content = new QWidget;
  QWidget* panel = new QWidget(content);
  ScaledLens* innerLens = new ScaledLens(content);
  QWidget* innerContent = new QWidget;
  QPushButton* plain = button("plain", {20, 30, 100, 40}, content);
  QPushButton* inPanel = button("in-panel", {40, 50, 100, 40}, panel);
  QPushButton* inInnerLens = button("in-inner-lens", {20, 20, 120, 60}, innerContent);

  LensedWindow() {
    window.resize(600, 400);
    picture->setGeometry(window.rect());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    lens->setGeometry(50, 40, 300, 200);
    panel->setGeometry(200, 100, 300, 200);
    innerLens->setGeometry(100, 250, 100, 60);
    // Each button's text was set before it was inside a lens, which makes
    // (and caches) its accessible interface.
    lens->setContent(content);
    innerLens->setContent(innerContent);
    innerLens->place(QSize(200, 120), 1, 1);
    window.show();
    test::pumpEvents();
  }

  // Where `b` is drawn, in global coordinates, through the lenses it is in.
  QRect drawn(QPushButton* b) const {
    ScaledLens* inner = innerContent->isAncestorOf(b) ? innerLens : nullptr;
    QRectF r(QPointF(b->mapTo(inner ? innerContent : content, QPoint(0, 0))), QSizeF(b->size()));
    if (inner) r = inner->transform().mapRect(r).translated(QPointF(inner->mapTo(content, QPoint(0, 0))));
    return lens->transform().mapRect(r).toAlignedRect().translated(lens->mapToGlobal(QPoint(0, 0)));
  }

  // What a hit test from `from` down finds at `at` (global).
  static QObject* hitAt(QWidget* from, QPoint at) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(from);
    while (QAccessibleInterface* inside = face->childAt(at.x(), at.y())) face = inside;
    return face->object();
  }
};

// Laid out at twice its size and drawn grown to 0.9 about its centre, a
// lens's content is reported to the accessibility tree where it is drawn:
// each button's rectangle, and a hit test from the window at its drawn
// centre (past the picture under the lens), lenses inside lenses composing;
// interfaces made before the lens drew transformed included. Drawn 1:1
// again, each is where it is laid out.
TEST(ScaledLensTest, TheAccessibilityTreeFindsTheContentWhereTheLensDrawsIt) {
  LensedWindow w;
  w.lens->place(w.lens->size(), 1, 1);
  ASSERT_FALSE(w.lens->isTransformed());
  QAccessibleInterface* queriedBefore = QAccessible::queryAccessibleInterface(w.plain);
  ASSERT_NE(queriedBefore, nullptr);
  EXPECT_EQ(str(queriedBefore->rect()), str(QRect(w.plain->mapToGlobal(QPoint(0, 0)), w.plain->size())));

  w.lens->place(QSize(600, 400), 0.9, 1);
  ASSERT_TRUE(w.lens->isTransformed());
  // A button come into the content while it is drawn transformed, its
  // interface made outside.
  QPushButton* cameLater = button("came-later", {20, 150, 100, 40}, nullptr);
  cameLater->setParent(w.content);
  cameLater->show();
  test::pumpEvents();

  EXPECT_EQ(str(queriedBefore->rect()), str(w.drawn(w.plain))) << "the interface queried at 1:1";
  for (QPushButton* b : {w.plain, w.inPanel, w.inInnerLens, cameLater}) {
    SCOPED_TRACE(b->objectName().toStdString());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
    ASSERT_NE(face, nullptr);
    const QRect drawn = w.drawn(b);
    EXPECT_NE(drawn.topLeft(), b->mapToGlobal(QPoint(0, 0))) << "drawn elsewhere than laid out";
    EXPECT_EQ(str(face->rect()), str(drawn));
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), b->text());
    EXPECT_EQ(w.hitAt(&w.window, drawn.center()), b);
  }

  w.lens->place(w.lens->size(), 1, 1);
  ASSERT_FALSE(w.lens->isTransformed());
  for (QPushButton* b : {w.plain, w.inPanel}) {
    SCOPED_TRACE(b->objectName().toStdString());
    const QRect laidOut(b->mapToGlobal(QPoint(0, 0)), b->size());
    EXPECT_EQ(str(QAccessible::queryAccessibleInterface(b)->rect()), str(laidOut));
    EXPECT_EQ(w.hitAt(w.lens, laidOut.center()), b);
  }
}

}  // namespace
}  // namespace qor
