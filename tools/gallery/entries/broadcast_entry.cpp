// The broadcast ceremonies at a few moments of their animation: the stage
// podium (lighting up, the winner's spot, finished), the stinger's band
// (sweeping in, resting with its words, leaving) and the season opener's
// card (a stage drawing its profile, the season strip).
#include "tools/gallery/gallery_registry.h"

#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/broadcast/broadcast_api.h"
#include "app/features/broadcast/views/broadcast_stinger.h"
#include "app/features/broadcast/views/season_opener_card.h"

#include <QLabel>
#include <QPainter>

namespace qor::gallery {
namespace {

using namespace broadcast;

// Animated ceremonies are frozen at chosen points so that each phase can be looked at as a still.
// podium() and opener() build a scene from sample data and seek its controller, while UnderStinger
// sets the animation value of its band directly. places(), route() and stages() make the data,
// with team identities coming from this helper. The registrations wrap the builders in lambdas
// that fix the moment, so one builder serves several entries.
TeamIdentity identity(const char* name, const char* tag, const char* primary, const char* secondary) {
  return TeamIdentity::fallback(QString::fromUtf8(name), QString::fromUtf8(tag))
      .copyWith({.primaryHex = QString::fromUtf8(primary),
                 .secondaryHex = QString::fromUtf8(secondary),
                 .accentHex = QString::fromUtf8(secondary)});
}

// Names and teams are matched by index, so the two arrays and the loop bound of 3 must change
// together. The third team has an empty tag, which pictures a podium place without one.
QList<BroadcastPodiumPlace> places() {
  const TeamIdentity teams[] = {identity("Harbour Flyers", "HFL", "#1E5AA8", "#F2C94C"),
                                identity("Velo North", "VNO", "#C0392B", "#FFFFFF"),
                                identity("Kestrel Racing", "", "#16A085", "#0B0E11")};
  const char* riders[] = {"Ada Vos", "Benedikt Ortiz-Lindqvist", "Cleo Marsh"};
  QList<BroadcastPodiumPlace> out;
  for (int i = 0; i < 3; ++i)
    out.append(
        BroadcastPodiumPlace{QString::fromUtf8(riders[i]), broadcastTeamOf(teams[i], teams[i].name()), teams[i]});
  return out;
}

// t is a fraction of the whole animation: 0.2 is a fifth of the way in and 1 is the end. Without
// jerseys the card list stays empty, which is the case the fourth podium entry shows.
QWidget* podium(double t, bool jerseys = true) {
  QList<PodiumJersey> cards;
  if (jerseys)
    cards = {{QStringLiteral("Leader"), QorColors::jerseyYellow(), QStringLiteral("Ada Vos")},
             {QStringLiteral("Points"), QorColors::jerseyGreen(), QStringLiteral("Cleo Marsh")},
             {QStringLiteral("Mountains"), QorColors::jerseyPolkaDot(), QStringLiteral("Dario Gallo")}};
  auto* scene = new BroadcastPodium(QStringLiteral("League · Pro Division"), QStringLiteral("Stage 4 · Alpe du Zwift · Podium"),
                                    places(), cards,
                                    stageWinTrophy(QStringLiteral("stage-s4"), QStringLiteral("Stage 4 win"),
                                                   QStringLiteral("s4")));
  scene->controller()->seek(t);
  return scene;
}

// A page of the app with the stinger's band over it.
class UnderStinger : public QWidget {
 public:
  UnderStinger(double t, QColor color) {
    auto* page = new QLabel(QStringLiteral("Home · the page beneath the band"), this);
    page->move(24, 24);
    // Created after the label, so it stacks above it. It has no useful size yet; resizeEvent
    // supplies that, as no layout manages it.
    stinger_ = new BroadcastStinger(color, QStringLiteral("RACE DAY"), QStringLiteral("ZRL · Round 3"), {}, this);
    stinger_->setAnimation(t);
    // There is no paintEvent here, so this makes Qt fill the widget with its palette's window
    // colour behind the label and the band.
    setAutoFillBackground(true);
  }

 protected:
  void resizeEvent(QResizeEvent*) override { stinger_->setGeometry(rect()); }

