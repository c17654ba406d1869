// The moment views: the big moment card over a page (a welcome with its
// hero, people and stamp; a season report), the two heroes on their own and
// the while-away card with the farewell and the home notes above the digest.
#include "tools/gallery/gallery_registry.h"

#include "app/core/feedback/moment_hero_views.h"
#include "app/core/feedback/qor_big_moment.h"
#include "app/core/feedback/qor_quiet_note.h"
#include "app/core/feedback/season_report_hero.h"
#include "app/core/feedback/welcome_hero.h"
#include "app/core/feedback/while_away_card.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// The pages here show moments at rest: three full cards over a mock page, the heroes alone, and
// the while-away card. For the cards, a QorBigMomentRequest is built or filled in and handed to
// UnderPage, which lays the moment over its own painted background and skips the entrance. The
// while-away page works differently: its content goes into the shared MomentLedger and
// MomentTrigger first, and the card is created afterwards without arguments. harbourFlyers() and
// objectives() supply the sample team and season figures that several pages use.
TeamIdentity harbourFlyers() {
  return TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HFL"))
      .copyWith({.primaryHex = QStringLiteral("#1E5AA8"),
                 .secondaryHex = QStringLiteral("#F2C94C"),
                 .accentHex = QStringLiteral("#F2C94C")});
}

// The four rows cover different kinds of result: two achieved with progress 1.0 and two unfinished
// at 0.5 and 0.8. The jersey row has target 0 because its goal is a colour, not a number;
// targetText is set to "red" on the other rows too.
QList<SeasonObjective> objectives() {
  QList<SeasonObjective> list;
  const std::tuple<int, const char*, qint64, double, bool> rows[] = {{1, "division_position", 3, 1.0, true},
                                                                     {2, "stage_wins", 2, 0.5, false},
                                                                     {3, "jersey_win", 0, 1.0, true},
                                                                     {4, "season_points", 120, 0.8, false}};
  for (const auto& [slot, metric, target, progress, achieved] : rows) {
    SeasonObjective o;
    o.slot = slot;
    o.metric = QString::fromUtf8(metric);
    o.target = target;
    o.targetText = QStringLiteral("red");
    o.progress = progress;
    o.achieved = achieved;
    list.append(o);
  }
  return list;
}

// A page of the app under the moment's scrim.
class UnderPage : public QWidget {
 public:
  // Both children get this widget as parent, so they are deleted with it. The label is created
  // first because later siblings stack on top, which puts the moment over the title.
  explicit UnderPage(QorBigMomentRequest request) {
    auto* title = new QLabel(QStringLiteral("Home"), this);
    title->move(24, 24);
    moment_ = new QorBigMoment(
        std::move(request), [] {}, [] {}, this);
    moment_->skipEntrance();
  }

 protected:
  // The moment sits in no layout, so it would keep its initial size if it were not stretched over
  // the page on each resize.
  void resizeEvent(QResizeEvent*) override { moment_->setGeometry(rect()); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::background());
    // Blocks 96 high start every 120 pixels, which leaves gaps of 24. At a height of 420 they
    // start at 80, 200 and 320, and the last one ends at 416.
    for (int y = 80; y < height(); y += 120) p.fillRect(QRect(24, y, width() - 48, 96), QorColors::surface());
  }

 private:
  QorBigMoment* moment_;
};

QWidget* welcomeCard() {
  QorBigMomentRequest r = welcomeMoment(QStringLiteral("t1"), QStringLiteral("Harbour Flyers"),
                                        {.competition = QStringLiteral("Pro Division"), .founding = true});
  const TeamIdentity team = harbourFlyers();
  // The team is captured by value because the request keeps this function beyond the end of
  // welcomeCard(), when a reference to the local would dangle. The parent comes in as an argument
  // so that the new hero has an owner.
  r.hero = [team](QWidget* parent) -> QWidget* {
    return new WelcomeHero(QStringLiteral("t1"), team.name(), team, parent);
  };
  // Eight people, one of them with a single-word name, so the card is pictured with a longer row
  // and with initials that cannot come from two words.
  r.people = {QStringLiteral("Mara Lind"),     QStringLiteral("Tomas Reyes"), QStringLiteral("Ines Duarte"),
              QStringLiteral("Kofi Mensah"),   QStringLiteral("Lea Novak"),   QStringLiteral("Sam"),
              QStringLiteral("Piet de Vries"), QStringLiteral("Yuki Mori")};
  return new UnderPage(r);
}

