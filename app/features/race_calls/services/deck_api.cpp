/*
 * Sends the deck's requests as one edge function call and three database procedures, each with its
 * own way of failing. The selection swallows and logs every error, the key list lets errors
 * through, and the two pairing calls turn a RestError into a failed value while other exceptions
 * still reach the caller. Nothing is kept between calls except the optional client pointer, so no
 * call depends on an earlier one.
 */
#include "app/features/race_calls/services/deck_api.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonObject>

namespace qor {

namespace {

using Shared = Instance<DeckApi, SupabaseDeckApi>;

const QString kArea = QStringLiteral("Deck");

// Built outside the coroutines: GCC 12 cannot take an initialiser list inside one.
QJsonObject selectBody(const std::optional<QString>& rk) {
  // With no rider the field is still sent, as an explicit null: "r7" gives {"rk": "r7"}, none
  // gives {"rk": null}.
  return QJsonObject{{QStringLiteral("rk"), rk ? QJsonValue(*rk) : QJsonValue(QJsonValue::Null)}};
}
QJsonObject previewArgs(const QString& code) {
  return QJsonObject{{QStringLiteral("p_code"), code}};
}
QJsonObject confirmArgs(const QString& code, const QString& label) {
  return QJsonObject{{QStringLiteral("p_code"), code}, {QStringLiteral("p_label"), label}};
}

}  // namespace

DeckApi::~DeckApi() = default;

DeckApi& DeckApi::instance() {
  return Shared::get();
}

void DeckApi::setInstanceForTesting(DeckApi* api) {
  Shared::setForTesting(api);
}

backend::BackendClient& SupabaseDeckApi::client() const {
  // Chosen anew at each call, so building the object does not touch the app's service. A client
  // passed in must outlive the calls made through it.
  return client_ ? *client_ : SupabaseService::client();
}

QCoro::Task<> SupabaseDeckApi::appSelect(std::optional<QString> rk) {
  // The selection in the app stands whatever the service answers.
  try {
    co_await client().functions().invoke(QStringLiteral("deck-api/app/select"), selectBody(rk));
  } catch (const backend::FunctionError& e) {
    // A Fetch failure is logged without a status; any other kind logs its number, so a 503 reads
    // "app/select 503".
    if (e.failureKind() == backend::FunctionError::Kind::Fetch)
      log(kArea, QStringLiteral("app/select failed"));
    else
      log(kArea, QStringLiteral("app/select ") + QString::number(e.status()));
  } catch (...) {
    log(kArea, QStringLiteral("app/select failed"));
  }
}

QCoro::Task<QList<deck::DeckHubKey>> SupabaseDeckApi::hubKeys() {
  // Not caught here: a failed read must not look like an empty list, which would mean a user
  // without keys.
  const QJsonValue answer = co_await client().rpc(QStringLiteral("fn_deck_hub_keys"), QJsonObject());
  co_return deck::DeckHubKey::listFromJson(answer);
}

QCoro::Task<DeckPairPreview> SupabaseDeckApi::preview(QString code) {
  std::optional<QString> refused;
  QJsonValue answer;
  try {
    answer = co_await client().rpc(QStringLiteral("fn_deck_pair_preview"), previewArgs(code));
  } catch (const backend::RestError& e) {
    refused = e.code();
  }
  // Tested for presence, not content, so a refusal with an empty code still gives the failed
  // preview.
  if (refused) {
    log(kArea, QStringLiteral("preview ") + *refused);
    co_return DeckPairPreview::failed();
  }
  co_return DeckPairPreview::fromJson(answer);
}

QCoro::Task<DeckPairResult> SupabaseDeckApi::confirm(QString code, QString label) {
  std::optional<QString> refused;
  QJsonValue answer;
  try {
    answer = co_await client().rpc(QStringLiteral("fn_deck_pair_confirm"), confirmArgs(code, label));
  } catch (const backend::RestError& e) {
    // Only a RestError becomes the failed result; any other exception leaves the coroutine
    // unlogged.
    refused = e.code();
  }
  if (refused) {
    log(kArea, QStringLiteral("pair ") + *refused);
    co_return DeckPairResult::failed();
  }
  co_return DeckPairResult::fromJson(answer);
}

std::optional<QString> currentDeckUserId() {
  try {
    if (!SupabaseService::isInitialized()) return std::nullopt;
    const std::optional<backend::User> user = SupabaseService::currentUser();
    // An empty id counts as signed out, so a returned id is never empty.
    if (!user || user->id.isEmpty()) return std::nullopt;
    return user->id;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace qor
