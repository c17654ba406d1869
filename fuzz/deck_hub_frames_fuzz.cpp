// What a Stream Deck plugin on this computer, or anything else that reaches
// the loopback port, can send the deck hub: the request head read before the
// upgrade, and a frame read as a hello, an auth or a client message; and the
// backend's key list, which is the other outside input of the handshake.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "lib/base/error.h"
#include "lib/deck/deck_hub_protocol.h"
#include "lib/deck/deck_hub_request.h"

#include <QJsonArray>

namespace {

using namespace qor::deck;

bool isLowerHex64(const QString& s) {
  if (s.size() != 64) return false;
  for (const QChar c : s)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  return true;
}

void readHead(const QByteArray& bytes) {
  const DeckHubRequestHead head = DeckHubRequestHead::read(bytes);
  if (head.state != DeckHubRequestHead::State::complete) {
    QOR_FUZZ_CHECK(!head.upgrade && !head.origin && head.path.isEmpty());
    return;
  }
  QOR_FUZZ_CHECK(!head.path.contains('?'));
}

void readMessage(const QJsonObject& frame) {
  if (const auto hello = DeckHubHello::parse(frame)) {
    QOR_FUZZ_CHECK(!hello->prefix.isEmpty() && hello->prefix.size() <= 64);
    QOR_FUZZ_CHECK(isDeckHubNonce(hello->nonceP));
  }
  if (const auto mac = deckHubAuthMac(frame)) QOR_FUZZ_CHECK(*mac == mac->toLower());

  const auto message = DeckHubMessage::parse(frame);
  if (!message) return;
  QOR_FUZZ_CHECK(message->data.size() == 1);
  const QJsonValue value = message->data.begin().value();
  if (message->type == u"select") {
    QOR_FUZZ_CHECK(value.isNull() ||
                   (value.isString() && !value.toString().isEmpty() && value.toString().size() <= 64));
  } else if (message->type == u"press") {
    QOR_FUZZ_CHECK(deckHubActions().contains(value.toString()));
  } else {
    QOR_FUZZ_CHECK(message->type == u"selftest");
    QOR_FUZZ_CHECK(!value.toString().isEmpty() && value.toString().size() <= 60);
  }
  (void)message->toString();
  // What the app passes on reads back as the same message.
  DeckHubFields fields;
  for (auto it = message->data.begin(); it != message->data.end(); ++it) fields.append({it.key(), it.value()});
  const auto again = readDeckHubFrame(QString::fromUtf8(deckHubMessageJson(message->type, fields)));
  QOR_FUZZ_CHECK(again && DeckHubMessage::parse(*again) == message);
}

// Never throws: a row it cannot read is skipped, whatever the answer holds.
void readKeys(const QJsonObject& answer) {
  for (const DeckHubKey& key : DeckHubKey::listFromJson(answer)) {
    QOR_FUZZ_CHECK(isLowerHex64(key.hash));
    QOR_FUZZ_CHECK(deckHubHmac(key.hash, key.prefix).size() == 64);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor::fuzz::InputScope scope;
  const QByteArray bytes = qor::fuzz::bytes(data, size);
  readHead(bytes);
  const QString text = QString::fromUtf8(bytes);
  const std::optional<QJsonObject> frame = readDeckHubFrame(text);
  QOR_FUZZ_CHECK(!frame || text.size() <= kDeckHubMaxMessageChars);
  if (!frame) return 0;
  readMessage(*frame);
  readKeys(*frame);
  return 0;
}
