/*
 * Checks the playbooks first as data and then on the screen. The data test walks each step and
 * demands that a button has one target, either a route or a console part, and that a step without
 * a button has none. The view test opens the assist section, unfolds one playbook and presses two
 * of its buttons: one moves within the console, the other leaves for a page of its own. In between
 * it returns to the playbooks to see that the unfolded one was remembered.
 */
#include "app/features/admin_console/playbooks/admin_playbooks.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/admin_console/screens/admin_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/admin_console/admin_console_fixture.h"

#include <QPushButton>

namespace qor::test {
namespace {

TEST(AdminPlaybooks, EveryStepWithAButtonNamesWhereItIsDone) {
  const QStringList sections = {"home", "people", "teams", "assist", "seasons", "results", "zrl", "comms",
                                "moderation", "system"};
  QStringList ids;
  for (const Playbook& book : adminPlaybooks()) {
    ids << book.id;
    for (const PlaybookStep& s : book.steps) {
      // Without a label there is no button, so a section or route on such a step could not be
      // reached; both must be unset.
      if (!s.label) {
        EXPECT_FALSE(s.section || s.route) << book.id.toStdString();
        continue;
      }
      // Exactly one of the two must be set: the check fails for a step with both and for one with
      // neither.
      EXPECT_NE(s.route.has_value(), s.section.has_value()) << "a route or a console part: " << s.text.toStdString();
      if (s.section) {
        EXPECT_TRUE(sections.contains(*s.section) && s.part) << s.text.toStdString();
      }
    }
  }
  // The order counts too, since the ids are compared as a list.
  EXPECT_EQ(ids, QStringList({"start-season", "end-season", "onboard-team", "report", "zwift-ids", "results", "zrl",
                              "assist"}));
}

class AdminPlaybooksViewTest : public AdminConsoleViewTest {
 protected:
  // Gathers only the buttons in sight: the playbooks use one object name for all of them, and the
  // folded ones may hold some as well.
  QList<QPushButton*> buttonsOf(QWidget* section) const {
    QList<QPushButton*> out;
    for (QPushButton* b : section->findChildren<QPushButton*>(QStringLiteral("playbook-go")))
      if (b->isVisible()) out << b;
    return out;
  }
};

// A step opens its console part, or its own page; a step without a label
// has no button; an open playbook stays open when the console comes back.
TEST_F(AdminPlaybooksViewTest, StepsOpenTheirPartsAndOpenPlaybooksStayOpen) {
  openConsole("admin@demo.qorvane.test", QStringLiteral("/admin?tab=assist"));
  click(QStringLiteral("admin-view-playbooks"));
  settle();
  auto* onboard = shown<QorCollapsibleSection>(QStringLiteral("playbook-onboard-team"));
  ASSERT_NE(onboard, nullptr);
  EXPECT_FALSE(onboard->isOpen());
  onboard->toggle();
  clock.advance(std::chrono::milliseconds(400));
  settle();
  QList<QPushButton*> buttons = buttonsOf(onboard);
  ASSERT_EQ(buttons.size(), 3) << "four steps, the last without a button";
  for (const int width : {600, 900, 1400}) {
    window->resize(width, 900);
    settle();
    grabAsShown(QStringLiteral("admin_playbooks_%1").arg(width));
  }
  // "Check the owner's Zwift ID": the console's own assist part.
  buttons[1]->click();
  settle();
  auto* screen = window->findChild<AdminScreen*>();
  ASSERT_NE(screen, nullptr);
  // The shown section is an index, so it is turned into its name through the list of sections.
  EXPECT_EQ(adminSections().value(screen->shownSection()), QStringLiteral("assist"));
  EXPECT_EQ(screen->chosenPart(QStringLiteral("assist")), QStringLiteral("assist"));
  EXPECT_FALSE(shown(QStringLiteral("playbook-onboard-team")));
  // Back in the playbooks, the section is still open; its first step opens a page of its own.
  click(QStringLiteral("admin-view-playbooks"));
  settle();
  // Looked up again, because the earlier pointer belongs to a view that was left.
  onboard = shown<QorCollapsibleSection>(QStringLiteral("playbook-onboard-team"));
  ASSERT_NE(onboard, nullptr);
  EXPECT_TRUE(onboard->isOpen());
  EXPECT_FALSE(shown<QorCollapsibleSection>(QStringLiteral("playbook-report"))->isOpen());
  buttonsOf(onboard)[0]->click();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/admin/league-requests"));
}

}  // namespace
}  // namespace qor::test
