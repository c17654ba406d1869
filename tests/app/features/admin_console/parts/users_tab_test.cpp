// The riders tab: badges and their colours, scope and search (an empty match
// is no "No riders found"), a failed first load told with Retry, and the
// league-role dialog end to end (locked roles, the reason, the writes), only
// for league admins.
#include "app/features/admin_console/parts/users_tab.h"
#include "app/features/admin/admin_api.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "tests/app/features/admin_console/parts/admin_parts_fixture.h"

#include "app/core/widgets/qor_choice_chip.h"

#include <QCheckBox>
#include <QRegularExpression>

namespace qor::test {
namespace {

// Builds a rider in whom only the two inputs of the badge vary; the id and name are fillers the
// badge checks do not look at.
AdminConsoleUser user(std::optional<QString> role, std::optional<QString> type) {
  AdminConsoleUser u;
  u.riderId = QStringLiteral("r");
  u.displayName = QStringLiteral("R");
  u.highestRole = std::move(role);
  u.riderType = std::move(type);
  return u;
}

// The table walks the order of precedence: a league role wins even when a rider type is set
// (design_staff over vip), the type counts only without a role, and with neither the badge reads
// "RIDER". Types are matched in any case, as "Coach" takes the colour of "coach".
TEST(AdminRiderBadges, RolesThenRiderTypesThenRider) {
  struct Case {
    std::optional<QString> role;
    std::optional<QString> type;
    const char* text;
    QColor color;
  };
  for (const Case& c : {
           Case{QStringLiteral("executive_staff"), {}, "EXECUTIVE STAFF", QorColors::error()},
           Case{QStringLiteral("design_staff"), QStringLiteral("vip"), "DESIGN STAFF", QorColors::secondary()},
           Case{QStringLiteral("division_lead"), {}, "DIVISION LEAD", QorColors::accent()},
           Case{QStringLiteral("support"), {}, "SUPPORT", QorColors::accent()},
           Case{{}, QStringLiteral("Coach"), "COACH", adminRiderTypeColor(QStringLiteral("coach"))},
           // A specialty's stored word reads as its label, another word with blanks for "_".
           Case{{}, QStringLiteral("time_trialist"), "TIME-TRIALIST", adminRiderTypeColor(std::nullopt)},
           Case{{}, QStringLiteral("team_doctor"), "TEAM DOCTOR", adminRiderTypeColor(std::nullopt)},
           Case{{}, {}, "RIDER", adminRiderTypeColor(std::nullopt)},
       }) {
    const auto [text, color] = adminRoleBadge(user(c.role, c.type));
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    EXPECT_EQ(color, c.color) << c.text;
  }
  // A type without a colour of its own falls back to the colour used for no type, while press and
  // vip must stay apart.
  EXPECT_EQ(adminRiderTypeColor(QStringLiteral("unknown")), adminRiderTypeColor(std::nullopt));
  EXPECT_NE(adminRiderTypeColor(QStringLiteral("press")), adminRiderTypeColor(QStringLiteral("vip")));
}

class UsersTabTest : public AdminPartsTest {
 protected:
  // Counts the rider cards on screen by name: the prefix "admin-rider-" has 12 characters and an
  // id 36, so only names of 48 match. The parts of a card share the prefix but are longer, for
  // example "admin-rider-role-" and an id make 53.
  qsizetype cards() const {
    qsizetype n = 0;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(u"admin-rider-") && w->objectName().size() == 12 + 36) ++n;
    return n;
  }
};

TEST_F(UsersTabTest, ScopesAndSearchNarrowTheRidersAndAFailedLoadOffersRetry) {
  signInAdmin();
  // Set before the part is mounted, since mounting starts the first load. The fault stays until it
  // is cleared, so Retry is pressed only after that.
  backend.failWith(QStringLiteral("/rest/v1/riders"), 500, R"({"code":"XX000","message":"boom"})");
  mount("people", "riders");
  EXPECT_EQ(shown(QStringLiteral("admin-riders-none")), nullptr);  // a failure is not an empty league
  ASSERT_NE(shown(QStringLiteral("load-error-retry")), nullptr);
  backend.clearFaults();
  click(QStringLiteral("load-error-retry"));
  quiet();
  // The riders arrive after the click, so the first card is waited for before they are counted.
  ASSERT_TRUE(waitFor([&] { return cards() > 0; }));
  const qsizetype all = backend.table(QStringLiteral("riders")).size();
  EXPECT_EQ(cards(), all);
  EXPECT_EQ(textOf(QStringLiteral("admin-rider-scope-count")), QString::number(all) + QStringLiteral(" shown"));
  // The join date in the app's one date form ("Jun 1, 2026"), as every date with its year.
  const QString sub = textOf(QStringLiteral("admin-rider-sub-") + kPetra);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("  \u2022  Joined [A-Z][a-z]{2} \\d{1,2}, \\d{4}$")).match(sub).hasMatch())
      << sub.toStdString();
  renderAll(QStringLiteral("admin_riders"));

  click(QStringLiteral("admin-rider-scope-staff"));
  settle();
  EXPECT_EQ(cards(), 2);  // Petra (admin) and Lena (press)
  EXPECT_EQ(shown<QLabel>(QStringLiteral("admin-rider-badge-") + kPetra)->text(), QStringLiteral("ADMIN"));
  // The search ignores blanks around the word and its case, and works inside the chosen scope: of
  // the two staff cards only Lena's is left.
  type(QStringLiteral("admin-rider-search"), QStringLiteral("  PRESS "));
  settle();
  EXPECT_EQ(cards(), 1);
  type(QStringLiteral("admin-rider-search"), QStringLiteral("nobody at all"));
  settle();
  EXPECT_EQ(cards(), 0);
  EXPECT_EQ(textOf(QStringLiteral("admin-rider-scope-count")), QStringLiteral("0 shown"));
  // The league has riders and only the filter hides them, so the text for an empty league must
  // stay away.
  EXPECT_EQ(shown(QStringLiteral("admin-riders-none")), nullptr);

  // The search and the scope live as long as the console: a part built anew keeps them.
  mount("people", "riders");
  // The view was built anew by the mount above, so the typed text and the chosen chip can only
  // come from state kept outside it.
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("admin-rider-search"))->text(), QStringLiteral("nobody at all"));
  EXPECT_TRUE(shown<QorChoiceChip>(QStringLiteral("admin-rider-scope-staff"))->isSelected());
  // A hint and a search icon, no clear button.
  EXPECT_FALSE(shown<QLineEdit>(QStringLiteral("admin-rider-search"))->isClearButtonEnabled());
}

