/*
 * Recognises from the server's message text that a rider lacks a Zwift ID, and whose it is. Both
 * error overloads fetch the raw message and leave the decision to ofMessage.
 */
#include "app/core/zwift/zwift_id_refusal.h"

#include "app/core/utils/getting_in_texts.h"

#include <QRegularExpression>

namespace qor {

std::optional<ZwiftIdRefusal> ZwiftIdRefusal::ofMessage(const QString& rawMessage) {
  const QString message = rawMessage.trimmed();
  if (message.contains(QStringLiteral("Add your Zwift ID first"))) return ZwiftIdRefusal{};
  // The name is matched from the start up to the first " has no Zwift ID yet", so "Rider One has
  // no Zwift ID yet" gives "Rider One".
  static const QRegularExpression named(QStringLiteral("^(.+?) has no Zwift ID yet\\b"));
  const auto match = named.match(message);
  if (match.hasMatch()) return ZwiftIdRefusal{match.captured(1).trimmed()};
  return std::nullopt;
}

std::optional<ZwiftIdRefusal> ZwiftIdRefusal::of(const std::exception& error) {
  return ofMessage(serverRawMessage(error));
}

std::optional<ZwiftIdRefusal> ZwiftIdRefusal::of(const std::exception_ptr& error) {
  return ofMessage(serverRawMessage(error));
}

}  // namespace qor
