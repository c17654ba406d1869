#pragma once

#include "app/features/mail/services/mail_service.h"

#include <QPointer>

namespace qor::backend {
class RealtimeChannel;
}

namespace qor {

// MailService over the backend's mail procedures. The live channel
// ("mail:<rider id>", inserts and updates of the rider's "notifications")
// is open exactly while a listener holds on and a user is signed in; a
// change of user leaves the old user's channel and joins the new one's.
class SupabaseMailService : public MailService {
  Q_OBJECT
 public:
  explicit SupabaseMailService(QObject* parent = nullptr);
  ~SupabaseMailService() override;

  QCoro::Task<QList<MailListItem>> list(ListQuery query) override;
  QCoro::Task<QList<MailItem>> fetchMany(QStringList caseKeys) override;
  QCoro::Task<std::optional<MailItem>> item(QString caseKey) override;
  QCoro::Task<std::optional<MailCounts>> counts() override;
  QCoro::Task<QList<MailLabel>> labels() override;
  QCoro::Task<std::optional<QString>> saveLabel(QString name) override;
  QCoro::Task<qint64> setLabel(QStringList caseKeys, QString labelId, bool on) override;
  QCoro::Task<qint64> set(QStringList caseKeys, Flags flags) override;
  QCoro::Task<> markConversationRead(QString conversationId) override;
  Listening listen() override;

  // The parameters "fn_mail_list" is called with.
  static QJsonObject listParameters(const ListQuery& query);
  static QJsonObject setParameters(const QStringList& caseKeys, const Flags& flags);

  int listenerCount() const { return listeners_; }
  // The user the open channel follows; none while closed.
  std::optional<QString> channelUser() const { return channelUser_; }

 private:
  void unlisten();
  void syncChannel();
  void openChannel(const QString& userId);
  void closeChannel();

  int listeners_ = 0;
  QPointer<backend::RealtimeChannel> channel_;
  std::optional<QString> channelUser_;
  bool followsAuth_ = false;
};

// The app's one mail service, made on first use and shared by the screen,
// the detail pane and the badge (one change stream, one channel).
MailService& mailServiceProvider();
// Tests: the service the provider hands out (null: the app's own again).
void setMailServiceForTesting(MailService* service);

}  // namespace qor
