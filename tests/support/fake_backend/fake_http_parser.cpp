#include "tests/support/fake_backend/fake_http_parser.h"

#include <optional>

namespace qor::test {

namespace {

bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text) {
  if (text.isEmpty()) return false;
  for (char c : text) {
    if (!isTokenChar(c)) return false;
  }
  return true;
}

QString decodeComponent(QByteArray raw, bool plusIsSpace) {
  if (plusIsSpace) raw.replace('+', ' ');
  return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

// Finds the end of the head: the index just past the blank line, or -1.
qsizetype headEnd(const QByteArray& buffer, qsizetype from, qsizetype& headLength) {
  for (qsizetype i = buffer.indexOf('\n', from); i >= 0; i = buffer.indexOf('\n', i + 1)) {
    qsizetype next = i + 1;
    if (next < buffer.size() && buffer[next] == '\r') ++next;
    if (next < buffer.size() && buffer[next] == '\n') {
      headLength = i - from;
      if (headLength > 0 && buffer[from + headLength - 1] == '\r') --headLength;
      return next + 1;
    }
  }
  return -1;
}

}  // namespace

QList<QPair<QString, QString>> fakeDecodeQuery(QByteArrayView rawQuery) {
  QList<QPair<QString, QString>> items;
  if (rawQuery.isEmpty()) return items;
  for (const QByteArray& part : rawQuery.toByteArray().split('&')) {
    if (part.isEmpty()) continue;
    const qsizetype eq = part.indexOf('=');
    if (eq < 0) {
      items.append({decodeComponent(part, true), QString()});
    } else {
      items.append({decodeComponent(part.left(eq), true), decodeComponent(part.mid(eq + 1), true)});
    }
  }
  return items;
}

bool FakeHttpParser::parseHead(QByteArrayView head, FakeRequest& out, int& status, QByteArray& message) {
  status = 400;
  QList<QByteArray> lines = head.toByteArray().split('\n');
  for (auto& line : lines) {
    if (line.endsWith('\r')) line.chop(1);
  }
  while (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
  if (lines.isEmpty()) {
    message = "empty request";
    return false;
  }
  const QList<QByteArray> parts = lines.first().split(' ');
  if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty() || !parts[2].startsWith("HTTP/1.")) {
    message = "malformed request line";
    return false;
  }
  out.method = parts[0];
  out.httpVersion = parts[2];
  QByteArray target = parts[1];
  if (target.startsWith("http://") || target.startsWith("https://")) {
    const qsizetype slash = target.indexOf('/', target.indexOf("//") + 2);
    target = slash < 0 ? QByteArray("/") : target.mid(slash);
  }
  const qsizetype fragment = target.indexOf('#');
  if (fragment >= 0) target.truncate(fragment);
  const qsizetype question = target.indexOf('?');
  out.rawPath = question < 0 ? target : target.left(question);
  out.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
  out.path = decodeComponent(out.rawPath, false);
  out.queryItems = fakeDecodeQuery(out.rawQuery);
  QByteArray forQuery = out.rawQuery;
  out.query = QUrlQuery(QString::fromUtf8(forQuery.replace('+', "%20")));

  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (line.isEmpty()) continue;
    if (line.startsWith(' ') || line.startsWith('\t')) {
      message = "folded header line";
      return false;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || !isToken(QByteArrayView(line).first(colon))) {
      message = "malformed header line";
      return false;
    }
    out.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
  }
  return true;
}

void FakeHttpParser::feed(const QByteArray& data) {
  if (state_ == State::Failed) return;
  buffer_.append(data);
}

bool FakeHttpParser::idle() const {
  return state_ == State::Head && pos_ >= buffer_.size();
}

bool FakeHttpParser::takeContinue() {
  const bool pending = continuePending_;
  continuePending_ = false;
  return pending;
}

FakeRequest FakeHttpParser::take() {
  FakeRequest request = std::move(current_);
  current_ = FakeRequest();
  if (state_ == State::Done) state_ = State::Head;
  compact();
  return request;
}

FakeHttpParser::Result FakeHttpParser::fail(int status, QByteArray message) {
  state_ = State::Failed;
  errorStatus_ = status;
  errorMessage_ = std::move(message);
  buffer_.clear();
  pos_ = 0;
  return Result::Error;
}

std::optional<QByteArray> FakeHttpParser::readLine(qsizetype limit, bool& tooLong) {
  tooLong = false;
  const qsizetype nl = buffer_.indexOf('\n', pos_);
  if (nl < 0) {
    tooLong = buffer_.size() - pos_ > limit;
    return std::nullopt;
  }
  if (nl - pos_ > limit) {
    tooLong = true;
    return std::nullopt;
  }
  QByteArray line = buffer_.mid(pos_, nl - pos_);
  if (line.endsWith('\r')) line.chop(1);
  pos_ = nl + 1;
  return line;
}

