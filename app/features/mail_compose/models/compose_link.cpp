/*
 * Builds the route that opens the compose screen and reads such a link back. Building collects the
 * filled fields in a QUrlQuery, then writes the string by hand so that each value is
 * percent-encoded. Reading decodes each parameter and takes an empty one as absent, which matches
 * the building side, where empty values are left out.
 */
#include "app/features/mail_compose/models/compose_link.h"

#include <QUrl>
#include <QUrlQuery>

namespace qor {

namespace {

void addIf(QUrlQuery& query, const QString& key, const std::optional<QString>& value) {
  if (value && !value->isEmpty()) query.addQueryItem(key, *value);
}

std::optional<QString> present(const QUrlQuery& query, const QString& key) {
  if (!query.hasQueryItem(key)) return std::nullopt;
  const QString value = query.queryItemValue(key, QUrl::FullyDecoded);
  if (value.isEmpty()) return std::nullopt;
  return value;
}

// A value as a query item: every character that could end or split it encoded.
QString encoded(const QString& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}  // namespace

QString mailComposeRoute(const ComposeLinkArgs& args) {
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("t"), composeTemplateCode(args.composeTemplate));
  // All ids share one item: a and b become "a,b", written as to=a%2Cb, which fromUri decodes
  // before it splits. An id must therefore hold no comma.
  if (!args.to.isEmpty()) query.addQueryItem(QStringLiteral("to"), args.to.join(u','));
  addIf(query, QStringLiteral("name"), args.toName);
  addIf(query, QStringLiteral("case"), args.caseKey);
  addIf(query, QStringLiteral("offer"), args.offerId);
  addIf(query, QStringLiteral("audience"), args.audience);
  QStringList parts;
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) parts << key + u'=' + encoded(value);
  return QStringLiteral("/mail/new?") + parts.join(u'&');
}

ComposeLink ComposeLink::fromUri(const QString& link) {
  const QUrl url(link);
  const QUrlQuery query(url);
  ComposeLink out;
  out.composeTemplate = composeTemplateFromSql(present(query, QStringLiteral("t")));
  if (const std::optional<QString> to = present(query, QStringLiteral("to")))
    for (const QString& id : to->split(u',', Qt::SkipEmptyParts)) out.to << id;
  out.toName = present(query, QStringLiteral("name"));
  out.caseKey = present(query, QStringLiteral("case"));
  out.audience = present(query, QStringLiteral("audience"));
  // Read only: mailComposeRoute has no argument for a draft id and writes no such parameter.
  out.draftId = present(query, QStringLiteral("draft"));
  return out;
}

}  // namespace qor
