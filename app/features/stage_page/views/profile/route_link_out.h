#pragma once

#include "app/core/calendar/zwift_route.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// "Hilly KOM — 0.9 km · 5.5%": two decimals with trailing zeros dropped; a
// value that rounds to zero reads "0", never "-0".
QString keySegmentLabel(const LeaderboardSegment& segment);
QList<QString> keySegmentLabels(const QList<LeaderboardSegment>& segments);
// Two decimals, trailing zeros (and a bare ".") removed, no negative zero.
QString segmentNumber(double value);

// The buttons that open the route's pages on ZwiftInsider and WhatsOnZwift;
// empty (no height) without a usable address.
class RouteLinkOut : public QWidget {
  Q_OBJECT
 public:
  using Opener = std::function<QCoro::Task<bool>(QUrl)>;
  RouteLinkOut(std::optional<QString> ziUrl, std::optional<QString> wozUrl, Opener opener = {},
               QWidget* parent = nullptr);

  // An http or https address with a host; none otherwise.
  static std::optional<QUrl> parse(const std::optional<QString>& text);
  static Opener defaultOpener();

 private:
  static QCoro::Task<> open(QPointer<RouteLinkOut> self, QUrl url);
  Opener opener_;
};

}  // namespace qor
