#pragma once

#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"

#include <QImage>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <optional>

namespace qor {

class QorMomentClockWatch;
class TeamIdentity;

// The header art of the new-signing moment ["new-signing-hero"], 232 high:
// the new rider's card in the team's card settings flies in from above,
// turns from its back to its front, catches the light, and the team's crest
// lands at its lower right. Every frame follows from the moment's clock
// (t from 0 to 1); outside a moment the final frame shows at once. The
// team's look follows the badge cache; the rider's jersey number shows
// only when it was set for this team.
class NewSigningHero : public QWidget {
  Q_OBJECT
 public:
  NewSigningHero(QString teamId, QString teamName, QString riderId, QString riderName, QWidget* parent = nullptr);

  // One frame of the flight.
  struct Frame {
    double entry = 0;                  // e
    double flip = 0;                   // f
    std::optional<double> sheen;       // s, inside its interval only
    double crest = 0;                  // c
    bool showBack = true;
    double opacity = 0;
    double crestScale = 1.6;
    double crestOpacity = 0;
    // The card's transform about its centre, in view pixels.
    QTransform card;
  };
  static Frame frameAt(double t);

  // The animation's value now: the clock's, else 1.
  double t() const;
  KitCardFacts facts() const;
  KitCardDesign design() const;
  TeamIdentity identity() const;

  QSize sizeHint() const override;

  static constexpr double kCardWidth = 140;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString teamId_;
  QString teamName_;
  QString riderId_;
  QString riderName_;
  QorMomentClockWatch* watch_ = nullptr;
};

}  // namespace qor
