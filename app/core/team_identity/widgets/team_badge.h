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

class QPainter;

namespace qor {

enum class TeamBadgeSize { s, m, l };
int teamBadgeSide(TeamBadgeSize size);
// The outline filling a w x h rectangle at the origin.
QPainterPath teamBadgePath(TeamBadgeShape shape, QSizeF size);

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

  // The badge's own painting, at any side: for views that draw a badge
  // inside their own painting (a hero that scales and fades it). `logo` is
  // the cover-cropped picture (null: the monogram view).
  static void paintBadge(QPainter& p, double side, const TeamIdentity& identity, const QImage& logo,
                         const QString& fontFamily);
  // A team's logo fetched through the kit's image loader (team assets over
  // https only) and cover-cropped to a square of `pixels`; null on failure.
  static QCoro::Task<QImage> coverLogo(QString url, int pixels);
  // A picture cover-cropped to a square of `pixels`: scaled, keeping its
  // aspect, until its shorter side fills the square, then cut to the middle.
  static QImage coverCrop(const QImage& image, int pixels);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuild();
  static QCoro::Task<> loadLogo(QPointer<TeamBadge> self, QString url, int pixels);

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
