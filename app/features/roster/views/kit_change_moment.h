#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QGraphicsEffect;

namespace qor {

class QorMomentClockWatch;

// The perspective of the kit card's turn (the projection's 1 / distance).
inline constexpr double kitTurnPerspective = 0.0012;

// The card's turn about its vertical axis at a moment clock value: 1.2 rad
// at the start, easing out to face the viewer by half-way; 0 outside a
// moment.
double kitTurnAt(std::optional<double> clockValue);

// Turns its child in to face the viewer on the moment's clock; outside a
// moment (or with motion reduced) the child shows unchanged.
class KitTurn : public QWidget {
  Q_OBJECT
 public:
  explicit KitTurn(QWidget* child, QWidget* parent = nullptr);
  // The turn now, in radians.
  double angle() const;

 private:
  void onClock();

  QorMomentClockWatch* watch_ = nullptr;
  QPointer<QGraphicsEffect> effect_;
};

// A kit's signature: the compact JSON of the primary, secondary, accent and
// tertiary colour texts (null when unset) and the kit's JSON. The crest,
// the logo, the banner, the names and the fourth colour take no part.
QString kitSignature(const TeamIdentity& identity);

// Compares the identity's signature with the one this computer last saw for
// the team ("qor_moments_kit:{team}", shared by its users) and stores the
// new one. Answers the signature when the kit changed since a earlier
// showing; none the first time, when nothing changed or without identity.
std::optional<QString> kitChangeSince(const QString& teamId, const std::optional<TeamIdentity>& identity);

// The once-key subject of a changed kit: "{team}:{hash}", the hash a
// non-negative decimal that the same signature always gives.
QString kitChangeSubject(const QString& teamId, const QString& signature);

// The header card inside the "new_team_kit" small moment ("Your team has a
// new kit"), playing when `pendingSignature` is set.
QWidget* kitChangeMoment(QWidget* card, const QString& teamId, const std::optional<QString>& pendingSignature);

}  // namespace qor
