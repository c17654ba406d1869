#include "app/features/discord/models/discord_link_texts.h"

namespace qor {

QString onlineLine(qint64 count) {
  return QString::number(count) + (count == 1 ? QStringLiteral(" rider") : QStringLiteral(" riders")) +
         QStringLiteral(" online on the Qorvane Dizuro Discord right now");
}

QString discordBannerMessage() {
  return QStringLiteral("Link Discord to get direct messages and alerts on your phone, and to join your team chat.");
}

}  // namespace qor
