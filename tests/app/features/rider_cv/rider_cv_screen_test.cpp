// The rider CV page: the rider's own CV and a teammate's at 600 and 1280 px
// in both palettes, what another rider sees, the loading, failed and
// unavailable states, and the body's two-column switch.
#include "app/core/feature/feature_registry.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/rider/rider_attributes.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/rider_cv/views/cv_results.h"
#include "tests/app/features/rider_cv/rider_cv_screen_fixture.h"

#include <QAbstractButton>
#include <QTest>

#include <cmath>
#include <memory>

namespace qor {
void installFormFeature(FeatureRegistry& registry);
void installIntervalsFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {

class RiderCvPages : public RiderCvScreenTest {
 public:
  void usePaletteForTest(bool light) { usePalette(light); }
  void resizeForTest(int width) { resizeTo(width); }
  void settleForTest() { settle(); }
};

namespace {

const char* const kStaffNote = "Only the rider and their team staff see this.";

// Renders the page in both palettes at 600 and 1280 px as cv_<name>_<width>_<palette>.png
// and checks the layout each width takes.
void grabBoth(RiderCvPages& t, RiderCvScreen* screen, const QString& name,
              const std::function<void(int width)>& check) {
  for (const bool light : {false, true}) {
    t.usePaletteForTest(light);
    for (const int width : {600, 1280}) {
      t.resizeForTest(width);
      check(width);
      ASSERT_NE(screen->body(), nullptr);
      EXPECT_EQ(screen->body()->twoColumns(), width == 1280);
      // The sections open, as a reader would see them.
      for (auto* section : screen->findChildren<QorCollapsibleSection*>())
        if (!section->isOpen()) section->toggle();
      t.settleForTest();
      grabAsShownToPng(screen->window(), QStringLiteral("cv_%1_%2_%3").arg(name).arg(width).arg(light ? u"light" : u"dark"),
                       [&t] { t.settleForTest(); });
      // The whole page, below the fold too.
      grabAsShownToPng(screen->body(), QStringLiteral("cv_%1_%2_%3_full").arg(name).arg(width).arg(light ? u"light" : u"dark"),
                       [&t] { t.settleForTest(); });
    }
  }
}

}  // namespace

TEST_F(RiderCvPages, TheRidersOwnCvShowsEverySectionWithTheNotesForHim) {
  signInAs("rider@demo.qorvane.test");
  RiderCvScreen* screen = openCv(kCvTomas);
  ASSERT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_EQ(textOf("cv-title"), "Tomas Reyes · CV");
  EXPECT_EQ(shown("report-menu-trigger"), nullptr) << "no report or block menu on one's own CV";
  EXPECT_EQ(textOf("cv-name"), "Tomas Reyes");
  EXPECT_EQ(textOf("cv-team"), "Harbour Flyers");
  EXPECT_EQ(textOf("cv-category-text"), "Category A");
  EXPECT_EQ(textOf("cv-velo-text"), "vELO 1656 · Diamond");
  EXPECT_EQ(textOf("cv-power-text"), "FTP 281 W · 64.5 kg · 4.4 W/kg · only the rider and their team staff see this");
  EXPECT_EQ(textOf("cv-headline-races-value"), "8");
  EXPECT_EQ(textOf("cv-headline-best-value"), "1st");
  // The headline counts every trophy his palmarès shows: his own four in the
  // cabinet and his teams' six honours as pins (two retracted honours of his
  // teams are in neither).
  EXPECT_EQ(textOf("cv-headline-trophies-value"), "10");
  EXPECT_TRUE(textOf("cabinet-tally").endsWith("4 trophies")) << textOf("cabinet-tally").toStdString();
  EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("rider-team-honour")).size(), 6);
  // His season as the stages, his league races and the contracts table have it.
  EXPECT_EQ(textsOf("cv-stage-title"),
            (QStringList{"Stage 1 · Volcano Circuit", "Stage 2 · UCI Worlds", "Stage 3 · Innsbruckring"}));
  EXPECT_EQ(textsOf("cv-stage-place"), (QStringList{"4th", "14th", "13th"}));
  EXPECT_EQ(textOf("cv-salary-30000000-0000-4000-8000-000000000001"), "975 LC / season");
  for (const char* key : {"cv-sec-palmares", "cv-sec-timeline", "cv-sec-league", "cv-sec-zrl", "cv-sec-race",
                          "cv-sec-rating", "cv-sec-training", "cv-sec-contracts", "cv-sec-tenure",
                          "cv-sec-achievements", "cv-sec-anniversaries"})
    EXPECT_TRUE(sectionShown(key)) << key;
  EXPECT_EQ(shown("cv-empty"), nullptr);
  EXPECT_EQ(noteOf("cv-sec-zrl"), kStaffNote);
  EXPECT_EQ(noteOf("cv-sec-rating"), kStaffNote);
  EXPECT_EQ(noteOf("cv-sec-training"),
            "From Intervals.icu: only the rider sees this, and their team staff while the rider shares it.");
  EXPECT_EQ(noteOf("cv-sec-palmares"), "");
  EXPECT_EQ(textOf("cv-contracts-note-text"), "Only you (and league admins) see the salary and your ended contracts.");
  EXPECT_NE(shown("cv-salary-30000000-0000-4000-8000-000000000003"), nullptr) << "his ended contract with its salary";
  EXPECT_EQ(textOf("cv-training-rate"), "Trains 2.8× a week (11 rides in the last four weeks)");
  EXPECT_NE(shown("cv-rating-chart"), nullptr);
  EXPECT_NE(shown("cv-zrl-70000000-0000-4000-8000-000000000002"), nullptr);
  EXPECT_NE(shown("rider-trophy-cabinet"), nullptr);
  EXPECT_NE(shown("rider-team-honours"), nullptr);
  grabBoth(*this, screen, QStringLiteral("self"), [this](int) {
    EXPECT_NE(shown("cv-header"), nullptr);
  });
}