void FakeHttpParser::compact() {
  if (pos_ > 0 && (pos_ >= buffer_.size() || pos_ > 64 * 1024)) {
    buffer_.remove(0, pos_);
    pos_ = 0;
  }
}

bool FakeHttpParser::takeBody() {
  const qint64 n = std::min<qint64>(buffer_.size() - pos_, remaining_);
  current_.body.append(buffer_.constData() + pos_, n);
  pos_ += n;
  remaining_ -= n;
  if (remaining_ == 0) return true;
  compact();
  return false;
}

FakeHttpParser::Result FakeHttpParser::next() {
  for (;;) {
    switch (state_) {
      case State::Failed:
        return Result::Error;
      case State::Done:
        return Result::Request;
      case State::Head: {
        // Blank lines between requests are tolerated.
        while (pos_ < buffer_.size() && (buffer_[pos_] == '\r' || buffer_[pos_] == '\n')) ++pos_;
        qsizetype headLength = 0;
        const qsizetype end = headEnd(buffer_, pos_, headLength);
        if (end < 0) {
          if (buffer_.size() - pos_ > kMaxHeadBytes) return fail(431, "request head too large");
          compact();
          return Result::NeedMore;
        }
        if (headLength > kMaxHeadBytes) return fail(431, "request head too large");
        current_ = FakeRequest();
        int status = 400;
        QByteArray message;
        if (!parseHead(QByteArrayView(buffer_).sliced(pos_, headLength), current_, status, message)) {
          return fail(status, message);
        }
        pos_ = end;
        const QByteArray transfer = current_.header("Transfer-Encoding").trimmed().toLower();
        const bool hasLength = current_.hasHeader("Content-Length");
        if (!transfer.isEmpty()) {
          if (!transfer.endsWith("chunked")) return fail(400, "unsupported transfer encoding");
          state_ = State::ChunkSize;
        } else if (hasLength) {
          QByteArray length;
          for (const auto& [name, value] : current_.headers) {
            if (name.compare("Content-Length", Qt::CaseInsensitive) != 0) continue;
            if (!length.isNull() && value != length) return fail(400, "conflicting Content-Length");
            length = value;
          }
          bool ok = false;
          const qint64 n = length.toLongLong(&ok);
          if (!ok || n < 0 || length.isEmpty() || length.startsWith('+')) return fail(400, "bad Content-Length");
          if (n > kMaxBodyBytes) return fail(413, "request body too large");
          remaining_ = n;
          state_ = n > 0 ? State::Body : State::Done;
        } else {
          state_ = State::Done;
        }
        if (state_ != State::Done &&
            current_.header("Expect").trimmed().compare("100-continue", Qt::CaseInsensitive) == 0) {
          continuePending_ = true;
        }
        break;
      }
      case State::Body: {
        if (!takeBody()) return Result::NeedMore;
        state_ = State::Done;
        break;
      }
      case State::ChunkSize: {
        bool tooLong = false;
        const auto line = readLine(4096, tooLong);
        if (!line) {
          if (tooLong) return fail(400, "chunk size line too long");
          compact();
          return Result::NeedMore;
        }
        QByteArray size = *line;
        const qsizetype semicolon = size.indexOf(';');
        if (semicolon >= 0) size.truncate(semicolon);
        size = size.trimmed();
        bool ok = false;
        const qint64 n = size.size() <= 15 ? size.toLongLong(&ok, 16) : -1;
        if (!ok || n < 0 || size.startsWith('+') || size.startsWith('-')) return fail(400, "bad chunk size");
        if (current_.body.size() + n > kMaxBodyBytes) return fail(413, "request body too large");
        remaining_ = n;
        state_ = n == 0 ? State::Trailer : State::ChunkData;
        break;
      }
      case State::ChunkData: {
        if (!takeBody()) return Result::NeedMore;
        state_ = State::ChunkDataEnd;
        break;
      }
      case State::ChunkDataEnd: {
        // The chunk's data must be followed by CR LF (a bare LF is tolerated).
        if (pos_ >= buffer_.size()) return Result::NeedMore;
        if (buffer_[pos_] == '\r') {
          if (pos_ + 1 >= buffer_.size()) return Result::NeedMore;
          if (buffer_[pos_ + 1] != '\n') return fail(400, "missing CRLF after chunk");
          pos_ += 2;
        } else if (buffer_[pos_] == '\n') {
          pos_ += 1;
        } else {
          return fail(400, "missing CRLF after chunk");
        }
        state_ = State::ChunkSize;
        break;
      }
      case State::Trailer: {
        bool tooLong = false;
        const auto line = readLine(8192, tooLong);
        if (!line) {
          if (tooLong) return fail(431, "trailer too large");
          return Result::NeedMore;
        }
        if (line->isEmpty()) state_ = State::Done;
        break;
      }
    }
  }
}

}  // namespace qor::test
