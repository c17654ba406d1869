#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// What the direct-message thread shows from areas it does not own, installed
// by the app where those areas are built. Nothing is installed by default.
struct DmThreadSeams {
  // The strip under the header that links this conversation with Discord:
  // given the conversation, the other member's id and display name, the
  // widget to show, or null for none.
  std::function<QWidget*(QString conversationId, QString otherId, QString otherName)> discordStrip;

  static DmThreadSeams& instance();
};

}  // namespace qor
