#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

enum class TeamBadgeSize { s, m, l };
// The outline a badge is cut to, from the crest's shape: shield for shield
// and heater crests, hex for hex, circle for every other.
enum class TeamBadgeOutline { circle, shield, hex };

int teamBadgeSide(TeamBadgeSize size);
TeamBadgeOutline teamBadgeOutlineOf(const TeamIdentity& identity);
// The outline filling a w x h rectangle at the origin.
QPainterPath teamBadgePath(TeamBadgeOutline outline, QSizeF size);

// A team's badge ("team-badge"): its designed crest, or else its logo (or
// its monogram on its primary colour while the logo loads, when it fails and
// when there is none) cut to the badge outline with a 1 px ring in the
// team's accent colour. Given a team id, it draws what the badge cache knows
// (the fallback identity of the names given for a team it does not know)
// and repaints when the cache reloads; given an identity, it draws that and
// ignores the cache.
class TeamBadge : public QWidget {
  Q_OBJECT
 public:
  TeamBadge(QString teamId, TeamBadgeSize size, std::optional<QString> fallbackName = std::nullopt,
            std::optional<QString> fallbackTag = std::nullopt, QWidget* parent = nullptr);
  // logoBytes: a picked logo not yet uploaded, shown from memory.
  TeamBadge(TeamIdentity identity, TeamBadgeSize size, std::optional<QByteArray> logoBytes = std::nullopt,
            QWidget* parent = nullptr);

  TeamIdentity identity() const;
  // The picture shown in the badge's square, cover-cropped (null: the monogram view).
  const QImage& logo() const { return logo_; }
  // The ring colour of a logo badge: the accent, else (no accent text) the
  // secondary, else the theme's primary.
  static QColor ringColour(const TeamIdentity& identity);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuild();
  static QCoro::Task<> loadLogo(QPointer<TeamBadge> self, QString url, int pixels);
  void paintMonogramView(QPainter& p, const TeamIdentity& identity) const;

  std::optional<TeamIdentity> identity_;
  QString teamId_;
  TeamBadgeSize size_;
  std::optional<QString> fallbackName_;
  std::optional<QString> fallbackTag_;
  std::optional<QByteArray> logoBytes_;
  QString logoUrl_;  // the address the logo was asked for
  QImage logo_;
};

}  // namespace qor