TEST_F(RiderCvPages, ATeammatesCvSeenByTheCaptainKeepsHisSalariesAndEndedContracts) {
  signInAs("rider@demo.qorvane.test");
  RiderCvScreen* screen = openCv(kCvBen);
  ASSERT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_EQ(textOf("cv-title"), "Ben Ivanova · CV");
  EXPECT_NE(shown<ReportBlockMenu>("report-menu-trigger"), nullptr) << "another rider's CV can be reported";
  EXPECT_EQ(noteOf("cv-sec-zrl"), kStaffNote);
  EXPECT_EQ(noteOf("cv-sec-training"), kStaffNote) << "Ben shares his training with his team's staff";
  // The backend sends the staff no salary and no ended contract: no privacy note.
  EXPECT_EQ(shown("cv-contracts-note"), nullptr);
  EXPECT_EQ(shown("cv-contract-30000000-0000-4000-8000-000000000002"), nullptr);
  EXPECT_EQ(shown("cv-salary-30000000-0000-4000-8000-000000000001"), nullptr);
  EXPECT_NE(shown("cv-contract-30000000-0000-4000-8000-000000000001"), nullptr);
  // His places in the stages' league races; he led no jersey after any.
  EXPECT_EQ(textsOf("cv-stage-place"), (QStringList{"12th", "15th", "17th"}));
  EXPECT_EQ(shown("cv-jersey-40000000-0000-4000-8000-000000000003-green"), nullptr);
  grabBoth(*this, screen, QStringLiteral("teammate"), [this](int) { EXPECT_NE(shown("cv-headline"), nullptr); });
}

TEST_F(RiderCvPages, ARiderOutsideTheTeamSeesThePublicCvWithoutPrivateParts) {
  signInAs("newcomer@demo.qorvane.test");
  openCv(kCvTomas);
  EXPECT_EQ(textOf("cv-title"), "Tomas Reyes · CV");
  EXPECT_EQ(textOf("cv-zrl-count"), "2 ZRL races · places are shown to the rider and their team staff");
  EXPECT_EQ(noteOf("cv-sec-zrl"), "") << "without the list the section is for everyone";
  EXPECT_FALSE(sectionShown("cv-sec-rating"));
  EXPECT_FALSE(sectionShown("cv-sec-training"));
  EXPECT_EQ(shown("cv-power"), nullptr);
  EXPECT_EQ(shown("cv-contracts-note"), nullptr);
  EXPECT_NE(shown("report-menu-trigger"), nullptr);
}