// Two boxes are ticked but one role is written, because the other is granted elsewhere while the
// dialog is open. The second half opens the dialog on the admin's own row and saves it unchanged.
TEST_F(UsersTabTest, ALeagueAdminEditsLeagueRolesWithAReason) {
  signInAdmin();
  mount("people", "riders");
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-rider-role-") + kTomas) != nullptr; }));
  backend.clearRequests();
  press(QStringLiteral("admin-rider-role-") + kTomas);
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("league-role-title")), QStringLiteral("League Roles \u2014 Tomas Reyes"));
  EXPECT_FALSE(shown<TapTarget>(QStringLiteral("admin-rider-role-") + kTomas)->isEnabled());  // until answered
  for (const char* role : {"admin", "executive_staff", "technical_staff", "design_staff", "press"})
    EXPECT_TRUE(shown<QCheckBox>(QStringLiteral("league-role-") + QString::fromLatin1(role))->isEnabled()) << role;
  shown<QCheckBox>(QStringLiteral("league-role-press"))->click();
  shown<QCheckBox>(QStringLiteral("league-role-design_staff"))->click();
  settle();
  EXPECT_FALSE(enabled(QStringLiteral("league-role-save")));  // a reason first
  // Meanwhile somebody else makes Tomas design staff: ticked here, so left alone.
  run(AdminService::instance().setRole(true, QStringLiteral("meanwhile"), kTomas, QStringLiteral("design_staff"),
                                       QStringLiteral("league")));
  // The grant made elsewhere went through the same procedure, so it is dropped from the record
  // before the dialog's own writes are counted.
  backend.clearRequests();
  giveReason(QStringLiteral("  press pass for the finals "), "league-role-save");
  quiet();
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), QStringLiteral("Roles updated for Tomas Reyes"));
  const QList<FakeRequest> writes = rpcRequests(QStringLiteral("fn_admin_set_role"));
  // Saving compares the ticks with the roles held by then: design_staff is already there and gets
  // no second write, press is missing and gets one. The reason goes out without the blanks around
  // it.
  ASSERT_EQ(writes.size(), 1);
  EXPECT_EQ(json(writes[0].body.constData()).toObject().value(u"p_role").toString(), QStringLiteral("press"));
  EXPECT_EQ(json(writes[0].body.constData()).toObject().value(u"p_reason").toString(),
            QStringLiteral("press pass for the finals"));
  // Tomas now holds both roles and the badge names one, design staff ahead of press. The card
  // changes after the save, so it is waited for.
  ASSERT_TRUE(waitFor([&] {
    auto* badge = shown<QLabel>(QStringLiteral("admin-rider-badge-") + kTomas);
    return badge && badge->text() == u"DESIGN STAFF";
  }));

  // Their own roles: admin and executive staff are locked, with the reason why.
  press(QStringLiteral("admin-rider-role-") + kPetra);
  clock.advance(400ms);
  settle();
  for (const char* role : {"admin", "executive_staff"}) {
    EXPECT_FALSE(shown<QCheckBox>(QStringLiteral("league-role-") + QString::fromLatin1(role))->isEnabled());
    EXPECT_EQ(textOf(QStringLiteral("league-role-note-") + QString::fromLatin1(role)),
              QStringLiteral("Another league admin must change your own admin roles"));
  }
  backend.clearRequests();
  // Save needs a reason even with no box changed; the dialog then finishes as a success without
  // calling the procedure.
  giveReason(QStringLiteral("no change"), "league-role-save");
  quiet();
  EXPECT_EQ(calls("fn_admin_set_role"), 0);  // nothing to write, still told
  EXPECT_EQ(snackText(), QStringLiteral("Roles updated for Petra Holm"));
}

