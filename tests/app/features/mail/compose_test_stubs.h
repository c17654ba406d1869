#pragma once

#include "app/features/mail_compose/models/composer_powers.h"
#include "app/features/mail_compose/services/compose_api.h"
#include "app/features/mail_compose/services/recipient_directory.h"

namespace qor::test {

// A compose API whose every call answers at once with nothing sent; a test's
// stub overrides only the calls it watches.
class ComposeApiStub : public MailComposeApi {
 public:
  QCoro::Task<ComposeQuote> quote(QString, int) override { co_return ComposeQuote{}; }
  QCoro::Task<ComposeSent> offer(QString, OfferTerms, QString, bool) override { co_return ComposeSent{}; }
  QCoro::Task<ComposeSent> renewal(QString, OfferTerms, QString, bool) override { co_return ComposeSent{}; }
  QCoro::Task<ComposeSent> invite(QString, QString, QString) override { co_return ComposeSent{}; }
  QCoro::Task<ComposeSent> teamMessage(QString, QString, QString) override { co_return ComposeSent{}; }
  QCoro::Task<ComposeSent> staffNote(QString, std::optional<QStringList>, QString, QString) override {
    co_return ComposeSent{};
  }
  QCoro::Task<ComposeSent> leagueOffice(QString, std::optional<QString>, QString, QString) override {
    co_return ComposeSent{};
  }
  QCoro::Task<ComposeSent> forward(QString, QStringList, QString) override { co_return ComposeSent{}; }
  QCoro::Task<ComposeSent> message(QString, QString) override { co_return ComposeSent{}; }
  QCoro::Task<std::optional<QString>> contractFor(QString) override { co_return std::nullopt; }
  QCoro::Task<bool> offerStands(QString) override { co_return false; }
  QCoro::Task<bool> renewalStands(QString) override { co_return false; }
};

// A directory of the riders it is given, with no recent recipients.
class RecipientsStub : public RecipientDirectory {
 public:
  QList<Recipient> riders;
  QCoro::Task<QList<Recipient>> all() override { co_return riders; }
  QCoro::Task<QList<Recipient>> recent() override { co_return QList<Recipient>{}; }
  QCoro::Task<> remember(QList<Recipient>) override { co_return; }
  QCoro::Task<std::optional<Recipient>> byZwiftId(qint64) override { co_return std::nullopt; }
  void clear() override {}
};

// A team manager with every power to write.
inline ComposerPowers composeManagerPowers() {
  ComposerPowers p;
  p.riderId = QStringLiteral("r-mara");
  p.teamId = QStringLiteral("t-1");
  p.teamName = QStringLiteral("Velo Nord");
  p.ownedClubId = QStringLiteral("t-1");
  p.clubName = QStringLiteral("Velo Nord");
  p.canMessageTeam = p.canCallUp = p.canWriteTraining = p.canInvite = true;
  p.displayName = QStringLiteral("Mara Lind");
  p.roleWord = QStringLiteral("Manager");
  return p;
}

}  // namespace qor::test
