/*
 * Runs the transfer status page against the fake backend with the demo league, from the route down
 * to the stored row. Two tests go through the app's router with the real features installed, one
 * calls the service directly, and one places the screen alone to see it react to a sign-in. The
 * test's own preference rows replace the league's after it is loaded, so the starting values are
 * known.
 */
#include "app/core/account/account_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/utils/permission_errors.h"
#include "app/features/scouting/scouting_api.h"
#include "app/features/scouting/screens/transfer_status_screen.h"
#include "app/features/scouting/widgets/transfer_status_editor.h"
#include "lib/base/async.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor {
// Declared by hand, so the signatures have to match the definitions in the features; a difference
// shows up only when linking.
void installScoutingFeature(FeatureRegistry& registry);
void installRiderFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

constexpr const char* kTomas = "60000000-0000-4000-8000-000000000002";
constexpr const char* kMara = "60000000-0000-4000-8000-000000000001";
const QString kTable = QStringLiteral("rider_transfer_preferences");

// The registry and the app router are shared by the whole process, so each test has to leave both
// empty for the next one.
class TransferStatusFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({1280, 900});
    // This test's own rows: the rider is settled and asks for two seasons.
    backend.setTable(kTable, QJsonArray{QJsonObject{{"rider_id", kTomas}, {"status", "settled"}, {"ambition", "any"},
                                                    {"preferred_commitment", QJsonValue::Null}, {"min_seasons", 2},
                                                    {"updated_at", "2026-12-01T10:00:00Z"}},
                                        QJsonObject{{"rider_id", kMara}, {"status", "open"}, {"ambition", "climb"},
                                                    {"preferred_commitment", "hardcore"}, {"min_seasons", 1},
                                                    {"updated_at", "2026-12-01T10:00:00Z"}}});
  }
  void TearDown() override {
    // The window goes first because its router view points at the app router, which is taken away
    // on the next line.
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Gives an empty object for an unknown rider, whose values read as empty strings, so a
  // comparison with a real status simply fails.
  QJsonObject rowOf(const char* rider) const {
    for (const QJsonValue& v : backend.table(kTable))
      if (v.toObject().value(u"rider_id").toString() == QLatin1String(rider)) return v.toObject();
    return {};
  }
};

// The demo rider opens "/transfer-status" through the app's router, says he
// is open to offers and wants to climb, saves, and his row changes.
TEST_F(TransferStatusFlowTest, TheDemoRiderSetsOpenAndAnAmbition) {
  // Entries left in the shared registry would add to the ones installed here, so it is emptied
  // before the features go in.
  FeatureRegistry::instance().clear();
  installAccount(FeatureRegistry::instance());
  installScoutingFeature(FeatureRegistry::instance());
  signInAs("rider@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/transfer-status"));
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  // Save appears only once the preferences have been read, so waiting for it also waits for the
  // load.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("transfer-status-save")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("transfer-min-seasons")), QStringLiteral("2")) << "the stored row was read";
  click(QStringLiteral("transfer-status-open"));
  click(QStringLiteral("transfer-ambition-climb"));
  click(QStringLiteral("transfer-status-save"));
  // The click only starts the write. The test waits for the row itself to change before it checks
  // the other fields.
  ASSERT_TRUE(waitFor([&] { return rowOf(kTomas).value(u"status").toString() == u"open"; }));
  settle();
  const QJsonObject row = rowOf(kTomas);
  EXPECT_EQ(row.value(u"ambition").toString(), QStringLiteral("climb"));
  // The seasons were not touched, but a save writes the complete set, so the 2 that was read has
  // to come back unharmed.
  EXPECT_EQ(row.value(u"min_seasons").toInt(), 2);
  EXPECT_TRUE(row.value(u"preferred_commitment").isNull());
  // The preferences carry no time themselves, so it is stamped on the way to the table; the Z
  // marks it as UTC.
  EXPECT_TRUE(row.value(u"updated_at").toString().endsWith(u'Z')) << row.value(u"updated_at").toString().toStdString();
  EXPECT_NE(row.value(u"updated_at").toString(), QStringLiteral("2026-12-01T10:00:00Z"));
  EXPECT_EQ(backend.table(kTable).size(), 2) << "the row was replaced, not added";
  EXPECT_EQ(rowOf(kMara).value(u"status").toString(), QStringLiteral("open")) << "another rider's row is untouched";
  EXPECT_EQ(momentLineText(QStringLiteral("saved")), QStringLiteral("Transfer status saved"));
  grabAsShown(QStringLiteral("transfer_status_screen_1280"));
}

