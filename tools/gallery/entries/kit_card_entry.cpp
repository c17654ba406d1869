// The team's collectable cards: the four fronts with their backs, and the
// live card.
#include "tools/gallery/gallery_registry.h"

#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_card/kit_card/views/kit_card.h"
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/core/team_identity/team_identity.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace qor::gallery {
namespace {

// Turns one team written out as JSON into picture cards: the identity feeds the facts for the team
// and staff cards, the default settings supply the designs, and each card widget takes an
// identity, facts and a design. cards() calls team() once and shares the result, so the cards all
// show the same colours, crest and sponsors. The rider's facts come from rider(), which needs no
// identity. The registration at the end is given the function, not a finished widget.
TeamIdentity team() {
  // The raw string keeps its line breaks, which JSON allows between tokens. A syntax slip here
  // raises no error: QJsonDocument::fromJson() would give a null document, object() an empty
  // object, and the identity would be built without these colours, kit and crest.
  const QByteArray json = R"({"version":2,
      "colors":{"primary":"#1565C0","secondary":"#FFC107","accent":"#FFFFFF"},
      "kit":{"source":"custom","template":"halves"},
      "crest":{"mode":"designed","shape":"shield","field":"primary","field_split":"vertical","field_second":"secondary",
               "emblem":"wave","emblem_color":"accent","border":"secondary","border_width":2},
      "motto":"Out of the harbour, into the wind",
      "sponsors":["Harbourline","Quayside Coffee"],
      "social_links":[{"platform":"zwift","handle":"harbourflyers"},{"platform":"website","handle":"https://harbourflyers.example"}]})";
  return TeamIdentity::fromJson(QJsonDocument::fromJson(json).object(), QStringLiteral("Harbour Flyers"),
                                {.tag = QStringLiteral("HBF"), .foundedYear = 2021});
}

// The name and role go in as plain arguments and the ratings through the inputs. The team's look
// is not part of these facts; it reaches the card through the identity passed beside them.
KitCardFacts rider() {
  KitCardRiderInputs in;
  in.category = QStringLiteral("A");
  in.location = QStringLiteral("Netherlands");
  in.specialty = QStringLiteral("climber");
  in.stats.attributes = {{QStringLiteral("SPR"), 71}, {QStringLiteral("CLM"), 88}, {QStringLiteral("TT"), 64},
                         {QStringLiteral("END"), 80}};
  in.stats.stageWins = 2;
  in.stats.gcPosition = 3;
  in.velo = 1432.6;
  in.zrs = 611.2;
  return riderCardFacts(QStringLiteral("Mette van der Holm"), 14, QStringLiteral("Captain"), in);
}

QWidget* cards() {
  using namespace ui;
  const TeamIdentity id = team();
  const KitCardFacts teamFacts = teamCardFacts(id, 2, 241, 7, 1, KitCardZrlLine{QStringLiteral("Open"), std::nullopt,
                                                                                  QStringLiteral("B2")});
  const KitCardFacts staff = staffCardFacts(id, QStringLiteral("Ida Berg"), 2, 241, 7, QStringLiteral("DS"), 1, std::nullopt);
  const KitCardSettings settings;
  const KitCardDesign band = settings.designFor(KitCardVariant::team);
  const KitCardDesign trading = settings.designFor(KitCardVariant::rider);
  const KitCardDesign sash = settings.designFor(KitCardVariant::staff);
  // withPreset() is called on const settings and its result is used straight away, so band, taken
  // for the same team variant, keeps the default design and the two can be compared.
  const KitCardDesign full = settings.withPreset(KitCardVariant::team, KitCardPreset::fullKit).designFor(KitCardVariant::team);
  auto* page = new QWidget;
  // In the first two rows the neighbours differ only in the fourth argument, so facts, design and
  // width match within a pair. The third row is no pair: it holds the staff card and the team card
  // in the full kit preset.
  Column{padding(16), gap(12),
         Row{gap(8), new KitCard(id, teamFacts, band, false, 170, std::nullopt, true),
             new KitCard(id, teamFacts, band, true, 170, std::nullopt, true), Stretch{}},
         Row{gap(8), new KitCard(id, rider(), trading, false, 126, std::nullopt, true),
             new KitCard(id, rider(), trading, true, 126, std::nullopt, true), Stretch{}},
         Row{gap(8), new KitCard(id, staff, sash, false, 170, std::nullopt, true),
             new KitCard(id, teamFacts, full, false, 170, std::nullopt, true), Stretch{}},
         Row{new LiveKitCard(id, KitCardVariant::team, teamFacts, band, 300), Stretch{}}, Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration kitCards{QStringLiteral("kit-cards"), cards};

}  // namespace
}  // namespace qor::gallery
