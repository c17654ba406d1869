#pragma once

#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_team_tools.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

namespace qor::test {

// The team tools' pages in an offscreen window over the demo league (the
// seed tools/run serves) with the team tools' procedures and policies,
// through the app's services and HTTP stack.
class TeamToolsTest : public ViewWindowTest {
 protected:
  static constexpr const char* kManager = "60000000-0000-4000-8000-000000000001";  // owns Harbour Flyers
  static constexpr const char* kCaptain = "60000000-0000-4000-8000-000000000002";  // Tomas Reyes
  static constexpr const char* kHarbour = "30000000-0000-4000-8000-000000000001";

  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    installFakeTeamTools(backend);
    openWindow({1024, 800});
  }
  void TearDown() override {
    closeWindow();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }

  // Signed in with the team context loaded, as the shell has it.
  void signInAs(const char* email) {
    ViewWindowTest::signInAs(email);
    run(TeamContextService::instance().load());
  }

  QString snackText() const {
    for (const char* key : {"snack-bar-text", "moment-line-text", "snack-bar"}) {
      QString found;
      for (QLabel* l : window->findChildren<QLabel*>(QString::fromLatin1(key)))
        if (l->isVisible()) found = l->text();
      if (!found.isEmpty()) return found;
    }
    return QString();
  }
  // Every visible label's text, for a look over what a page says.
  QStringList shownTexts() const {
    QStringList out;
    for (QLabel* l : window->findChildren<QLabel*>())
      if (l->isVisible()) out << l->text();
    for (QorStateText* t : window->findChildren<QorStateText*>())
      if (t->isVisible()) out << t->text();
    return out;
  }
  QJsonArray rowsOf(const char* table) const { return backend.table(QString::fromLatin1(table)); }
  QList<QString> rpcCalls() const {
    QList<QString> out;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/rpc/")))
      out << r.path.mid(QStringLiteral("/rest/v1/rpc/").size());
    return out;
  }
};

}  // namespace qor::test
