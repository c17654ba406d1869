#pragma once

#include "app/features/race_calls/models/deck_pairing.h"
#include "lib/deck/deck_hub_protocol.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor::backend {
class BackendClient;
}

namespace qor {

// The deck's backend calls, one app-wide instance (no state of its own).
class DeckApi {
 public:
  virtual ~DeckApi();
  static DeckApi& instance();
  // Installs `api` (not owned); nullptr restores the backend's (tests).
  static void setInstanceForTesting(DeckApi* api);

  // Tells the deck service which rider is selected (none clears it); never fails.
  virtual QCoro::Task<> appSelect(std::optional<QString> rk) = 0;
  // The signed-in user's deck keys as the local hub checks them; fails as the backend fails.
  virtual QCoro::Task<QList<deck::DeckHubKey>> hubKeys() = 0;
  // What the deck that shows `code` is; a refusal of the backend is the failed preview.
  virtual QCoro::Task<DeckPairPreview> preview(QString code) = 0;
  // Ties that deck to the user under `label`; a refusal of the backend is the failed result.
  virtual QCoro::Task<DeckPairResult> confirm(QString code, QString label) = 0;
};

// Over the backend: the edge function "deck-api/app/select" and the
// procedures "fn_deck_hub_keys", "fn_deck_pair_preview" and "fn_deck_pair_confirm".
class SupabaseDeckApi : public DeckApi {
 public:
  // `client` (not owned): another signed-in client; the app's when none.
  explicit SupabaseDeckApi(backend::BackendClient* client = nullptr) : client_(client) {}

  QCoro::Task<> appSelect(std::optional<QString> rk) override;
  QCoro::Task<QList<deck::DeckHubKey>> hubKeys() override;
  QCoro::Task<DeckPairPreview> preview(QString code) override;
  QCoro::Task<DeckPairResult> confirm(QString code, QString label) override;

 private:
  backend::BackendClient& client() const;

  backend::BackendClient* client_;
};

// The signed-in user's id, or none (signed out, or the backend not there yet).
std::optional<QString> currentDeckUserId();

}  // namespace qor