TEST_F(RiderCvPages, AFailedReadOffersRetryAndRetryShowsTheSkeletonUntilTheReadEnds) {
  signInAs("rider@demo.qorvane.test");
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_cv"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  RiderCvScreen* screen = openCv(kCvBen);
  EXPECT_EQ(textOf("cv-error"), "Could not load the CV. Tap Retry to try again.");
  EXPECT_EQ(textOf("cv-title"), "Rider CV");
  EXPECT_EQ(shown("report-menu-trigger"), nullptr);
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_rider_cv"), 1);
  click(QStringLiteral("cv-retry"));
  settle();
  EXPECT_NE(shown("cv-loading"), nullptr);
  EXPECT_NE(window->findChild<QorSkeleton*>(), nullptr);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([screen] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
  settle();
  EXPECT_EQ(shown("cv-loading"), nullptr);
  EXPECT_EQ(textOf("cv-title"), "Ben Ivanova · CV");
}

TEST_F(RiderCvPages, AnUnknownRiderIsNotAvailableAndOffersNoRetry) {
  signInAs("rider@demo.qorvane.test");
  openCv(QStringLiteral("59999999-0000-4000-8000-000000000000"));
  EXPECT_EQ(textOf("cv-unavailable"), "This CV is not available.");
  EXPECT_EQ(shown("cv-retry"), nullptr);
  EXPECT_EQ(textOf("cv-title"), "Rider CV");
}

TEST_F(RiderCvPages, AnAnswerThatNamesNoRiderIsNoCv) {
  signInAs("rider@demo.qorvane.test");
  backend.setRpcResult(QStringLiteral("fn_rider_cv"), json(R"({"profile": {"display_name": "Someone"}})"));
  openCv(QStringLiteral("r1"));
  EXPECT_EQ(textOf("cv-unavailable"), "This CV is not available.");
  EXPECT_EQ(shown("cv-name"), nullptr);
}

TEST_F(RiderCvPages, AnEmptyCvShowsTheHeadColumnAndTheNote) {
  signInAs("rider@demo.qorvane.test");
  backend.setRpcResult(QStringLiteral("fn_rider_cv"),
                       json(R"({"rider_id": "r1", "profile": {"display_name": "A <b>bold</b> name", "specialty": "wizard"}})"));
  openCv(QStringLiteral("r1"));
  EXPECT_EQ(textOf("cv-name"), "A <b>bold</b> name") << "names are plain text";
  EXPECT_EQ(textOf("cv-empty"), "This CV fills up as the rider races: teams, results and trophies show here.");
  EXPECT_EQ(textOf("cv-no-team"), "No team right now");
  for (const char* key : {"cv-sec-tenure", "cv-sec-achievements"}) EXPECT_TRUE(sectionShown(key)) << key;
  for (const char* key : {"cv-sec-anniversaries", "cv-sec-timeline", "cv-sec-race", "cv-sec-zrl", "cv-category", "cv-velo",
                          "cv-power", "cv-headline-best"})
    EXPECT_FALSE(sectionShown(key)) << key;
  auto* tenure = shown<QorCollapsibleSection>(QStringLiteral("cv-sec-tenure"));
  ASSERT_NE(tenure, nullptr);
  EXPECT_EQ(tenure->options().title, "Member since");
  EXPECT_EQ(tenure->options().subtitle, "Counts from the first team joined");
  EXPECT_EQ(tenure->options().memoryId, "cv.tenure");
  tenure->toggle();
  settle();
  EXPECT_EQ(textOf("cv-tenure-none"), "Membership counts from the first team joined.");
  EXPECT_EQ(textOf("cv-tenure-next"), "a break of up to one season keeps the run");
  EXPECT_EQ(shown("cv-tenure-bar"), nullptr);
}

TEST_F(RiderCvPages, NamesTitlesAndTooltipsFromOthersArePlainText) {
  signInAs("rider@demo.qorvane.test");
  backend.setRpcResult(QStringLiteral("fn_rider_cv"), json(R"({
    "rider_id": "r1",
    "profile": {"display_name": "A <b>B</b><img src=x>", "team": {"id": "t1", "name": "<i>Team</i>"}},
    "trophies": [{"id": "h1", "title": "A <b>B</b><img src=x>", "team_name": "<i>Team</i>", "role": "member", "category": "league", "placement": 1}],
    "milestones": [{"key": "first_podium"}]
  })"));
  openCv(QStringLiteral("r1"));
  EXPECT_EQ(textOf("cv-name"), "A <b>B</b><img src=x>");
  EXPECT_EQ(textOf("cv-team"), "<i>Team</i>");
  EXPECT_EQ(textOf("cv-title"), "A <b>B</b><img src=x> · CV");
  QWidget* honours = shown(QStringLiteral("rider-team-honours"));
  ASSERT_NE(honours, nullptr);
  EXPECT_EQ(shown("rider-trophy-cabinet"), nullptr) << "a team honour is no win of his";
  QWidget* pin = nullptr;
  for (QWidget* w : honours->findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) pin = w;
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(toolTipShownText(pin->toolTip()), "A <b>B</b><img src=x> · <i>Team</i>");
  QWidget* chip = shown(QStringLiteral("cv-milestone-first_podium"));
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(toolTipShownText(chip->toolTip()), "First podium") << "a milestone without a date shows its label";
}

TEST_F(RiderCvPages, TheBodyTakesTwoColumnsFrom840AndPalmaresTopsTheRightColumn) {
  signInAs("rider@demo.qorvane.test");
  const std::optional<RiderCv> cv = run(SupabaseRiderCvApi::load(kCvTomas));
  ASSERT_TRUE(cv);
  auto* body = new CvBody(*cv, clock.nowDateTime());
  body->show();
  body->resize(839, 2000);
  pumpEvents();
  EXPECT_FALSE(body->twoColumns());
  EXPECT_NE(body->findChild<QWidget*>(QStringLiteral("cv-one-column")), nullptr);
  body->resize(840, 2000);
  pumpEvents();
  EXPECT_TRUE(body->twoColumns());
  QWidget* columns = body->findChild<QWidget*>(QStringLiteral("cv-two-columns"));
  ASSERT_NE(columns, nullptr);
  pumpEvents();
  QWidget* palmares = columns->findChild<QWidget*>(QStringLiteral("cv-sec-palmares"));
  QWidget* career = columns->findChild<QWidget*>(QStringLiteral("cv-sec-timeline"));
  QWidget* race = columns->findChild<QWidget*>(QStringLiteral("cv-sec-race"));
  ASSERT_TRUE(palmares && career && race);
  EXPECT_GT(palmares->mapTo(columns, QPoint()).x(), career->mapTo(columns, QPoint()).x());
  EXPECT_EQ(palmares->mapTo(columns, QPoint()).y(), 0);
  EXPECT_GT(race->mapTo(columns, QPoint()).y(), 0);
  delete body;
}

// "How they race" ranks the rider's own ratings: the five best capacities of
// the attributes the peloton's rider sheet and the stage favourites read.
TEST_F(RiderCvPages, HowTheyRaceRanksTheRatingsTheOtherPagesShow) {
  signInAs("rider@demo.qorvane.test");
  for (const QString& rider : {kCvTomas, kCvBen}) {
    SCOPED_TRACE(rider.toStdString());
    QJsonObject ratings;
    for (const QJsonValue& v : backend.table(QStringLiteral("rider_attributes")))
      if (v.toObject().value("rider_id").toString() == rider) ratings = v.toObject();
    ASSERT_FALSE(ratings.isEmpty());
    QStringList best;
    for (const RiderCapacity& c : riderCapacities(RiderAttributes::fromMap(ratings)).mid(0, 5))
      best << specialtyLabel(c.specialty) + u' ' + QString::number(std::llround(c.score));
    const std::optional<RiderCv> cv = run(SupabaseRiderCvApi::load(rider));
    ASSERT_TRUE(cv);
    const std::unique_ptr<CvBody> body(new CvBody(*cv, clock.nowDateTime()));
    QWidget* race = body->findChild<QWidget*>(QStringLiteral("cv-sec-race"));
    ASSERT_NE(race, nullptr);
    QStringList shownRows;
    for (QWidget* row : race->findChildren<QWidget*>())
      if (row->objectName().startsWith(u"capacity-row-")) shownRows << row->accessibleName();
    EXPECT_EQ(shownRows, best);
  }
}

TEST_F(RiderCvPages, CrossingTheWidthMovesTheSameSectionsAndReadsNothingAgain) {
  signInAs("rider@demo.qorvane.test");
  // The form and training areas as the app installs them, taken out again however the test ends.
  struct Installed {
    RiderTrainingPieces before = installedRiderTrainingPieces();
    ~Installed() {
      installRiderTrainingPieces(before);
      FeatureRegistry::instance().clear();
    }
  } installed;
  installFormFeature(FeatureRegistry::instance());
  installIntervalsFeature(FeatureRegistry::instance());
  const std::optional<RiderCv> cv = run(SupabaseRiderCvApi::load(kCvTomas));
  ASSERT_TRUE(cv);
  auto body = std::make_unique<CvBody>(*cv, clock.nowDateTime());
  body->show();
  body->resize(839, 2000);
  settle();
  const QStringList keys{"cv-header",     "cv-sec-tenure",         "cv-sec-palmares", "cv-sec-timeline",
                         "cv-sec-league", "cv-sec-race",           "cv-sec-rating",   "cv-sec-contracts",
                         "form-section",  "rider-training-section"};
  QHash<QString, QPointer<QWidget>> first;
  for (const QString& key : keys) {
    first.insert(key, body->findChild<QWidget*>(key));
    ASSERT_TRUE(first.value(key)) << key.toStdString();
  }
  auto* league = body->findChild<CvLeagueResults*>();
  ASSERT_NE(league, nullptr);
  const qsizetype reads = backend.requests().size();
  for (const int width : {840, 600, 1280}) {
    body->resize(width, 2000);
    settle();
    const bool two = width >= CvBody::kTwoColumnWidth;
    ASSERT_EQ(body->twoColumns(), two) << width;
    QWidget* arrangement =
        body->findChild<QWidget*>(two ? QStringLiteral("cv-layout") : QStringLiteral("cv-one-column"));
    ASSERT_NE(arrangement, nullptr) << width;
    for (const QString& key : keys) {
      QWidget* now = arrangement->findChild<QWidget*>(key);
      EXPECT_EQ(now, first.value(key).data()) << key.toStdString() << " at " << width;
      EXPECT_TRUE(now && now->isVisible()) << key.toStdString() << " at " << width;
    }
    EXPECT_EQ(body->findChild<CvLeagueResults*>(), league) << width;
    EXPECT_EQ(backend.requests().size(), reads) << "no section reads again at " << width;
  }
}

TEST_F(RiderCvPages, TheRatingChartSpreadsItsReadingsOverThePlot) {
  QList<CvRatingPoint> same{CvRatingPoint{QDateTime(QDate(2025, 3, 1), QTime(6, 0)), {}, 1500.0, {}},
                            CvRatingPoint{QDateTime(QDate(2025, 3, 1), QTime(6, 0)), {}, 1500.0, {}}};
  CvRatingPainter flat(same);
  // Equal readings: 20 of pad each side, the line across the middle; one time: every point at w / 2.
  EXPECT_DOUBLE_EQ(flat.pointAt(0, QSizeF(300, 140)).y(), 16 + (140 - 20) / 2.0);
  EXPECT_DOUBLE_EQ(flat.pointAt(1, QSizeF(300, 140)).x(), 150);
  QList<CvRatingPoint> rising{CvRatingPoint{QDateTime(QDate(2025, 3, 1), QTime(6, 0)), {}, 1400.0, {}},
                              CvRatingPoint{QDateTime(QDate(2025, 4, 1), QTime(6, 0)), {}, std::nullopt, {}},
                              CvRatingPoint{QDateTime(QDate(2025, 5, 1), QTime(6, 0)), {}, 1600.0, {}}};
  CvRatingPainter chart(rising);
  EXPECT_DOUBLE_EQ(chart.pointAt(0, QSizeF(300, 140)).x(), 4);
  EXPECT_DOUBLE_EQ(chart.pointAt(1, QSizeF(300, 140)).x(), 296) << "the reading without a vELO is not drawn";
  EXPECT_LT(chart.pointAt(1, QSizeF(300, 140)).y(), chart.pointAt(0, QSizeF(300, 140)).y());
}

}  // namespace qor::test
