/*
 * Reads the request line and headers from the bytes received so far, without consuming them, so it
 * can be called again from the start as more arrive. It looks for the blank line that ends the
 * head, then checks the lines one by one and notes what the hub needs for its decision.
 */
#include "lib/deck/deck_hub_request.h"

#include <QList>

namespace qor::deck {

namespace {

bool hasToken(const QByteArray& value, const QByteArray& token) {
  for (const QByteArray& part : value.split(','))
    if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

DeckHubRequestHead DeckHubRequestHead::read(const QByteArray& received) {
  DeckHubRequestHead head;
  // The four extra bytes leave room for the blank line after a head of exactly 8192 bytes.
  const qsizetype end = received.left(kMaxBytes + 4).indexOf("\r\n\r\n");
  if (end < 0) {
    head.state = received.size() > kMaxBytes ? State::tooLarge : State::incomplete;
    return head;
  }
  // Set ahead of the checks, so each early return below reports a malformed head.
  head.state = State::malformed;
  const QList<QByteArray> lines = received.left(end).split('\n');
  const QList<QByteArray> request = lines.first().trimmed().split(' ');
  if (request.size() != 3 || request[1].isEmpty() || !request[2].startsWith("HTTP/")) return head;
  const bool get = request[0] == "GET";
  QByteArray target = request[1];
  if (const qsizetype q = target.indexOf('?'); q >= 0) target.truncate(q);
  bool origin = false;
  bool upgradeWebsocket = false;
  bool connectionUpgrade = false;
  // The flags are only ever raised, so a header that is repeated counts if one of its lines
  // matches.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) return head;
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "origin") origin = true;
    if (name == "upgrade" && hasToken(value, "websocket")) upgradeWebsocket = true;
    if (name == "connection" && hasToken(value, "upgrade")) connectionUpgrade = true;
  }
  head.path = target;
  head.origin = origin;
  head.upgrade = get && upgradeWebsocket && connectionUpgrade;
  head.state = State::complete;
  return head;
}

}  // namespace qor::deck
