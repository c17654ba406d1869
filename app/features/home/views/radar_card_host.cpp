#include "app/features/home/views/radar_card_host.h"

#include "app/features/home/screens/home_screen.h"
#include "app/features/home/views/radar_card.h"

#include <QPointer>

namespace qor {

RadarCardInputs homeRadarInputs(HomeScreen* screen) {
  RadarCardInputs in;
  in.loaded = screen->identityLoaded();
  in.riderName = screen->displayName();
  const HomeProfileValues& v = screen->profile();
  in.powerValues = v.power;
  in.hasPower = v.hasAttributes;
  in.conditionValues = v.fractions;
  in.conditionTexts = v.labels;
  in.raceScore = v.raceScore;
  in.marketValue = v.marketValue;
  if (screen->summaryFailed()) {
    QPointer<HomeScreen> guard(screen);
    in.retry = [guard] {
      if (guard) guard->retryIdentity();
    };
  }
  return in;
}

QWidget* homeRadarCard(HomeScreen* screen) {
  auto* card = new CombinedRadarCard(homeRadarInputs(screen));
  QObject::connect(screen, &QorScreen::settled, card, [card, screen] { card->setInputs(homeRadarInputs(screen)); });
  return card;
}

}  // namespace qor
