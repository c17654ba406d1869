#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// Who a realtime broadcast says sent it: the payload's "sender", "from" or
// "by", as a text or as an object's "rk", "id" or "user_id"; none when it
// names nobody. A broadcast payload is whatever its sender wrote, so a claim
// proves nothing by itself (the backend's channel rules decide who may
// send); a claim that contradicts what the message is about shows a forgery.
std::optional<QString> broadcastSenderClaim(const QJsonObject& payload);

// The log of realtime messages a client dropped because their sender may not
// have sent them: each distinct event, sender and reason once, and after 32
// of those only every 100th drop, so a flood cannot fill the log.
class DroppedBroadcastLog {
 public:
  explicit DroppedBroadcastLog(QString area);

  void dropped(const QString& event, const QString& sender, const QString& reason);
  int count() const { return count_; }

 private:
  QString area_;
  QSet<QString> seen_;
  int count_ = 0;
};

}  // namespace qor
