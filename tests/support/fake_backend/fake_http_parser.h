#pragma once

#include "tests/support/fake_backend/fake_http.h"

namespace qor::test {

// Reads HTTP/1.1 requests from the bytes of one connection, one after another
// (keep-alive and pipelining), with Content-Length or chunked bodies. Bad input
// ends in Error with the status to answer; the connection should then close.
class FakeHttpParser {
 public:
  enum class Result { NeedMore, Request, Error };

  static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
  static constexpr qint64 kMaxBodyBytes = 64LL * 1024 * 1024;

  void feed(const QByteArray& data);
  // Moves on as far as the buffered bytes allow. After Request, take() gives it.
  Result next();
  FakeRequest take();
  // True once when a head with "Expect: 100-continue" was read and its body is still due.
  bool takeContinue();
  // No bytes buffered and no request begun.
  bool idle() const;

  int errorStatus() const { return errorStatus_; }
  const QByteArray& errorMessage() const { return errorMessage_; }

  // Parses a request head (request line and fields, without the blank line).
  static bool parseHead(QByteArrayView head, FakeRequest& out, int& status, QByteArray& message);

 private:
  enum class State { Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer, Done, Failed };

  Result fail(int status, QByteArray message);
  // The next line (without CR LF) from pos_, or nullopt when it has not fully arrived.
  std::optional<QByteArray> readLine(qsizetype limit, bool& tooLong);
  void compact();
  // Moves what has arrived of the remaining body bytes into the request; false while more must come.
  bool takeBody();

  State state_ = State::Head;
  QByteArray buffer_;
  qsizetype pos_ = 0;
  FakeRequest current_;
  qint64 remaining_ = 0;
  bool continuePending_ = false;
  int errorStatus_ = 0;
  QByteArray errorMessage_;
};

// Decodes a raw query string into ordered pairs ('+' as space, percent escapes as UTF-8).
QList<QPair<QString, QString>> fakeDecodeQuery(QByteArrayView rawQuery);

}  // namespace qor::test
