#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor::backend {

// One frame of the realtime socket (Phoenix serializer 1.0.0): a text frame
// holding {"topic","event","payload","ref","join_ref"}.
struct RealtimeMessage {
  QString topic;
  QString event;
  QJsonObject payload;
  QString ref;      // empty: null on the wire
  QString joinRef;  // empty: left out (client) / null (server)
  // The UTF-8 bytes of the frame as it arrived (decode), so a reader with a
  // tighter bound than the socket's can hold a message to it unread.
  qsizetype wireBytes = 0;

  // The frame text, members in the order above; "join_ref" is left out when empty.
  QString encode() const;
  // Nothing when the text is not a JSON object with a text topic and event.
  // Refs may arrive as text, numbers or null.
  static std::optional<RealtimeMessage> decode(const QString& text);
};

}  // namespace qor::backend
