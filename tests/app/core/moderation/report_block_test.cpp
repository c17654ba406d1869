/*
 * Exercises the path from a piece of content to a report or a block: the route that prefills the
 * ticket form, the overflow menu and flag button that open it, and the dialog that confirms a
 * block before the row is written. The fixture runs on a fake backend, collects opened routes in a
 * list instead of navigating, and switches motion off. Menu, dialog and snack bar are all looked
 * up below one shared page by object name, so those names are part of what is tested. Several
 * hooks and the active palette are global and are put back after each test.
 */
#include "app/core/moderation/block_rider_dialog.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/moderation/report_route.h"

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_proxy_style.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace qor {
namespace {

// The decoded parts of a report location. The order field keeps the query keys as they appear, so
// a test can notice a moved, repeated or extra key.
struct Route {
  QString path;
  QString type;
  QString title;
  QString body;
  QStringList order;
};

Route parse(const QString& location) {
  const QUrl url(location);
  const QUrlQuery q(url);
  // Values are fully decoded, so they can be compared with plain text including spaces, ampersands
  // and line breaks.
  Route r{url.path(),
          q.queryItemValue("type", QUrl::FullyDecoded),
          q.queryItemValue("title", QUrl::FullyDecoded),
          q.queryItemValue("body", QUrl::FullyDecoded),
          {}};
  for (const auto& [k, v] : q.queryItems()) r.order.append(k);
  return r;
}

// Names are trimmed before use, and a name of blanks counts as no name: three spaces give the bare
// title for a team, just as a missing name does for a picture.
TEST(ReportRouteTest, TitlesNameTheKindAndTheName) {
  const struct {
    ReportKind kind;
    std::optional<QString> name;
    const char* title;
  } cases[] = {
      {ReportKind::rider, QStringLiteral("Jo Bloggs"), "Report rider: Jo Bloggs"},
      {ReportKind::team, QStringLiteral("   "), "Report team"},
      {ReportKind::mail, QStringLiteral(" Anna "), "Report a message from Anna"},
      {ReportKind::picture, std::nullopt, "Report a gallery item"},
      {ReportKind::discordPost, QStringLiteral("Bo"), "Report a Discord post from Bo"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(reportRoute("x1", c.kind, c.name)).title, c.title);

  // The ampersand in the name must be percent-encoded in the location. Left raw, it would end the
  // title early and add a further key, which the comparison of the order would show.
  const Route r = parse(reportRoute("mail_messages:42", ReportKind::mail, QStringLiteral("Anna & Co")));
  EXPECT_EQ(r.path, "/feedback/submit");
  EXPECT_EQ(r.order, (QStringList{"type", "title", "body"}));
  EXPECT_EQ(r.type, "support_ticket");
  EXPECT_EQ(r.title, "Report a message from Anna & Co");
  EXPECT_EQ(r.body, "Reported mail id: mail_messages:42\n\nWhat is wrong (offensive name, picture, text, spam …)?\n");

  // The prefix of 14 characters plus 200 letters makes 214, which is cut to 120 with the three
  // dots included in that length.
  const QString longTitle = parse(reportRoute("r", ReportKind::rider, QString(200, u'n'))).title;
  EXPECT_EQ(longTitle.size(), 120);
  EXPECT_TRUE(longTitle.endsWith("..."));
  EXPECT_EQ(reportKeyWord(ReportKind::discordPost), "discord_post");
}

class ReportBlockTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));  // overlays come and go at once
    // The hook is global and captures this fixture, so TearDown has to clear it before the fixture
    // is destroyed.
    setReportNavigatorForTesting([this](const QString& location) { opened.append(location); });
    backend.setTable("rider_blocks", QJsonArray{});
    backend.rest().setPrimaryKey("rider_blocks", {"blocker_id", "blocked_id"});  // a pair, no id of its own
    page.resize(640, 480);
    page.show();
  }
  void TearDown() override {
    setReportNavigatorForTesting({});
    setPlatformReduceMotionForTesting(std::nullopt);
    // Some tests leave the light palette active. It is global state, so the dark one is restored
    // for whatever runs next.
    QorColors::activate(QorPalette::dark());
    FakeBackendServiceTest::TearDown();
  }

  // Builds a picture menu owned by the page. Without an owner there is no block entry, and without
  // a block name the dialog falls back to a general title.
  ReportBlockMenu* menu(std::optional<QString> owner, std::optional<QString> blockName = {}) {
    ReportBlockMenu::Options o;
    o.kind = ReportKind::picture;
    o.itemId = QStringLiteral("pic-1");
    o.reportName = QStringLiteral("Anna");
    o.ownerId = std::move(owner);
    o.blockName = std::move(blockName);
    auto* m = new ReportBlockMenu(o, &page);
    m->show();
    return m;
  }
  static QAction* entry(ReportBlockMenu* m, const char* key) { return m->menu()->findChild<QAction*>(key); }
  BlockRiderDialog* dialog() { return test::find<BlockRiderDialog>(&page, "block-dialog"); }
  // Null when no modal is open, which the tests use to see that the overlay has gone.
  QorModal* overlay() { return QorModal::topmost(&page); }
  QString dialogTitle() { return test::find<QorStateText>(dialog(), "block-dialog-title")->text(); }

  QWidget page;
  QStringList opened;
};

