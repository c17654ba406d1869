// The small views moved onto the kit (specialty badges, last-seen labels,
// message bodies, the stage favourites) and the kit
// views (swatches at three sizes, heroes).
#include "tools/gallery/gallery_registry.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/team_identity/team_marks_install.h"
#include "app/core/team_identity/kit/kit_hero.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/squad_rules.h"
#include "app/core/widgets/people/last_seen_label.h"
#include "app/core/messaging/views/message_body.h"
#include "app/core/widgets/specialty_badge.h"
#include "app/core/stages/views/stage_favourites_list.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>

namespace qor::gallery {
namespace {

using namespace std::chrono_literals;

// Builds the pictures of small people, message and kit views from data made up in place. Each
// build function makes a host widget, fills it with one kind of view in several states and returns
// it; the small helpers supply the photo, the riders and the team identities. The swatches and
// heroes share the Zwift kit catalogue, a single instance that loads in the background, so both
// call loadCatalogue() before they create a widget. The registrations at the end tie a name to
// each build function.
QWidget* buildBadges() {
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  // The three lists are filled in the same pass, so a specialty has the same place in the normal,
  // dense and icon rows.
  std::vector<ui::Item> normal, dense, chips;
  for (RiderSpecialty s : allRiderSpecialties()) {
    normal.push_back(new SpecialtyBadge(s));
    dense.push_back(new SpecialtyBadge(s, true));
    chips.push_back(new SpecialtyIconChip(s));
  }
  using namespace ui;
  Column{padding(QorSpace::s24),
         gap(QorSpace::s16),
         Wrap{gap(QorSpace::s8, QorSpace::s8), normal},
         Wrap{gap(QorSpace::s8, QorSpace::s8), dense},
         Wrap{gap(QorSpace::s8, QorSpace::s8), chips},
         Stretch{}}
      .into(host);
  return host;
}

// The labels take either a moment or a coarse word, with nullopt for the other. The moment is
// counted back from the clock: 3 * 3600 is 10800 seconds, so it is three hours old whenever the
// picture is taken. A fixed date would age from one picture to the next.
QWidget* buildLastSeen() {
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  using namespace ui;
  Column{
      padding(QorSpace::s24),
      gap(QorSpace::s8),
      new LastSeenLabel(clock().nowDateTime().addSecs(-3 * 3600), std::nullopt),
      new LastSeenLabel(std::nullopt, QStringLiteral("this_week")),
      new LastSeenLabel(std::nullopt, QStringLiteral("today"), nullptr, QorType::font(14, 600), QorColors::success()),
      new LastSeenLabel(std::nullopt, QStringLiteral("never")),
      Stretch{}}
      .into(host);
  return host;
}

QImage demoPhoto() {
  QImage image(480, 300, QImage::Format_ARGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 480, 300);
  g.setColorAt(0, QColor(0x1e, 0x88, 0xe5));
  g.setColorAt(1, QColor(0xff, 0x8f, 0x00));
  // A new QImage of this size has uninitialised pixels, so the fill must cover the whole
  // rectangle. The gradient runs corner to corner, from blue at the top left to orange at the
  // bottom right.
  p.fillRect(image.rect(), g);
  return image;
}

QWidget* buildMessageBodies() {
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  // This body gets its picture directly through setImage(). The one with the missing.jpg address
  // gets none, so the page shows both states of an image message.
  auto* photo = new MessageBody(QStringLiteral("https://example.com/finish.png"));
  photo->setImage(demoPhoto());
  using namespace ui;
  Column{padding(QorSpace::s24),
         gap(QorSpace::s16),
         new MessageBody(QStringLiteral("Great pull on the **last climb**, @marta! See `lineup` for #stage4 and the "
                                        "[route](https://example.com/route) before Thursday <not a tag>.")),
         align(new MessageBody(QStringLiteral("https://example.com/missing.jpg")), Qt::AlignLeft),
         align(photo, Qt::AlignLeft),
         Stretch{}}
      .into(host);
  return host;
}

// Every rider is given the sprinter specialty, whatever the ratings say: Ines Dor has sprint 70
// and climbing 85 and is still passed as a sprinter. Only these two attributes are set. The text
// is read as Latin-1, so an accented letter in a UTF-8 literal would come out as two wrong
// characters; keep the names to ASCII.
StageFavourite favourite(const char* id, const char* name, int sprint, int climbing, double score) {
  RiderAttributes a;
  a.sprint = sprint;
  a.climbing = climbing;
  return {StageEntrant{QString::fromLatin1(id), QString::fromLatin1(name), a}, RiderSpecialty::sprinter, score};
}

QWidget* buildFavourites() {
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  // The riders are written in falling score, 86.4, 74.5, 61.0 and 42.2, so mid(0, 2) below picks
  // the two best. The third name is long, to put the row's width to the test.
  const QList<StageFavourite> riders{
      favourite("r1", "Marta Quell", 88, 60, 86.4), favourite("r2", "Ines Dor", 70, 85, 74.5),
      favourite("r3", "Teodor Brandt-Vasquez de la Fuente", 80, 40, 61.0), favourite("r4", "Lio Park", 55, 50, 42.2)};
  using namespace ui;
  Column{padding(QorSpace::s24), gap(QorSpace::s24),
         new StageFavouritesList(riders, QStringLiteral("flat"), QStringLiteral("Stage 4"), true),
         new StageFavouritesList(riders.mid(0, 2), QStringLiteral("team_time_trial")), Stretch{}}
      .into(host);
  return host;
}

// Blocks the caller until the catalogue has loaded, has failed or ten seconds have passed. Once it
// has loaded or failed, a further call returns at once, so the second page that needs it does not
// wait again. A return does not promise a loaded catalogue.
void loadCatalogue() {
  ZwiftKitCatalog& catalogue = ZwiftKitCatalog::instance();
  if (catalogue.isLoaded() || catalogue.hasFailed()) return;
  // Nothing awaits the detached task, so its outcome is seen only by asking isLoaded() and
  // hasFailed() in the loop below.
  startDetached(catalogue.ensureLoaded());
  // The catalogue loads on a worker: wait for it in real time (spinning a
  // fixed number of turns raced it, and the first picture sometimes lacked it).
  QElapsedTimer waited;
  waited.start();
  // The page is built in one blocking call, so events have to be processed here for work queued on
  // this thread to go on. The 1 ms sleep keeps the wait from using a full core, and the limit of
  // 10000 ms ends it if neither state is reached.
  while (!catalogue.isLoaded() && !catalogue.hasFailed() && waited.elapsed() < 10000) {
    QApplication::processEvents();
    QThread::msleep(1);
  }
}

// Text that does not parse becomes an empty object without an error, so a typing slip in one of
// the teams below shows only in its picture.
TeamIdentity team(const char* name, const char* json) {
  return TeamIdentity::fromJson(QJsonDocument::fromJson(json).object(), QString::fromUtf8(name));
}

TeamIdentity hoops() {
  return team(
      "Ridge Riders",
      R"({"colors":{"primary":"#C62828","secondary":"#FFFFFF","accent":"#FFC107"},"kit":{"template":"hoops"}})");
}
TeamIdentity chevron() {
  return team(
      "Harbour Wheelers",
      R"({"colors":{"primary":"#0D47A1","secondary":"#4FC3F7","accent":"#FFFFFF"},"kit":{"template":"chevron"}})");
}
// A designed crest on the chest, painted as at start-up by the team marks.
TeamIdentity crested() {
  installTeamMarks(FeatureRegistry::instance());
  return team("Lakeside Watts",
              R"({"colors":{"primary":"#1B5E20","secondary":"#FFFFFF","accent":"#FFC107","tertiary":"#C62828"},)"
              R"("kit":{"template":"centre_stripe","zones":{"pattern":"secondary"}},)"
              R"("crest":{"mode":"designed","shape":"shield","field":"tertiary","field_split":"vertical",)"
              R"("field_second":"primary","emblem":"star","emblem_color":"accent","border":"secondary",)"
              R"("border_width":2}})");
}
// The object is built directly instead of from text, so the id needs no escaping. It has no
// colours and no template: the kit is named by its catalogue id alone.
TeamIdentity zwift(const char* id, bool confirmed) {
  return TeamIdentity::fromJson(
      QJsonObject{{"kit", QJsonObject{{"source", "zwift"}, {"zwift_kit_id", id}, {"confirmed_in_game", confirmed}}}},
      QStringLiteral("Gravel Syndicate"));
}

// The catalogue comes first because two of the teams below name their kit by a catalogue id.
QWidget* buildSwatches() {
  loadCatalogue();
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  std::vector<ui::Item> rows;
  // Each pass makes one row for one team, with the swatch in sizes s, m and l. Aligning them at
  // the bottom lets the different heights stand on one line. Five teams give fifteen swatches.
  for (const TeamIdentity& id :
       {hoops(), chevron(), crested(), zwift("basic-orange", false), zwift("mystery-kit", false)}) {
    rows.push_back(ui::Row{ui::gap(QorSpace::s16), ui::align(new KitSwatch(id, KitSwatchSize::s), Qt::AlignBottom),
                           ui::align(new KitSwatch(id, KitSwatchSize::m), Qt::AlignBottom),
                           ui::align(new KitSwatch(id, KitSwatchSize::l), Qt::AlignBottom), ui::Stretch{}});
  }
  using namespace ui;
  Column{padding(QorSpace::s24), gap(QorSpace::s16), rows, Stretch{}}.into(host);
  return host;
}

QWidget* buildHeroes() {
  loadCatalogue();
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  // Each set of options departs from the defaults for one purpose: the figure, the back, or a
  // preview that cannot be turned. A default KitHero::Options stands beside them for comparison.
  KitHero::Options figure;
  figure.figure = true;
  KitHero::Options back;
  back.side = KitSide::back;
  KitHero::Options preview;
  // The lookup happens once, here, so it has to follow loadCatalogue(). In the grid this preview
  // goes with the hoops() team, whose own kit is a template and not a catalogue kit.
  preview.preview = ZwiftKitCatalog::instance().byId(QStringLiteral("mystery-kit"));
  preview.turnable = false;
  using namespace ui;
  Column{padding(QorSpace::s24), gap(QorSpace::s24),
         Grid{minColumnWidth(170), gap(QorSpace::s24), new KitHero(hoops(), KitHero::Options{}),
              new KitHero(chevron(), figure), new KitHero(zwift("basic-orange", true), back),
              new KitHero(hoops(), preview), new KitHero(crested(), KitHero::Options{}),
              new KitHero(crested(), figure)},
         Stretch{}}
      .into(host);
  return host;
}

const GalleryRegistration badges{QStringLiteral("specialty-badges"), buildBadges};
const GalleryRegistration lastSeen{QStringLiteral("last-seen-labels"), buildLastSeen};
const GalleryRegistration messages{QStringLiteral("message-bodies"), buildMessageBodies};
const GalleryRegistration favourites{QStringLiteral("stage-favourites"), buildFavourites};
const GalleryRegistration swatches{QStringLiteral("kit-swatches"), buildSwatches};
const GalleryRegistration heroes{QStringLiteral("kit-heroes"), buildHeroes};

}  // namespace
}  // namespace qor::gallery
