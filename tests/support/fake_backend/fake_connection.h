#pragma once

#include "tests/support/fake_backend/fake_http.h"
#include "tests/support/fake_backend/fake_http_parser.h"

#include <QObject>
#include <QPointer>

class QTcpSocket;

namespace qor::test {

class FakeBackend;

// One accepted TCP connection of the fake backend: reads requests one after
// another (keep-alive, pipelining), answers them in order, and plays the
// programmed faults. A realtime upgrade is handed over before anything is read.
class FakeConnection : public QObject {
 public:
  FakeConnection(FakeBackend* backend, QTcpSocket* socket, int id);
  ~FakeConnection() override;

  int id() const { return id_; }
  // Connected, no request begun or waiting for its answer.
  bool isIdle() const;
  // Answers a stalled request now.
  void releaseStall();
  // The path of the request held back; empty unless one is stalled.
  QString stalledPath() const { return wait_ == Wait::Stall ? current_.path : QString(); }
  // Closes after the bytes written so far.
  void closeGracefully();

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  enum class Wait { None, Delay, Stall, Chunks };

  // Every change of wait_ goes through here, which counts the stalls in heldReplies().
  void setWait(Wait wait);
  void onReadyRead();
  void onDisconnected();
  // Hands the socket to the realtime server when it carries a websocket upgrade; true when done.
  bool handOffUpgrade();
  void pump();
  void start(FakeRequest request);
  void send(const FakeReply& reply);
  void sendPartial(const FakeReply& reply);
  void finishRequest();
  QByteArray head(const FakeReply& reply, qint64 contentLength, bool chunked) const;
  bool closesAfter() const;

  FakeBackend* backend_;
  QPointer<QTcpSocket> socket_;
  int id_;
  FakeHttpParser parser_;
  FakeRequest current_;
  Wait wait_ = Wait::None;
  int timer_ = 0;
  QList<QByteArray> pendingChunks_;
  bool pumping_ = false;
  bool closing_ = false;
};

}  // namespace qor::test