// An empty owner id is treated like a missing one, so a block entry never appears without somebody
// to block.
TEST_F(ReportBlockTest, TheViewersOwnContentAndContentWithoutOwnerOfferOnlyTheReport) {
  const QString me = signIn();
  for (const auto& owner : {std::optional<QString>(me), std::optional<QString>(), std::optional<QString>("")}) {
    auto* m = menu(owner);
    EXPECT_EQ(m->menu()->objectName(), "report-menu-picture");
    EXPECT_EQ(m->toolTip(), "More");
    EXPECT_TRUE(entry(m, "report-menu-report"));
    EXPECT_FALSE(entry(m, "report-menu-block"));
  }
}

TEST_F(ReportBlockTest, TheMenuShowsTallEntriesInTheirColours) {
  signIn();
  auto* m = menu(QStringLiteral("rider-2"), QStringLiteral("Anna"));
  // Unlike exec, popup returns at once, so the test can go on and inspect the open menu.
  m->menu()->popup(page.mapToGlobal(QPoint(20, 20)));
  test::pumpEvents();
  ASSERT_TRUE(m->menu()->isVisible());
  EXPECT_GE(m->menu()->width(), 180);
  auto* report = m->menu()->findChild<QWidget*>("report-menu-report");
  auto* block = m->menu()->findChild<QWidget*>("report-menu-block");
  ASSERT_TRUE(report && block);
  EXPECT_EQ(report->height(), 48);
  EXPECT_EQ(block->height(), 48);
  auto* reportLabel = m->menu()->findChild<QorTextLine*>("report-menu-report-label");
  auto* blockLabel = m->menu()->findChild<QorTextLine*>("report-menu-block-label");
  ASSERT_TRUE(reportLabel && blockLabel);
  EXPECT_EQ(reportLabel->text(), "Report");
  // The same open menu is checked under both palettes, so its labels have to pick up the new
  // colours without being rebuilt.
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*p);
    EXPECT_EQ(reportLabel->color(), p->textPrimary());
    EXPECT_EQ(blockLabel->color(), p->error());
    const QImage shot = m->menu()->grab().toImage();
    // Samples a point six pixels from the right edge, at half the height of the first entry, where
    // the menu's background is expected rather than text.
    EXPECT_EQ(shot.pixelColor(m->menu()->width() - 6, report->height() / 2), p->surface()) << "the menu's own box";
    test::grabToPng(m->menu(), p->isDark() ? "report_menu" : "report_menu_light");
  }
  m->menu()->close();
}

TEST_F(ReportBlockTest, ReportOpensTheTicketForm) {
  signIn();
  auto* m = menu(QStringLiteral("rider-2"));
  entry(m, "report-menu-report")->trigger();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], reportRoute("pic-1", ReportKind::picture, QStringLiteral("Anna")));
}

