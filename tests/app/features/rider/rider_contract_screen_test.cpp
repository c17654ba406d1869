#include "app/features/rider/screens/rider_contract_screen.h"
#include "app/features/rider/views/clause_offer_dialog.h"
#include "app/features/rider/views/contract_ending_line.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/roster/roster_api.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/async.h"
#include "tests/app/features/economy/economy_view_fixture.h"

#include <QLabel>

#include <cstdlib>
#include <ctime>

namespace qor {
void installRiderFeature(FeatureRegistry& registry);

namespace {

// Quotes the test answers one by one, in any order; offers are recorded.
class ScriptedTransfers : public TransferService {
 public:
  struct Ask {
    qint64 seasons;
    Completer<OfferQuote> answer;
  };
  QCoro::Task<OfferQuote> quoteOffer(QString, qint64 seasons) override {
    asks.push_back({seasons, {}});
    return asks.back().answer.future();
  }
  QCoro::Task<QString> makeOffer(QString riderId, std::optional<qint64> fee, qint64 seasons,
                                 std::optional<QString>) override {
    offers.push_back({riderId, fee.value_or(-1), seasons});
    co_return QString();
  }
  static OfferQuote quote(qint64 seasons, std::optional<qint64> fee = 4000) {
    OfferQuote q;
    q.kind = OfferKind::transfer;
    q.seasons = seasons;
    q.fee = fee;
    q.transferFee = 1000;
    q.releaseClause = 3000;
    q.windowOpen = true;
    q.clubBalance = 10000;
    return q;
  }
  struct Offer {
    QString rider;
    qint64 fee;
    qint64 seasons;
  };
  std::vector<Ask> asks;
  std::vector<Offer> offers;
};

class RiderContractScreenTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    // A test before this one may have left the renewals feature's sheet in the seam.
    RenewalOfferSheet::install({});
    me = signIn();
    TransferService::setInstanceForTesting(&transfers);
    backend.setRpcResult("fn_my_release_request", QJsonValue());
    backend.setRpcResult("fn_team_committed_salary", 8200);
    backend.setRpcResult("fn_team_salary_cap", 10000);
  }
  void TearDown() override {
    screen = nullptr;
    EconomyViewTest::TearDown();
    TransferService::setInstanceForTesting(nullptr);
    RosterStaffPanel::install({});
    RenewalOfferSheet::install({});
  }
  QJsonObject contractRow(const QString& rider, qint64 remaining, std::optional<qint64> clause = 3000) {
    QJsonObject row{{"id", "c-1"},
                    {"club_id", "club-a"},
                    {"rider_id", rider},
                    {"seasons_total", 3},
                    {"seasons_remaining", remaining},
                    {"signing_cost_credits", 4500},
                    {"status", "active"},
                    {"signed_at", "2025-03-05T23:30:00Z"},
                    {"annual_salary_credits", 900}};
    if (clause) row.insert("release_clause_credits", double(*clause));
    return row;
  }
  void ownsClub(const QString& club) {
    backend.setTable("teams", QJsonArray{QJsonObject{{"id", club}, {"owner_id", me}, {"dissolved_at", QJsonValue()}}});
  }
  RiderContractScreen* open(const QString& rider, std::optional<QString> name = QStringLiteral("Tomas Reyes")) {
    screen = place(new RiderContractScreen(rider, name, std::nullopt));
    EXPECT_TRUE(waitFor(
        [&] { return screen->state() != QorScreen::State::loading && screen->state() != QorScreen::State::idle; }));
    settle();
    return screen;
  }
  int contractReads() const { return tableRequests("contracts").size(); }

  QString me;
  ScriptedTransfers transfers;
  RiderContractScreen* screen = nullptr;
};

