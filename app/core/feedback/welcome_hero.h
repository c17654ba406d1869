#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class QorMomentClockWatch;

// The header art of the welcome to a new team: an anonymous dark jersey
// turns away and the team's own kit turns in, the crest pops in beside it
// and a glint runs over the cloth, on a backdrop that warms into the team's
// colours. It runs on the enclosing moment's clock and, outside a moment,
// shows its last frame. Without an identity of its own it shows the badge
// cache's (asking the cache to load when it is stale) and follows the
// cache and the Zwift kit catalogue. View keys: "welcome-hero", "welcome-crest".
class WelcomeHero : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 232;

  WelcomeHero(QString teamId, QString teamName, std::optional<TeamIdentity> identity = std::nullopt,
              QWidget* parent = nullptr);
  ~WelcomeHero() override;

  // The crest's scale at entrance progress x: up to 1.06, then settling to 1.
  static double crestScale(double x);
  // The first of the team's secondary and accent colours (the theme's
  // primary for a missing one) brighter than 0.08 relative luminance, else
  // the theme's primary.
  static QColor glowOf(const TeamIdentity& identity);
  // The colours under the moment card's header line at rest, which the card
  // reads its eyebrow's and close button's colours from (heroHeaderGround).
  static QList<QColor> headerGround(const TeamIdentity& identity);

  // Where the entrance stands.
  struct Frame {
    double sweep = 1;
    double turn = 1;
    double backdrop = 1;
    std::optional<double> glint;
    double crest = 1;
  };
  static Frame frameAt(double clock);
  Frame frame() const;

  const TeamIdentity& identity() const { return identity_; }
  // The team's logo as the badge shows it (null while it loads, on failure
  // and for a team without one: the badge then shows the monogram).
  const QImage& badgeLogo() const { return badgeLogo_; }
  QSize sizeHint() const override { return {400, kHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Jersey;
  class Crest;
  void onClock();
  void rebuild();
  void place();
  QCoro::Task<> loadBadges();
  static QCoro::Task<> loadBadgeLogo(QPointer<WelcomeHero> self, QString url);

  QString teamId_;
  QString teamName_;
  std::optional<TeamIdentity> given_;
  TeamIdentity identity_;
  Jersey* jersey_;
  Crest* crest_;
  QorMomentClockWatch* watch_ = nullptr;
  QString badgeLogoUrl_;
  QImage badgeLogo_;
};

}  // namespace qor