// Follows one block from the menu to the snack bar. The name is trimmed for the entry and the
// dialog, and the snack bar starts its sentence with a capital: anna becomes Anna.
TEST_F(ReportBlockTest, BlockingAsksWritesTheRowAndSaysSo) {
  const QString me = signIn();
  auto* m = menu(QStringLiteral("rider-2"), QStringLiteral("  anna "));
  QAction* block = entry(m, "report-menu-block");
  ASSERT_TRUE(block);
  auto* label = m->menu()->findChild<QorTextLine*>("report-menu-block-label");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Block anna");
  block->trigger();
  test::pumpEvents();
  ASSERT_TRUE(dialog());
  EXPECT_TRUE(dialog()->isVisible());
  EXPECT_EQ(dialogTitle(), "Block anna?");
  EXPECT_EQ(overlay()->content(), dialog()) << "the kit's dialog";
  test::grabToPng(&page, "block_dialog");
  QTest::mouseClick(test::find<QPushButton>(dialog(), "block-dialog-block"), Qt::LeftButton);
  // The insert runs asynchronously after the click, so the test waits for the row before it
  // compares it.
  ASSERT_TRUE(test::waitUntil([&] { return backend.table("rider_blocks").size() == 1; }));
  EXPECT_EQ(backend.table("rider_blocks")[0].toObject(), (QJsonObject{{"blocker_id", me}, {"blocked_id", "rider-2"}}));
  // The message appears only after the backend has answered, hence a second wait.
  ASSERT_TRUE(test::waitUntil([&] { return test::find<QLabel>(&page, "snack-bar") != nullptr; }));
  EXPECT_EQ(test::find<QLabel>(&page, "snack-bar")->text(), "Anna is blocked.");
}

TEST_F(ReportBlockTest, TappingOutsideTheDialogBlocksNothing) {
  signIn();
  auto* m = menu(QStringLiteral("rider-2"));
  entry(m, "report-menu-block")->trigger();
  test::pumpEvents();
  ASSERT_TRUE(dialog());
  EXPECT_EQ(dialogTitle(), "Block this rider?");
  // The click goes to the overlay itself near its corner, outside the dialog's box, and has to
  // count as a refusal.
  QTest::mouseClick(overlay(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  test::pumpEvents();
  EXPECT_FALSE(dialog() && dialog()->isVisible());
  EXPECT_FALSE(overlay());
  // Another round of events gives a request started by mistake the chance to show up before the
  // log is checked.
  test::pumpEvents();
  EXPECT_TRUE(tableRequests("rider_blocks").isEmpty());
  EXPECT_FALSE(test::find<QLabel>(&page, "snack-bar"));
}

TEST_F(ReportBlockTest, CancelAndEscapeAnswerNo) {
  signIn();
  for (const bool escape : {false, true}) {
    // Stays empty until the dialog answers, which keeps a refusal apart from no answer yet.
    std::optional<bool> answer;
    // The closure needs a name: a coroutine lambda reads its captures through the closure object,
    // which must still exist when the coroutine resumes. The wait below keeps both within the same
    // round.
    auto ask = [&]() -> QCoro::Task<> { answer = co_await BlockRiderDialog::ask(&page, QStringLiteral("Bo")); };
    // The coroutine runs up to its first suspension right here, so the dialog can be looked up
    // without pumping events.
    startDetached(ask());
    ASSERT_TRUE(dialog());
    if (escape) {
      // The key is sent to whichever widget has the focus, so this also requires that the dialog
      // took the focus when it opened.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
      QTest::mouseClick(test::find<QPushButton>(dialog(), "block-dialog-cancel"), Qt::LeftButton);
    }
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer) << (escape ? "Escape" : "Cancel");
    test::pumpEvents();
  }
}

TEST_F(ReportBlockTest, TheDialogFollowsAPaletteSwitch) {
  signIn();
  // The task starts at once and stays suspended while the dialog is open. It is kept so that its
  // answer can be awaited at the end.
  auto task = confirmAndBlockRider(&page, QStringLiteral("Bo"), QStringLiteral("rider-2"));
  test::pumpEvents();
  ASSERT_TRUE(dialog());
  auto* title = test::find<QorStateText>(dialog(), "block-dialog-title");
  auto* text = test::find<QorStateText>(dialog(), "block-dialog-text");
  auto* cancel = test::find<QPushButton>(dialog(), "block-dialog-cancel");
  auto* block = test::find<QPushButton>(dialog(), "block-dialog-block");
  ASSERT_TRUE(title && text && cancel && block);
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*p);
    EXPECT_EQ(title->color(), p->textPrimary());
    EXPECT_EQ(text->color(), p->textSecondary());
    // The buttons are the kit's text buttons; Block speaks in the error colour.
    QorProxyStyle style(QorTheme::forPalette(*p, qorArcticAccent()).style);
    EXPECT_EQ(style.buttonStyle(nullptr, cancel).foreground,
              p->isDark() ? qorArcticAccent().darkPrimary : qorArcticAccent().lightPrimary);
    EXPECT_EQ(style.buttonStyle(nullptr, block).foreground, p->error());
    // A widget does not take ownership of its style. This one lives only for the current round, so
    // both buttons must drop it again before the round ends.
    cancel->setStyle(&style);
    block->setStyle(&style);
    test::grabToPng(&page, p->isDark() ? "block_dialog_dark" : "block_dialog_light");
    cancel->setStyle(nullptr);
    block->setStyle(nullptr);
  }
  // Ends the suspended task with a refusal. Without an answer the await below would have nothing
  // to finish it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(await(std::move(task)));
  EXPECT_TRUE(tableRequests("rider_blocks").isEmpty());
}