 private:
  BroadcastStinger* stinger_;
};

// The only segment runs from 30% to 50% of the distance and takes 80% of the climbing. For 17.5 km
// and 1036 m that is a climb from 5.25 km to 8.75 km gaining 828.8 m.
RouteFacts route(qint64 id, const char* name, double km, double climb, double leadIn) {
  RouteFacts f;
  f.id = id;
  f.world = QStringLiteral("Watopia");
  f.name = QString::fromUtf8(name);
  f.distanceKm = km;
  f.elevationM = climb;
  f.leadInKm = leadIn;
  RouteSegment kom;
  kom.ord = 1;
  kom.fromKm = km * 0.3;
  kom.toKm = km * 0.5;
  kom.elevationM = climb * 0.8;
  kom.type = QStringLiteral("climb");
  f.segments = {kom};
  return f;
}

QList<OpenerStage> stages() {
  QList<OpenerStage> out;
  // The rows vary laps from 1 to 3 and end with an extreme: a 0.04 km course with 2 m of climbing,
  // far shorter than the 1.2 km lead-in that every route gets.
  const std::tuple<const char*, const char*, double, double, int, const char*> rows[] = {
      {"Opening Sprint", "Volcano Flat", 12.3, 60, 3, "Sat 7 Mar"},
      {"Into the Jungle", "Jungle Circuit", 7.8, 120, 2, "Sat 14 Mar"},
      {"Alpe du Zwift", "Road to Sky", 17.5, 1036, 1, "Sat 21 Mar"},
      {"Prologue", "Short Lap", 0.04, 2, 1, "Date to come"}};
  qint64 n = 1;
  for (const auto& [name, routeName, km, climb, laps, date] : rows) {
    Stage s;
    s.stageNumber = n;
    s.name = QString::fromUtf8(name);
    s.laps = laps;
    // n serves as both stage number and route id, which keeps each stage paired with its own
    // route. The Stage is given no date, so the display text is written onto the result
    // afterwards.
    std::optional<OpenerStage> stage = openerStageOf(s, route(n, routeName, km, climb, 1.2));
    stage->date = QString::fromUtf8(date);
    out.append(*stage);
    ++n;
  }
  return out;
}

QWidget* opener(double ms) {
  auto* card = new SeasonOpenerCard(QStringLiteral("Season 3 · Spring Classics"), QStringLiteral("2 Mar – 30 Mar"), stages(),
                                    BroadcastTeam{QStringLiteral("Harbour Flyers"), QStringLiteral("HFL"), QColor(0xFF1E5AA8)});
  // Seeking takes a fraction, so milliseconds are divided by the card's total: 3200 of a 16000 ms
  // total would give 0.2. The strip entry passes 1e9 ms, over eleven days, to land past the end
  // without knowing how long the stages take.
  card->controller()->seek(ms / card->total());
  return card;
}

const GalleryRegistration podiumRising{QStringLiteral("broadcast-podium-1-lighting"), [] { return podium(0.2); }, 600};
const GalleryRegistration podiumSpot{QStringLiteral("broadcast-podium-2-spot"), [] { return podium(0.45); }, 600};
const GalleryRegistration podiumDone{QStringLiteral("broadcast-podium-3-finished"), [] { return podium(1); }, 600};
const GalleryRegistration podiumBare{QStringLiteral("broadcast-podium-4-no-jerseys"), [] { return podium(1, false); }, 560};
// The hex value is too large for an int, so it selects QColor's QRgb constructor, which ignores
// the top byte and makes the colour opaque.
const GalleryRegistration stingerIn{QStringLiteral("broadcast-stinger-1-in"),
                                    [] { return new UnderStinger(0.15, QColor(0xFF1E5AA8)); }, 420};
const GalleryRegistration stingerRest{QStringLiteral("broadcast-stinger-2-rest"),
                                      [] { return new UnderStinger(0.5, QColor(0xFF1E5AA8)); }, 420};
// Same moment as the resting band, with only the colour changed, so the two can be compared for
// how the words read on a light band.
const GalleryRegistration stingerYellow{QStringLiteral("broadcast-stinger-3-light-band"),
                                        [] { return new UnderStinger(0.5, QColor(0xFFE8B931)); }, 420};
const GalleryRegistration stingerOut{QStringLiteral("broadcast-stinger-4-out"),
                                     [] { return new UnderStinger(0.88, QColor(0xFF1E5AA8)); }, 420};
const GalleryRegistration openerStage{QStringLiteral("broadcast-opener-1-stage"), [] { return opener(3200); }, 720};
const GalleryRegistration openerStrip{QStringLiteral("broadcast-opener-2-strip"), [] { return opener(1e9); }};

}  // namespace
}  // namespace qor::gallery
