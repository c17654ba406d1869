#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// The reason of the app's own failed pairing answer (and of a refusal without one).
QString deckPairFailureText();

// The backend's look at the deck that shows a pairing code ("fn_deck_pair_preview").
struct DeckPairPreview {
  bool ok = false;
  std::optional<QString> code;
  std::optional<QString> reason;  // none when ok
  std::optional<QString> model;
  std::optional<QString> pluginVersion;
  std::optional<qint64> ageSeconds;        // how long the deck has shown the code
  std::optional<qint64> expiresInSeconds;  // not shown

  // Not ok, code "error", the failure text.
  static DeckPairPreview failed();
  // A value that is not a map gives failed(); a code, reason, model or plugin
  // version that is not a text throws (the caller takes that as the failure).
  static DeckPairPreview fromJson(const QJsonValue& answer);
};

// The backend's answer to a pairing ("fn_deck_pair_confirm").
struct DeckPairResult {
  bool ok = false;
  std::optional<QString> code;
  std::optional<QString> reason;  // none when ok
  std::optional<QString> model;
  std::optional<QString> label;  // the name the deck was stored under

  static DeckPairResult failed();
  // As DeckPairPreview::fromJson.
  static DeckPairResult fromJson(const QJsonValue& answer);
};

}  // namespace qor