// Both calls have to answer without asking. Nobody clicks here, so a dialog opened by mistake
// would leave the await without an answer.
TEST_F(ReportBlockTest, NoDialogForTheViewerOrWhenSignedOut) {
  EXPECT_FALSE(await(confirmAndBlockRider(&page, QStringLiteral("x"), QStringLiteral("rider-2"))));
  const QString me = signIn();
  EXPECT_FALSE(await(confirmAndBlockRider(&page, QStringLiteral("Me"), me)));
  EXPECT_FALSE(dialog());
  EXPECT_TRUE(tableRequests("rider_blocks").isEmpty());
}

// The rider is confirmed in the dialog, but the backend refuses the insert with 403. The caller
// then gets false, the same answer as for a cancelled dialog, and no exception reaches the test.
TEST_F(ReportBlockTest, ARefusedInsertAnswersFalse) {
  signIn();
  backend.failWith("/rest/v1/rider_blocks", 403, R"({"code":"42501","message":"denied"})");
  auto task = confirmAndBlockRider(&page, std::nullopt, QStringLiteral("rider-2"));
  test::pumpEvents();
  ASSERT_TRUE(dialog());
  QTest::mouseClick(test::find<QPushButton>(dialog(), "block-dialog-block"), Qt::LeftButton);
  EXPECT_FALSE(await(std::move(task)));
}

TEST_F(ReportBlockTest, TheFlagButtonOpensTheReport) {
  // The button lies on the stack although the page is its parent. It is destroyed first and takes
  // itself off the page, so it is not deleted twice.
  ReportButton button(ReportKind::mail, "mail_messages:7", QStringLiteral("Bo"), 20, &page);
  EXPECT_EQ(button.objectName(), "report-mail");
  EXPECT_EQ(button.toolTip(), "Report this message");
  EXPECT_GE(button.minimumWidth(), 44);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(opened, QStringList{reportRoute("mail_messages:7", ReportKind::mail, QStringLiteral("Bo"))});
}

TEST_F(ReportBlockTest, TheGlyphButtonsPaintInTheSecondaryTextColourOfEitherPalette) {
  signIn();
  ReportButton flag(ReportKind::mail, "mail_messages:7", QStringLiteral("Bo"), 20, &page);
  auto* more = menu(QStringLiteral("rider-2"));
  for (QWidget* button : {static_cast<QWidget*>(&flag), static_cast<QWidget*>(more)}) {
    // Qt sets this attribute when a widget is given its own palette. Such a palette could hold on
    // to old colours after a switch.
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetPalette)) << "no palette of its own";
    button->resize(44, 44);
    for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
      QorColors::activate(*p);
      const QImage shot = button->grab().toImage();
      // One pixel of the exact colour is enough. The edges of a smoothed glyph are blends with the
      // background, so a comparison of the whole picture would be brittle.
      bool inked = false;
      for (int y = 0; y < shot.height() && !inked; ++y)
        for (int x = 0; x < shot.width() && !inked; ++x)
          inked = shot.pixelColor(x, y).rgb() == p->textSecondary().rgb();
      EXPECT_TRUE(inked) << button->objectName().toStdString() << (p->isDark() ? " dark" : " light");
    }
  }
}

}  // namespace
}  // namespace qor
