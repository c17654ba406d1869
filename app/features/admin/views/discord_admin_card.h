#pragma once

#include "app/core/discord/discord_records.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// "Community" or "Not a Community server", then " · Boost level <n>".
QString discordServerLine(const DiscordBrandingStatus& branding);
// "Icon ✓ · Banner – · Emojis 45/50 (12 team)".
QString discordBrandingLine(const DiscordBrandingStatus& branding, qint64 teamEmojis);
// A usage is near its limit at 0.8 of a limit above 0.
bool discordNearLimit(qint64 used, qint64 limit);

// The admin's card on the Discord mirror: how the sync stands and two
// repairs. It reads the status when first shown; a failed read shows the
// unavailable line with Retry.
class DiscordAdminCard : public QWidget {
  Q_OBJECT
 public:
  struct Api {
    std::function<QCoro::Task<DiscordAdminStatus>()> status;
    std::function<QCoro::Task<qint64>()> resyncAll;
    std::function<QCoro::Task<qint64>()> retryFailed;
  };
  static Api defaultApi();

  explicit DiscordAdminCard(Api api = defaultApi(), QWidget* parent = nullptr);

  bool isBusy() const { return busy_; }

 Q_SIGNALS:
  void settled();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<DiscordAdminCard> self);
  static QCoro::Task<> runAction(QPointer<DiscordAdminCard> self, bool resync);
  void rebuild();

  Api api_;
  std::optional<DiscordAdminStatus> status_;
  std::optional<QString> error_;
  bool busy_ = false;
  bool started_ = false;
  int generation_ = 0;
  QVBoxLayout* body_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace qor
