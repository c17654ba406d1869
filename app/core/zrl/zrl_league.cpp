#include "app/core/zrl/zrl_league.h"

#include <QJsonValue>

namespace qor {

std::optional<ZrlLeague> tryParseZrlLeague(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  const QString key = value.toString().trimmed().toLower();
  if (key == u"open") return ZrlLeague::open;
  if (key == u"women") return ZrlLeague::women;
  return std::nullopt;
}

}  // namespace qor
