#pragma once

#include <QByteArray>

namespace qor::deck {

// The head of an HTTP request to the hub, read before the connection is handed
// to the WebSocket server, so that a wrong path, a web page or a client too
// many is answered with its status and never upgraded.
struct DeckHubRequestHead {
  enum class State { incomplete, tooLarge, malformed, complete };

  // The longest head read, request line and headers.
  static constexpr qsizetype kMaxBytes = 8192;

  State state = State::incomplete;
  QByteArray path;  // the target without its query
  // A GET whose "Upgrade" names websocket and whose "Connection" names upgrade.
  bool upgrade = false;
  // An "Origin" header, whatever its value: browsers send one with every WebSocket request.
  bool origin = false;

  // Reads the bytes received so far.
  static DeckHubRequestHead read(const QByteArray& received);
};

}  // namespace qor::deck
