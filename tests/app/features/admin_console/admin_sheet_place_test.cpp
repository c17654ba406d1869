// The admin sheets at 900 px against the demo league: the button pressed stays
// where it stands while its question is open over the sheet, when the
// question is put aside and once the answer has been read back into the sheet.
#include "app/features/admin/views/team_detail_sheet.h"
#include "app/features/admin/views/user_detail_sheet.h"
#include "lib/base/async.h"
#include "tests/app/features/admin_console/admin_console_fixture.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

class AdminSheetPlaceTest : public AdminConsoleViewTest {
 protected:
  AdminScreen* openConsoleAt900() {
    signInWithContext("admin@demo.qorvane.test");
    window->resize(900, 760);
    showAt(QStringLiteral("/admin"));
    AdminScreen* screen = window->findChild<AdminScreen*>();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    EXPECT_TRUE(waitFor([&] { return screen->loadsRunning() == 0; }));
    pause();
    return screen;
  }
  void pause() {
    clock.advance(400ms);
    settle();
  }
  // The open sheet's scroll area.
  QScrollBar* bar(const char* sheetKey) const {
    for (QScrollArea* a : window->findChildren<QScrollArea*>(QStringLiteral("qor-modal-body")))
      if (a->isVisible() && a->widget() && a->widget()->objectName() == QLatin1StringView(sheetKey))
        return a->verticalScrollBar();
    return nullptr;
  }
  int globalY(const QString& name) const {
    QWidget* w = shown(name);
    return w ? w->mapToGlobal(QPoint()).y() : -1;
  }
  // The window as it stands, in both palettes.
  void render(const QString& name) { test::grabInBothPalettes(window.get(), name + QStringLiteral("_900"), [this] { settle(); }); }
  void press(const QString& name) {
    auto* b = shown<QPushButton>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

// Each action below the fold: scrolled to the sheet's foot, pressed, asked,
// then put aside or confirmed. The sheet neither scrolls to the top nor to
// the next button while the question is open, after it, or after the reload.
TEST_F(AdminSheetPlaceTest, TheButtonPressedStaysWhereItStandsAroundItsQuestion) {
  AdminScreen* screen = openConsoleAt900();
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* sheet;
    const char* button;
    bool confirm;
    QString done;        // the snack bar once confirmed
    const char* after;   // what stands in the button's place after the action
  };
  const Case cases[] = {
      {"user-detail-sheet", "user-support-role-on", true, QStringLiteral("Support role given"), "user-support-role-on"},
      {"team-detail-sheet", "team-dissolve-btn", false, {}, "team-dissolve-btn"},
      {"team-detail-sheet", "team-reset-look-btn", true, QStringLiteral("Look reset"), "team-reset-look-btn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    if (std::string_view(c.sheet) == "user-detail-sheet") {
      AdminUserRow row;
      row.riderId = QStringLiteral("50000000-0000-4000-8000-000000000033");
      row.displayName = QStringLiteral("Wren Rossi");
      startDetached(UserDetailSheet::show(screen, row));
    } else {
      AdminTeamRow row;
      row.id = QStringLiteral("30000000-0000-4000-8000-000000000001");
      row.name = QStringLiteral("Harbour Flyers");
      startDetached(TeamDetailSheet::show(screen, row));
    }
    ASSERT_TRUE(waitFor([&] { return bar(c.sheet) && shown(QString::fromLatin1(c.button)); }));
    pause();
    QScrollBar* scroll = bar(c.sheet);
    ASSERT_GT(scroll->maximum(), 100);
    scroll->setValue(scroll->maximum() - 60);
    settle();
    const int place = scroll->value();
    const int y = globalY(QString::fromLatin1(c.button));

    render(QStringLiteral("admin_sheet_place_%1_before").arg(QLatin1StringView(c.button)));
    press(QString::fromLatin1(c.button));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-dialog")) != nullptr; }));
    pause();
    render(QStringLiteral("admin_sheet_place_%1_asked").arg(QLatin1StringView(c.button)));
    EXPECT_EQ(scroll->value(), place) << "the question opened";
    EXPECT_EQ(globalY(QString::fromLatin1(c.button)), y);
    if (!c.confirm) {
      press(QStringLiteral("admin-reason-cancel"));
      pause();
      EXPECT_EQ(scroll->value(), place) << "the question put aside";
      EXPECT_EQ(globalY(QString::fromLatin1(c.after)), y);
    } else {
      type(QStringLiteral("admin-reason-field"), QStringLiteral("ticket #9"));
      press(QStringLiteral("admin-reason-confirm"));
      ASSERT_TRUE(waitFor([&] { return snackText() == c.done; })) << snackText().toStdString();
      ASSERT_TRUE(waitFor([&] { return shown(QString::fromLatin1(c.after)) != nullptr; }));
      pause();
      EXPECT_EQ(globalY(QString::fromLatin1(c.after)), y) << "after the action";
    }
    render(QStringLiteral("admin_sheet_place_%1_after").arg(QLatin1StringView(c.button)));
    if (QorModal* layer = topLayer()) layer->close();
    pause();
  }
}

}  // namespace
}  // namespace qor::test
