#include "app/core/discord/discord_service.h"

#include "lib/base/instance.h"

#include <stdexcept>

// Interface stand-ins, replaced by the Discord service's own calls.
namespace qor {

namespace {
[[noreturn]] void notBuilt() {
  throw std::runtime_error("not built");
}
}  // namespace

SupabaseDiscordService& SupabaseDiscordService::instance() {
  return Instance<SupabaseDiscordService>::get();
}

void SupabaseDiscordService::setInstanceForTesting(SupabaseDiscordService* service) {
  Instance<SupabaseDiscordService>::setForTesting(service);
}

QCoro::Task<DiscordLinkStatus> SupabaseDiscordService::myLink() {
  notBuilt();
  co_return DiscordLinkStatus{};
}
QCoro::Task<QUrl> SupabaseDiscordService::beginLink() {
  notBuilt();
  co_return QUrl();
}
QCoro::Task<> SupabaseDiscordService::unlink() {
  notBuilt();
  co_return;
}
QCoro::Task<bool> SupabaseDiscordService::nudgeLink(QString) {
  notBuilt();
  co_return false;
}
QCoro::Task<bool> SupabaseDiscordService::sendTestDm() {
  notBuilt();
  co_return false;
}
QCoro::Task<std::optional<QUrl>> SupabaseDiscordService::dmPeer(QString) {
  notBuilt();
  co_return std::nullopt;
}
QCoro::Task<QHash<QString, bool>> SupabaseDiscordService::ridersLinked(QStringList) {
  notBuilt();
  co_return {};
}
QCoro::Task<std::optional<StageDiscordLinks>> SupabaseDiscordService::stageLinks(QString) {
  notBuilt();
  co_return std::nullopt;
}
QCoro::Task<std::optional<TeamDiscordPanelData>> SupabaseDiscordService::teamPanel(QString) {
  notBuilt();
  co_return std::nullopt;
}
QCoro::Task<std::optional<bool>> SupabaseDiscordService::conversationMuted(QString) {
  notBuilt();
  co_return std::nullopt;
}
QCoro::Task<> SupabaseDiscordService::setConversationMute(QString, bool) {
  notBuilt();
  co_return;
}
QCoro::Task<> SupabaseDiscordService::setPresenceVisible(bool) {
  notBuilt();
  co_return;
}
QCoro::Task<> SupabaseDiscordService::setDmEnabled(bool) {
  notBuilt();
  co_return;
}

QUrl discordConnectUri(const QString&) {
  return {};
}

}  // namespace qor
