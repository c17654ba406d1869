#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QWidget>

class QPainter;

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class KitLive;
class NotDrawnBadge;

enum class KitSwatchSize { s, m, l };

// A team's kit at one of three fixed sizes (20 x 25, 40 x 50, 96 x 120).
// Small and medium swatches draw the recorded picture; the large one is a
// live view with the "Not drawn yet" badge for an undrawn Zwift kit.
class KitSwatch : public QWidget {
  Q_OBJECT

 public:
  KitSwatch(std::optional<TeamIdentity> identity, KitSwatchSize size, QString teamId = {},
            std::optional<QString> fallbackName = {}, std::optional<QString> fallbackTag = {},
            QWidget* parent = nullptr);

  static QSize boxOf(KitSwatchSize size);
  // The small or medium swatch's picture (front side) painted into `box`,
  // for painted rows that hold no widget per team.
  static void paint(QPainter& painter, const TeamIdentity& team, KitSwatchSize size, const QRectF& box,
                    const QString& fontFamily);
  QSize sizeHint() const override { return boxOf(size_); }
  TeamIdentity identity() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  static QCoro::Task<> loadTeams(QPointer<KitSwatch> self);

  std::optional<TeamIdentity> identity_;
  KitSwatchSize size_;
  QString teamId_;
  std::optional<QString> fallbackName_;
  std::optional<QString> fallbackTag_;
  KitLive* live_ = nullptr;
  NotDrawnBadge* badge_ = nullptr;
};

}  // namespace qor