QWidget* seasonReportCard() {
  // Installed before the moment is built, since this request is given no hero of its own here,
  // unlike the one in welcomeCard().
  installMomentHeroViews();
  return new UnderPage(seasonReportMoment(QStringLiteral("s1"), QStringLiteral("Spring 2026"), objectives(),
                                          QStringLiteral("t1"), QStringLiteral("Harbour Flyers")));
}

// Neither hero nor people are set, so this pictures the card with its text alone. The request is
// filled by hand and not by a moment builder, so it needs its own onceKey.
QWidget* plainCard() {
  QorBigMomentRequest r;
  r.onceKey = QStringLiteral("plain");
  r.title = QStringLiteral("Contract signed");
  r.subtitle = QStringLiteral("Two seasons with Harbour Flyers");
  r.eyebrow = QStringLiteral("Contracts");
  return new UnderPage(r);
}

QWidget* heroes() {
  using namespace ui;
  auto* page = new QWidget;
  Column{gap(16), new WelcomeHero(QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), harbourFlyers()),
         new SeasonReportHero(objectives()), Stretch{}}
      .into(page);
  return page;
}

QWidget* whileAway() {
  using namespace ui;
  const QDateTime at = clock().nowDateTime();
  // The ledger and the trigger are shared instances, so what is written here outlives the page.
  // setValue replaces the whole list, so opening the page again does not pile up entries. The long
  // second text tests wrapping, and the third entry has no route.
  MomentLedger::instance().away().setValue(
      {{QStringLiteral("offer:1"), QStringLiteral("Offer from Bravo Cycling"), QStringLiteral("/contracts"), at},
       {QStringLiteral("result:4"),
        QStringLiteral("Stage 4: Harbour Flyers took third place after a long "
                       "breakaway and a sprint to the line in the rain"),
        QStringLiteral("/results"), at},
       {QStringLiteral("role:captain"), QStringLiteral("You're captain of Harbour Flyers"), std::nullopt, at}});
  MomentTrigger::instance().farewellNote().setValue(
      FarewellNote{QStringLiteral("t0"), QStringLiteral("Alpine Works"), 2, 14});
  MomentTrigger::instance().onboardedName().setValue(QStringLiteral("Tomas Reyes"));
  MomentTrigger::instance().roleNote().setValue(
      RoleNote{QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), QStringLiteral("captain"), true});
  // Seen already: the notes' small moments stand still for the picture.
  MomentLedger::instance().claimOnce(moment::onboardingComplete.onceKey(QStringLiteral("rider")));
  // The key joins the team id and role of the RoleNote set above, "t1" and "captain". If either
  // changes there, this text must change too, or a different moment is claimed.
  MomentLedger::instance().claimOnce(moment::roleGiven.onceKey(QStringLiteral("t1:captain")));
  auto* page = new QWidget;
  Column{padding(16), new WhileAwayCard, Stretch{}}.into(page);
  // This has to follow into(), which puts the card under the page: findChildren searches the
  // page's descendants at all depths and would find nothing before that.
  for (auto* note : page->findChildren<QorQuietNote*>()) note->skipEntrance();  // a still picture
  return page;
}

// UnderPage has no layout from which Qt could work out a size, so the three entries built on it
// pass a figure of their own; the two pages laid out by a Column do without.
const GalleryRegistration bigMomentWelcome{QStringLiteral("big-moment-welcome"), welcomeCard, 760};
const GalleryRegistration bigMomentReport{QStringLiteral("big-moment-season-report"), seasonReportCard, 640};
const GalleryRegistration bigMomentPlain{QStringLiteral("big-moment-plain"), plainCard, 420};
const GalleryRegistration momentHeroes{QStringLiteral("moment-heroes"), heroes};
const GalleryRegistration whileAwayCard{QStringLiteral("while-away-card"), whileAway};

}  // namespace
}  // namespace qor::gallery
