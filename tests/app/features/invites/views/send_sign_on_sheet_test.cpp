// The sign-on request sheet against the demo league's backend: a request the
// team's block stops, sent again with the block lifted; a note of blanks; a
// failure that keeps the note.
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/features/invites/views/send_sign_on_sheet.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/view_window_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace qor::test {
namespace {

const QString kClub = QStringLiteral("30000000-0000-4000-8000-000000000001");  // Harbour Flyers, Mara's
const QString kInes = QStringLiteral("60000000-0000-4000-8000-000000000003");

class SendSignOnSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    openWindow(QSize(900, 760));
  }
  void TearDown() override {
    closeWindow();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  struct Open {
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    std::shared_ptr<bool> sent = std::make_shared<bool>(false);
  };
  Open open() {
    Open o;
    auto task = [](QWidget* page, Open o) -> QCoro::Task<> {
      SignOnSheetInputs inputs{kClub,        QStringLiteral("Harbour Flyers"), kInes, QStringLiteral("Ines Aalto"),
                               std::nullopt, QStringLiteral("Lakeside Watts")};
      *o.sent = co_await SendSignOnSheet::show(page, std::move(inputs), std::make_shared<SupabaseInviteService>());
      *o.done = true;
    };
    startDetached(task(window.get(), o));
    EXPECT_TRUE(waitFor([&] { return shown(QStringLiteral("sign-on-sheet")) != nullptr; }));
    return o;
  }
  QJsonObject lastSent() { return rpcRequests(QStringLiteral("fn_team_invite_rider")).last().json().toObject(); }
};

TEST_F(SendSignOnSheetTest, ABlockedRequestIsSentAgainOnlyWithTheBlockLifted) {
  backend.setTable(QStringLiteral("team_invite_blocks"),
                   QJsonArray{QJsonObject{{"team_id", kClub}, {"rider_id", kInes}, {"at", "2026-12-01T10:00:00Z"}}});
  Open o = open();
  EXPECT_EQ(textOf(QStringLiteral("sign-on-sheet-explainer")),
            "Ask Ines Aalto to ride for Harbour Flyers. It costs nothing and there is no contract: they join only "
            "if they accept. The request stays open for 30 days.");
  EXPECT_EQ(textOf(QStringLiteral("sign-on-sheet-moves")), "If they accept, they leave Lakeside Watts.");
  EXPECT_EQ(textOf(QStringLiteral("sign-on-sheet-rider-team")), "Rides for Lakeside Watts");
  EXPECT_EQ(shown(QStringLiteral("sign-on-sheet-blocked")), nullptr);
  type(QStringLiteral("sign-on-sheet-note"), QStringLiteral("  We race Tuesdays  "));
  click(QStringLiteral("sign-on-sheet-send"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("sign-on-sheet-blocked")) != nullptr; }));
  EXPECT_EQ(lastSent(), (QJsonObject{{"p_team", kClub},
                                     {"p_rider", kInes},
                                     {"p_message", "We race Tuesdays"},
                                     {"p_lift_block", false}}))
      << "a first send never lifts a block";
  EXPECT_TRUE(textOf(QStringLiteral("sign-on-sheet-blocked-text")).startsWith("Your team has blocked this rider"));
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("sign-on-sheet-send"))->text(), "Send anyway");
  EXPECT_FALSE(*o.done);
  expectLayerFits(QStringLiteral("send_sign_on_sheet_blocked"));

  click(QStringLiteral("sign-on-sheet-send"));
  ASSERT_TRUE(waitFor([&] { return *o.done; }));
  EXPECT_TRUE(*o.sent);
  EXPECT_EQ(lastSent().value("p_lift_block"), QJsonValue(true));
  EXPECT_TRUE(backend.table(QStringLiteral("team_invite_blocks")).isEmpty()) << "the second send lifted it";
  EXPECT_EQ(momentLineText(QStringLiteral("offer_sent")), "Sign-on request sent to Ines Aalto");
}

TEST_F(SendSignOnSheetTest, ABlankNoteGoesAsNoneAndAFailureKeepsTheSheetAndTheNote) {
  backend.rpcError(QStringLiteral("fn_team_invite_rider"), 500, QStringLiteral("XX000"), QStringLiteral("boom"));
  Open o = open();
  type(QStringLiteral("sign-on-sheet-note"), QStringLiteral("   "));
  click(QStringLiteral("sign-on-sheet-send"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("sign-on-sheet-error")) != nullptr; }));
  EXPECT_TRUE(lastSent().value("p_message").isNull());
  EXPECT_FALSE(textOf(QStringLiteral("sign-on-sheet-error")).contains("boom"));
  EXPECT_EQ(shown<QPlainTextEdit>(QStringLiteral("sign-on-sheet-note"))->toPlainText(), "   ");
  EXPECT_TRUE(enabled(QStringLiteral("sign-on-sheet-send")));
  EXPECT_FALSE(*o.done);
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 760);
      settle();
      expectLayerFits(
          QStringLiteral("send_sign_on_sheet_error_%1_%2").arg(width).arg(mode == QorThemeMode::dark ? "dark" : "light"));
    }
  }
  setThemeMode(QorThemeMode::system);
  click(QStringLiteral("sign-on-sheet-cancel"));
  ASSERT_TRUE(waitFor([&] { return *o.done; }));
  EXPECT_FALSE(*o.sent);
}

}  // namespace
}  // namespace qor::test
