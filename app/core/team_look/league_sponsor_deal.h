#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// One active sponsor deal of a team in the league, offered to the kit's
// sponsor places.
struct LeagueSponsorDeal {
  QString id;
  QString name;
  std::optional<QString> logoUrl;
  bool operator==(const LeagueSponsorDeal&) const = default;
};

// The team's active deals; failures reach the caller.
using LeagueSponsorLoader = std::function<QCoro::Task<QList<LeagueSponsorDeal>>()>;
// The bytes of a deal's logo at an address, or none; never fails.
using SponsorLogoFetcher = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;

}  // namespace qor
