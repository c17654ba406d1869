/*
 * Checks a scaffold that shows a list and a detail side by side in a wide area and one at a time
 * in a compact one. The fixture puts a long list in a window, resizes it and opens mails as the
 * detail, then looks at widths, visibility and the window class each pane sees. The same widgets
 * must survive every change of form, with their scroll position, selection and typed text. The
 * last test puts the scaffold beside empty space to show that its own area counts, not the
 * window's.
 */
#include "app/core/widgets/adaptive/adaptive_scaffold.h"

#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/list/table_row.h"
#include "tests/support/harness/test_helpers.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A mail screen's shape: a long list on the left, the open mail (with a reply field) on the right.
class AdaptiveScaffoldScreen : public ::testing::Test {
 protected:
  // Two hundred rows make the list far taller than the 700 px window, so it has a scroll position
  // to keep.
  void SetUp() override {
    auto* list = new ui::PaintedList;
    list->setObjectName(QStringLiteral("mail-list"));
    std::vector<ui::ListModel::RowPtr> rows;
    for (int i = 0; i < 200; ++i)
      rows.push_back(
          std::make_unique<ui::TableRow>(QStringList{QStringLiteral("Mail %1").arg(i)}, QStringLiteral("m%1").arg(i)));
    model.setRows(std::move(rows));
    list->setModel(&model);
    mailList = list;
    scaffold = new AdaptiveScaffold(list);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
  }
  // The events must run after the resize, because layout and the choice of one or two panes are
  // settled by then and the tests read them directly.
  void at(int width) {
    window.resize(width, 700);
    window.show();
    test::pumpEvents();
  }
  // Makes a new field on each call, so a test can compare pointers to tell whether the scaffold
  // kept the open mail or replaced it.
  QLineEdit* openMail(int index) {
    mailList->setCurrentIndex(index);
    auto* reply = new QLineEdit;
    reply->setObjectName(QStringLiteral("mail-reply"));
    scaffold->setDetail(reply);
    test::pumpEvents();
    return reply;
  }
  // The placeholder may not exist at all, which counts as not shown.
  bool emptyShown() const {
    QWidget* empty = test::find(scaffold, QStringLiteral("adaptive-scaffold-empty"));
    return empty && empty->isVisible();
  }

  // Declared before the window and so destroyed after it: the list under the window points to this
  // model and must go first.
  ui::ListModel model;
  QWidget window;
  AdaptiveScaffold* scaffold = nullptr;
  ui::PaintedList* mailList = nullptr;
};

TEST_F(AdaptiveScaffoldScreen, OnePaneWhenCompactTwoPanesWiderEachMeasuredOnItsOwn) {
  struct Case {
    int width;
    bool twoPanes;
    int listWidth;
    WindowClass listClass;
    WindowClass detailClass;
  };
  // The classes belong to the panes, not the window: at 800 px the window splits into 360 + 1 +
  // 439, and both panes are compact although the window is wide enough for two.
  const Case cases[] = {
      {400, false, 400, WindowClass::compact, WindowClass::compact},
      {800, true, 360, WindowClass::compact, WindowClass::compact},  // 45 %; the detail gets 439
      {1280, true, 392, WindowClass::compact, WindowClass::medium},  // at most 392; the detail gets 887
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The previous pass left a mail open, and the first half of each case needs an empty detail.
    scaffold->clearDetail();
    at(c.width);
    EXPECT_EQ(scaffold->showsTwoPanes(), c.twoPanes);
    EXPECT_TRUE(scaffold->listPane()->isVisible());
    EXPECT_EQ(scaffold->listPane()->width(), c.listWidth);
    EXPECT_EQ(windowClass(mailList), c.listClass);
    EXPECT_EQ(emptyShown(), c.twoPanes) << "nothing selected: \"Select a mail\" beside the list";
    if (c.twoPanes) {
      auto* message = test::find<QorStateText>(scaffold, QStringLiteral("mail-empty"));
      ASSERT_TRUE(message);
      EXPECT_EQ(message->text(), QStringLiteral("Select a mail"));
      EXPECT_TRUE(test::find(scaffold, QStringLiteral("adaptive-scaffold-divider"))->isVisible());
    }

    QLineEdit* reply = openMail(3);
    EXPECT_TRUE(reply->isVisible());
    EXPECT_EQ(windowClass(reply), c.detailClass);
    EXPECT_EQ(scaffold->listPane()->isVisible(), c.twoPanes) << "compact: the open mail alone";
    EXPECT_FALSE(emptyShown());
    if (c.twoPanes) {
      // The one pixel taken off is the divider between the panes.
      EXPECT_EQ(scaffold->detailPane()->width(), c.width - c.listWidth - 1);
    }
  }
}

TEST_F(AdaptiveScaffoldScreen, PanesKeepTheirStateAcrossAWidthChange) {
  at(1280);
  // The scroll is set before row 40 is selected, so the 900 expected later also requires that
  // selecting the row leaves the position alone.
  mailList->verticalScrollBar()->setValue(900);
  QLineEdit* reply = openMail(40);
  QTest::keyClicks(reply, QStringLiteral("See you at the start"));

  at(800);
  at(400);
  EXPECT_EQ(scaffold->detail(), reply) << "the same open mail, not a new one";
  EXPECT_TRUE(reply->isVisible());
  EXPECT_FALSE(mailList->isVisible());
  EXPECT_EQ(reply->text(), QStringLiteral("See you at the start"));

  at(1280);
  EXPECT_TRUE(mailList->isVisible());
  EXPECT_EQ(mailList->currentIndex(), 40);
  EXPECT_EQ(mailList->verticalScrollBar()->value(), 900);
  EXPECT_EQ(reply->text(), QStringLiteral("See you at the start"));

  // Compact: clearing the selection shows the list again, where it was.
  at(400);
  scaffold->clearDetail();
  test::pumpEvents();
  EXPECT_TRUE(mailList->isVisible());
  EXPECT_EQ(mailList->currentIndex(), 40);
  EXPECT_EQ(mailList->verticalScrollBar()->value(), 900);
}

TEST(AdaptiveScaffold, InsideTheShellTheContentAreaDecides) {
  struct Case {
    int area;
    int listWidth;
    WindowClass listClass;
    WindowClass detailClass;
  };
  // A wide window whose content area is 1000 or 700 px.
  for (const Case& c : {Case{1000, 392, WindowClass::compact, WindowClass::medium},
                        Case{700, 315, WindowClass::compact, WindowClass::compact}}) {
    SCOPED_TRACE(c.area);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The left margin plays the shell's part: of 1400 px, 400 or 700 are taken away from the
    // content.
    layout->setContentsMargins(1400 - c.area, 0, 0, 0);
    auto* list = new QWidget;
    auto* detail = new QWidget;
    // For 1000 px, 45 % would be 450, so the cap of 392 applies and the detail gets 607, which is
    // medium. For 700 px, 45 % is 315 and the detail gets 384, which is compact.
    auto* content = WindowClassScope::measure(new AdaptiveScaffold(list, detail));
    layout->addWidget(content);
    window.resize(1400, 700);
    window.show();
    test::pumpEvents();
    EXPECT_EQ(list->width(), c.listWidth);
    EXPECT_EQ(detail->width(), c.area - c.listWidth - 1);
    EXPECT_EQ(windowClass(list), c.listClass);
    EXPECT_EQ(windowClass(detail), c.detailClass);
  }
}

}  // namespace
}  // namespace qor
