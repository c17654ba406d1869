/*
 * Swaps the content of a scroll area and checks that the reader's place and the keyboard focus
 * carry over. The fixture shows 40 rows of 50 px, 2000 px in a 200 px high area, so the bar has
 * room to hold a position. Tests pump events after each swap, because layout and the removal of
 * the old content go through the event loop.
 */
#include "app/core/widgets/kept_scroll_area.h"

#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor {
namespace {

// A column of `rows` fixed rows, 50 px each, with a named field in the middle.
QWidget* column(int rows) {
  auto* content = new QWidget;
  auto* box = new QVBoxLayout(content);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  for (int i = 0; i < rows; ++i) {
    auto* row = i == rows / 2 ? static_cast<QWidget*>(new QLineEdit) : new QWidget;
    if (i == rows / 2) row->setObjectName(QStringLiteral("field"));
    row->setFixedHeight(50);
    box->addWidget(row);
  }
  return content;
}

class KeptScrollAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area = new QorKeptScrollArea(&window);
    window.resize(300, 200);
    area->resize(300, 200);
    area->replaceContent(column(40));
    window.show();
    // The bar gets its range from the layout. A test that set 700 before this would have the value
    // cut to whatever range existed then.
    test::pumpEvents();
  }
  QScrollBar* bar() const { return area->verticalScrollBar(); }
  QWidget window;
  QorKeptScrollArea* area = nullptr;
};

TEST_F(KeptScrollAreaTest, NewContentOpensWhereTheReaderWas) {
  bar()->setValue(700);
  // A QPointer turns null when its object is destroyed, so the deletion can be seen without
  // touching freed memory.
  QPointer<QWidget> old = area->widget();
  area->replaceContent(column(40));
  test::pumpEvents();
  EXPECT_EQ(bar()->value(), 700);
  EXPECT_TRUE(old.isNull()) << "the old content went, later";
}

// Content that grows after it is shown (a card that loads) reaches the held
// place; a move of the reader's own before that takes over from it.
TEST_F(KeptScrollAreaTest, TheHeldPlaceWaitsForTheContentUntilTheReaderMoves) {
  for (const bool readerMoves : {false, true}) {
    SCOPED_TRACE(readerMoves);
    bar()->setValue(1200);
    // Five rows make 250 px in a 200 px area, so the bar can't reach 1200 and the position stays
    // pending. The 40 rows added below bring it to 2250 px, enough to scroll there.
    auto* content = column(5);
    area->replaceContent(content);
    test::pumpEvents();
    EXPECT_EQ(area->pendingPosition(), std::optional<int>(1200));
    if (readerMoves) bar()->setValue(10);
    EXPECT_EQ(area->pendingPosition().has_value(), !readerMoves);
    for (int i = 0; i < 40; ++i) {
      auto* row = new QWidget;
      row->setFixedHeight(50);
      content->layout()->addWidget(row);
    }
    test::pumpEvents();
    EXPECT_EQ(bar()->value(), readerMoves ? 10 : 1200);
    EXPECT_FALSE(area->pendingPosition().has_value());
  }
}

TEST_F(KeptScrollAreaTest, TheFocusMovesToTheFieldOfTheSameName) {
  // Qt reports a focus widget only while one of the application's windows is active.
  QApplication::setActiveWindow(&window);
  auto* field = area->widget()->findChild<QLineEdit*>(QStringLiteral("field"));
  field->setFocus();
  test::pumpEvents();
  ASSERT_EQ(QApplication::focusWidget(), field);
  area->replaceContent(column(40));
  test::pumpEvents();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "field");
  EXPECT_TRUE(area->widget()->isAncestorOf(QApplication::focusWidget()));
}

}  // namespace
}  // namespace qor