TEST_F(RiderContractScreenTest, TheRiderSeesTheWholeContractAndBreaksIt) {
  backend.setTable("contracts", QJsonArray{contractRow(me, 1)});
  backend.setRpcResult("break_contract", QJsonValue());
  // He owns the club he rides for, and a renewal could be offered.
  ownsClub("club-a");
  RenewalOfferSheet::install(
      [](QWidget*, QString, QString) -> QCoro::Task<bool> { return []() -> QCoro::Task<bool> { co_return false; }(); });
  open(me);
  EXPECT_EQ(textOf("contract-rider-name"), "T. Reyes");
  EXPECT_EQ(test::find<QWidget>(window.get(), "economy-title-bar")->accessibleName(), "Tomas Reyes — Contract");
  ASSERT_TRUE(shown("contract-card"));
  EXPECT_EQ(textOf("contract-status"), "ACTIVE");
  EXPECT_EQ(textOf("contract-signed"), "Mar 5, 2025");
  EXPECT_EQ(textOf("contract-seasons"), "1 / 3");
  EXPECT_EQ(textOf("contract-signing-cost"), "4,500 LC");
  EXPECT_EQ(textOf("contract-salary"), "900 LC/season");
  EXPECT_EQ(textOf("contract-rider-value"), "1,500 LC");
  EXPECT_EQ(textOf("contract-renewal"), "No");
  EXPECT_EQ(textOf("contract-release-clause"), "3,000 LC");
  EXPECT_TRUE(shown("contract-ending-line"));
  EXPECT_TRUE(shown("release-request-panel"));
  // The rider's own page never asks which club he owns, and offers no renewal
  // or a way to his transfer status.
  EXPECT_EQ(tableRequests("teams").size(), 0);
  EXPECT_FALSE(shown("offer-renewal-btn"));
  EXPECT_FALSE(shown("contract-renewal-open"));
  EXPECT_FALSE(shown("contract-transfer-status"));

  ASSERT_TRUE(waitFor([&] { return enabled("break-btn"); }));
  const int reads = contractReads();
  backend.setTable("contracts", QJsonArray{});
  backend.setRpcResult("fn_rider_contract_terms", QJsonValue());
  click("break-btn");
  answerDialog("confirm-yes");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Contract broken"; }));
  EXPECT_EQ(lastSent("break_contract"), (QJsonObject{{"p_contract", "c-1"}}));
  // Nothing is reported back: the page keeps showing what it showed.
  settle();
  EXPECT_EQ(contractReads(), reads);
  EXPECT_TRUE(shown("contract-card"));
  EXPECT_FALSE(shown("no-contract"));
}

TEST_F(RiderContractScreenTest, TheSigningDateIsTheLocalDay) {
  const QByteArray before = qgetenv("TZ");
  qputenv("TZ", "Pacific/Auckland");
  tzset();
  const QString text = RiderContractScreen::signedText(QDateTime(QDate(2025, 3, 5), QTime(23, 30), Qt::UTC));
  if (before.isEmpty())
    qunsetenv("TZ");
  else
    qputenv("TZ", before);
  tzset();
  EXPECT_EQ(text, "Mar 6, 2025");
}

TEST_F(RiderContractScreenTest, TheOwnerSeesTheStaffPanelAndOffersARenewal) {
  backend.setTable("contracts", QJsonArray{contractRow("rider-9", 1)});
  ownsClub("club-a");
  std::vector<RosterStaffPanel::Args> panels;
  RosterStaffPanel::install([&](const RosterStaffPanel::Args& args) {
    panels.push_back(args);
    auto* label = new QLabel(QStringLiteral("staff"));
    label->setObjectName(QStringLiteral("staff-panel"));
    return label;
  });
  // The button asks only whether the contract may be renewed, not which sheet is installed.
  open("rider-9");
  EXPECT_TRUE(shown("staff-panel"));
  ASSERT_FALSE(panels.empty());
  EXPECT_TRUE(panels.back().isOwner);
  EXPECT_EQ(panels.back().clubId, "club-a");
  EXPECT_TRUE(shown("offer-renewal-btn"));
  EXPECT_FALSE(shown("contract-view-only"));

  int sheets = 0;
  RenewalOfferSheet::install([&](QWidget*, QString contractId, QString name) -> QCoro::Task<bool> {
    ++sheets;
    EXPECT_EQ(contractId, "c-1");
    EXPECT_EQ(name, "Tomas Reyes");
    return []() -> QCoro::Task<bool> { co_return true; }();
  });
  screen->reloadPage();
  ASSERT_TRUE(waitFor([&] { return enabled("offer-renewal-btn"); }));
  const int reads = contractReads();
  click("offer-renewal-btn");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Renewal offer sent"; }));
  EXPECT_EQ(sheets, 1);
  EXPECT_TRUE(waitFor([&] { return contractReads() > reads; }));
}

TEST_F(RiderContractScreenTest, TwoSeasonsLeftShowNoEndingLineAndNoRenewal) {
  backend.setTable("contracts", QJsonArray{contractRow("rider-9", 2)});
  ownsClub("club-a");
  RenewalOfferSheet::install(
      [](QWidget*, QString, QString) -> QCoro::Task<bool> { return []() -> QCoro::Task<bool> { co_return false; }(); });
  open("rider-9");
  EXPECT_FALSE(shown("contract-ending-line"));
  EXPECT_FALSE(shown("offer-renewal-btn"));
}