TEST_F(UsersTabTest, EveryCardOffersRoleEditsTheBackendRefusesWhoMayNotAndExecutiveStaffLeaveAdminAlone) {
  struct Case {
    const char* role;
    bool edit;
  };
  // The order of the cases matters: executive_staff comes last, so the dialog checks after the
  // loop run as that role on the part it mounted.
  for (const Case c : {Case{"press", false}, Case{"support", false}, Case{"executive_staff", true}}) {
    signInLenaAs(c.role);
    mount("people", "riders");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-rider-manage-") + kTomas) != nullptr; })) << c.role;
    EXPECT_NE(shown(QStringLiteral("admin-rider-role-") + kTomas), nullptr) << c.role;
    // Asks the backend directly, whatever the card offers. For executive staff the call goes
    // through, so Tomas really gets press in the last round.
    EXPECT_EQ(refusal([]() -> QCoro::Task<> {
                co_await AdminService::instance().setRole(true, QStringLiteral("check"), kTomas, QStringLiteral("press"),
                                                          QStringLiteral("league"));
              }()),
              c.edit ? QString() : QStringLiteral("42501"))
        << c.role;
  }
  // That grant used the procedure counted at the end, so it is forgotten here.
  backend.clearRequests();
  press(QStringLiteral("admin-rider-role-") + kTomas);
  clock.advance(400ms);
  settle();
  EXPECT_FALSE(shown<QCheckBox>(QStringLiteral("league-role-admin"))->isEnabled());
  EXPECT_EQ(textOf(QStringLiteral("league-role-note-admin")),
            QStringLiteral("Only a league admin (not executive staff) changes admin"));
  EXPECT_TRUE(shown<QCheckBox>(QStringLiteral("league-role-executive_staff"))->isEnabled());
  click(QStringLiteral("league-role-cancel"));
  clock.advance(400ms);
  settle();
  // Leaving by Cancel writes nothing, and the card's role button, held while the dialog was open,
  // can be used again.
  EXPECT_EQ(calls("fn_admin_set_role"), 0);
  EXPECT_TRUE(shown<TapTarget>(QStringLiteral("admin-rider-role-") + kTomas)->isEnabled());
}

}  // namespace
}  // namespace qor::test