// The rider's own contract is no way to it: the career page and the settings
// lead there.
TEST_F(TransferStatusFlowTest, TheRidersOwnContractHasNoButtonToIt) {
  FeatureRegistry::instance().clear();
  installAccount(FeatureRegistry::instance());
  installScoutingFeature(FeatureRegistry::instance());
  // The contract page belongs to the rider feature, so this test installs that one as well.
  installRiderFeature(FeatureRegistry::instance());
  signInAs("rider@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/rider/") + QLatin1String(kTomas) + QStringLiteral("/contract"));
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  // The actions bar has to be up first, or the check for a missing button would pass on a page
  // that is not built yet.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("contract-actions-bar")) != nullptr; }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("contract-transfer-status")), nullptr);
}

TEST_F(TransferStatusFlowTest, TheServiceReadsDefaultsAndWritesOnlyTheRidersOwnRow) {
  signInAs("rider@demo.qorvane.test");
  SupabaseScoutingService service;
  EXPECT_EQ(run(service.transferPrefs(QStringLiteral("60000000-0000-4000-8000-0000000000aa"))), RiderTransferPrefs{})
      << "no row gives the defaults";
  const RiderTransferPrefs mara = run(service.transferPrefs(QString::fromLatin1(kMara)));
  EXPECT_EQ(mara.status, RiderTransferStatus::open) << "clubs read every rider's status";
  EXPECT_EQ(mara.preferredCommitment, QStringLiteral("hardcore"));

  // qor::settle turns a failed task into a value, so the error can be examined instead of being
  // thrown by run(). The namespace tells it apart from the fixture's own settle().
  Settled<void> other = run(qor::settle(service.setTransferPrefs(QString::fromLatin1(kMara), RiderTransferPrefs{})));
  ASSERT_TRUE(other.failure);
  EXPECT_TRUE(isPermissionDenied(other.failure));
  // The refused write carried the defaults, so "settled" here would mean that it had reached the
  // row.
  EXPECT_EQ(rowOf(kMara).value(u"status").toString(), QStringLiteral("open"));

  QJsonArray rows = backend.table(kTable);
  // A number as the status makes the conversion of the row throw, which is different from a
  // missing row, where the defaults come back.
  rows.append(QJsonObject{{"rider_id", "60000000-0000-4000-8000-0000000000bb"}, {"status", 3}});
  backend.setTable(kTable, rows);
  EXPECT_FALSE(run(qor::settle(service.transferPrefs(QStringLiteral("60000000-0000-4000-8000-0000000000bb")))).value)
      << "a row with a value of the wrong kind fails the read";
}

TEST_F(TransferStatusFlowTest, NobodySignedInSeesTheSignInLine) {
  // The screen is placed before anyone signs in and is kept through the sign-in, so it has to
  // notice the change by itself and create its editor then.
  auto* screen = place(new TransferStatusScreen);
  EXPECT_EQ(textOf(QStringLiteral("transfer-status-signed-out")), QStringLiteral("Sign in to set your transfer status."));
  EXPECT_EQ(screen->editor(), nullptr);
  signInAs("rider@demo.qorvane.test");
  // The editor does not exist until the sign-in is noticed, so the pointer is tested before its
  // loading state.
  ASSERT_TRUE(waitFor([&] { return screen->editor() && !screen->editor()->isLoading(); }));
  EXPECT_EQ(shown(QStringLiteral("transfer-status-signed-out")), nullptr);
}

}  // namespace
}  // namespace qor::test