TEST_F(RiderContractScreenTest, WhoSeesViewOnly) {
  struct Case {
    const char* name;
    std::optional<qint64> clause;
    std::optional<QString> owned;
    bool clauseButton;
  };
  const Case cases[] = {
      {"owner of another club, clause", 3000, QStringLiteral("club-b"), true},
      {"owner of another club, locked", std::nullopt, QStringLiteral("club-b"), false},
      {"owns no club", 3000, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend.setTable("contracts", QJsonArray{contractRow("rider-9", 2, c.clause)});
    if (c.owned)
      ownsClub(*c.owned);
    else
      backend.setTable("teams", QJsonArray{});
    open("rider-9");
    EXPECT_EQ(shown("offer-release-clause-btn") != nullptr, c.clauseButton);
    EXPECT_EQ(shown("contract-view-only") != nullptr, !c.clauseButton);
    EXPECT_EQ(shown("salary-cap-meter") != nullptr || !c.clauseButton, true);
    if (!c.clause) {
      EXPECT_EQ(textOf("contract-release-clause"), "Locked — no buyout");
    }
    delete screen;
    screen = nullptr;
  }
}

TEST_F(RiderContractScreenTest, TheClauseOfferCountsOnlyTheQuoteForTheChosenLength) {
  backend.setTable("contracts", QJsonArray{contractRow("rider-9", 6)});
  ownsClub("club-b");
  open("rider-9");
  click("offer-release-clause-btn");
  ASSERT_TRUE(waitFor([&] { return transfers.asks.size() == 1; }));
  EXPECT_EQ(transfers.asks[0].seasons, 4);  // six seasons left: the longest length offered
  auto* dialog = test::find<ClauseOfferDialog>(window.get(), "clause-offer-dialog");
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(enabled("clause-offer-send"));

  // Two, then three: the two-season quote fails after the user moved on.
  click("clause-seasons-2");
  ASSERT_TRUE(waitFor([&] { return transfers.asks.size() == 2; }));
  click("clause-seasons-3");
  ASSERT_TRUE(waitFor([&] { return transfers.asks.size() == 3; }));
  transfers.asks[1].answer.fail(std::make_exception_ptr(std::runtime_error("gone")));
  transfers.asks[0].answer.complete(ScriptedTransfers::quote(4));
  settle();
  EXPECT_FALSE(dialog->error());
  EXPECT_FALSE(dialog->quote());
  EXPECT_FALSE(shown("clause-offer-error"));
  EXPECT_FALSE(enabled("clause-offer-send"));

  // The three-season quote arrives: the offer can go.
  transfers.asks[2].answer.complete(ScriptedTransfers::quote(3));
  ASSERT_TRUE(waitFor([&] { return enabled("clause-offer-send") && !textOf("clause-offer-text").isEmpty(); }));
  EXPECT_EQ(textOf("clause-offer-text"),
            "Your club pays 4,000 LC to Tomas Reyes's club — the transfer fee 1,000 LC plus their release clause "
            "3,000 LC. Tomas Reyes joins your club only if they accept (during a transfer window).");
  const int reads = contractReads();
  click("clause-offer-send");
  ASSERT_TRUE(waitFor([&] { return transfers.offers.size() == 1; }));
  EXPECT_EQ(transfers.offers[0].rider, "rider-9");
  EXPECT_EQ(transfers.offers[0].fee, 4000);
  EXPECT_EQ(transfers.offers[0].seasons, 3);
  ASSERT_TRUE(waitFor([&] { return snackText() == "Offer sent — Tomas Reyes joins when they accept"; }));
  EXPECT_TRUE(waitFor([&] { return contractReads() > reads; }));
}

TEST_F(RiderContractScreenTest, AFailedQuoteForTheChosenLengthBlocksUntilALaterOneArrives) {
  backend.setTable("contracts", QJsonArray{contractRow("rider-9", 0)});
  ownsClub("club-b");
  open("rider-9", std::nullopt);
  click("offer-release-clause-btn");
  ASSERT_TRUE(waitFor([&] { return transfers.asks.size() == 1; }));
  EXPECT_EQ(transfers.asks[0].seasons, 1);
  transfers.asks[0].answer.fail(std::make_exception_ptr(std::runtime_error("boom")));
  ASSERT_TRUE(waitFor([&] { return shown("clause-offer-error") != nullptr; }));
  EXPECT_FALSE(enabled("clause-offer-send"));
  click("clause-seasons-2");
  ASSERT_TRUE(waitFor([&] { return transfers.asks.size() == 2; }));
  OfferQuote blocked = ScriptedTransfers::quote(2);
  blocked.clubBalance = 100;
  transfers.asks[1].answer.complete(blocked);
  ASSERT_TRUE(waitFor([&] { return shown("clause-offer-block-reason") != nullptr; }));
  EXPECT_FALSE(shown("clause-offer-error"));
  EXPECT_EQ(textOf("clause-offer-block-reason"), "Your club has 100 LC, this offer costs 4,000 LC");
  EXPECT_FALSE(enabled("clause-offer-send"));
  click("clause-offer-cancel");
  ASSERT_TRUE(waitFor([&] { return enabled("offer-release-clause-btn"); }));
  EXPECT_TRUE(transfers.offers.empty());
}

TEST_F(RiderContractScreenTest, ThePublicTermsHideTheMoney) {
  backend.setTable("contracts", QJsonArray{});
  backend.setTable("teams", QJsonArray{});
  backend.setRpcResult("fn_rider_contract_terms", QJsonObject{{"rider_id", "rider-9"},
                                                              {"club_id", "club-a"},
                                                              {"club_tag", ""},
                                                              {"status", "active"},
                                                              {"seasons_total", 2},
                                                              {"seasons_remaining", 1}});
  open("rider-9");
  ASSERT_TRUE(shown("contract-public-card"));
  EXPECT_EQ(textOf("contract-club"), "Club");
  EXPECT_FALSE(shown("contract-signed"));
  EXPECT_EQ(textOf("contract-release-clause"), "Locked — no buyout");
  EXPECT_EQ(textOf("contract-private-note"), "Salary and signing cost are private to the rider and the club.");
  EXPECT_FALSE(shown("contract-signing-cost"));
  EXPECT_TRUE(shown("contract-view-only"));

  // Staff of the club with a role capability see no "View-only".
  TeamContext context;
  context.riderId = me;
  context.teamId = QStringLiteral("club-a");
  context.capabilitiesByTeam = CapabilityMap::fromAnswer(
      QJsonArray{QJsonObject{{"team_id", "club-a"}, {"capabilities", QJsonArray{"roster.release"}}}});
  contexts.contextNotifier().setValue(context);
  settle();
  EXPECT_FALSE(shown("contract-view-only"));
}

TEST_F(RiderContractScreenTest, AFailedLoadOffersRetry) {
  backend.rpcError("fn_rider_contract_terms", 500, "XX000", "boom");
  backend.setTable("contracts", QJsonArray{});
  backend.setTable("teams", QJsonArray{});
  open("rider-9");
  ASSERT_TRUE(shown("contract-load-error"));
  EXPECT_FALSE(textOf("contract-load-error").isEmpty());
  backend.setRpcResult("fn_rider_contract_terms", QJsonValue());
  click("contract-retry");
  ASSERT_TRUE(waitFor([&] { return shown("no-contract") != nullptr; }));
}

TEST_F(RiderContractScreenTest, TheRouteBuildsThePageWithItsArguments) {
  FeatureRegistry::instance().clear();
  installRiderFeature(FeatureRegistry::instance());
  ScreenRequest request;
  request.route = QStringLiteral("/rider/:id/contract");
  request.screen = QStringLiteral("RiderContractScreen");
  request.arguments = {{"id", "rider-9"}, {"name", "Ann Keller"}};
  std::unique_ptr<QWidget> page(
      ScreenRegistry::instance().build(request, [](const ScreenRequest&) { return new QWidget; }));
  EXPECT_TRUE(qobject_cast<RiderContractScreen*>(page.get()));
  EXPECT_TRUE(page->findChild<QWidget*>("rider-avatar-rider-9"));
  FeatureRegistry::instance().clear();
}

TEST_F(RiderContractScreenTest, TheEndingLineFadesInOnlyTheFirstTime) {
  ContractEndingLine first(QStringLiteral("c-7"));
  ContractEndingLine again(QStringLiteral("c-7"));
  EXPECT_TRUE(first.isFirstShowing());
  EXPECT_FALSE(again.isFirstShowing());
  EXPECT_DOUBLE_EQ(again.opacity(), 1.0);
}

}  // namespace
}  // namespace qor
