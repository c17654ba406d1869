#pragma once

// What the sponsor sheet and tab tests lend the views: logo picks, deal
// logo fetches and league deal loads that the test answers when it chooses,
// and a logo preparation that records what it was asked.
#include "app/core/kit/kit_spec.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"
#include "lib/base/async.h"

#include <QJsonObject>

#include <memory>

namespace qor::test {

struct SponsorScript {
  // Each pick and each fetch waits for its own answer.
  QList<Completer<std::optional<QByteArray>>> picks;
  QList<QPair<QString, Completer<std::optional<QByteArray>>>> fetches;
  // Deal loads: answered at once with `deals`, failed, or held.
  QList<LeagueSponsorDeal> deals;
  bool dealsFail = false;
  std::optional<Completer<>> dealsGate;
  int dealLoads = 0;
  // What prepareLogo was asked; bytes "bad" are rejected, "broken" fail otherwise.
  QList<QByteArray> prepared;
  qsizetype maxBytes = 0;
  QList<int> ladder;

  // Answers everything still waiting (so no coroutine stays suspended).
  void releaseAll() {
    for (auto& c : picks) c.complete(std::nullopt);
    for (auto& [url, c] : fetches) c.complete(std::nullopt);
    if (dealsGate) dealsGate->complete();
  }
};

inline QCoro::Task<std::optional<QByteArray>> awaitAnswer(Completer<std::optional<QByteArray>> answer) {
  co_return co_await answer;
}

inline QCoro::Task<QByteArray> scriptedPrepare(std::shared_ptr<SponsorScript> script, QByteArray bytes,
                                              qsizetype maxBytes, QList<int> ladder) {
  script->prepared << bytes;
  script->maxBytes = maxBytes;
  script->ladder = ladder;
  if (bytes == "bad") throw LogoRejected(QStringLiteral("That image is too detailed"));
  if (bytes == "broken") throw std::runtime_error("decoder fell over");
  co_return QByteArray("PNG:") + bytes;
}

inline QCoro::Task<QList<LeagueSponsorDeal>> scriptedDeals(std::shared_ptr<SponsorScript> script) {
  script->dealLoads += 1;
  if (script->dealsGate) co_await *script->dealsGate;
  if (script->dealsFail) throw std::runtime_error("no deals today");
  // A copy: QCoro's Task<T> moves from a plain lvalue handed to co_return,
  // which would empty the script's list after the first load.
  QList<LeagueSponsorDeal> deals = script->deals;
  co_return deals;
}

inline KitSponsorCallbacks scriptedCallbacks(const std::shared_ptr<SponsorScript>& script, bool pick = true,
                                             bool prepare = true, bool fetch = true, bool deals = false) {
  KitSponsorCallbacks callbacks;
  std::weak_ptr<SponsorScript> weak = script;
  if (pick)
    callbacks.pickLogo = [weak] {
      Completer<std::optional<QByteArray>> answer;
      if (auto s = weak.lock()) s->picks << answer;
      return awaitAnswer(answer);
    };
  if (prepare)
    callbacks.prepareLogo = [script](QByteArray bytes, qsizetype maxBytes, QList<int> ladder) {
      return scriptedPrepare(script, std::move(bytes), maxBytes, std::move(ladder));
    };
  if (fetch)
    callbacks.fetchSponsorLogo = [weak](QString url) {
      Completer<std::optional<QByteArray>> answer;
      if (auto s = weak.lock()) s->fetches.append({url, answer});
      return awaitAnswer(answer);
    };
  if (deals) callbacks.leagueSponsors = [script] { return scriptedDeals(script); };
  return callbacks;
}

// An identity whose card lists `cardNames` and whose kit carries `sponsors`;
// a generated kit design when `generated`.
inline TeamIdentity identityWith(QList<KitSponsor> sponsors, QStringList cardNames, bool generated = false) {
  TeamIdentity base = TeamIdentity::fallback(QStringLiteral("Velo Club"), QStringLiteral("VCL"));
  KitSpec kit = base.kit();
  kit.sponsors = std::move(sponsors);
  if (generated) kit.v3 = QJsonObject{{QStringLiteral("pattern"), QStringLiteral("stripes")}};
  TeamIdentityChanges changes;
  changes.kit = kit;
  changes.sponsors = cardNames;
  return base.copyWith(changes);
}

}  // namespace qor::test
