#pragma once

#include "app/core/discord/discord_records.h"
#include "app/features/discord/views/discord_link_card.h"
#include "lib/base/load_ticket.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

// "TEAM ON DISCORD" on the roster tab: the team's channels, who is on its
// voice channels now, its pinned messages and how many of the roster have
// linked Discord. Loads on its first show and whenever the team or the
// reload token changes; a reload keeps what is shown until its answer. Only
// the newest read lands, and an answer for another team never shows. A
// failed read, an unlinked answer or a Discord that is not live show
// nothing (the panel takes no room).
class TeamDiscordPanel : public QWidget {
  Q_OBJECT
 public:
  TeamDiscordPanel(QString teamId, int reloadToken, DiscordLinkOpener openUrl = {}, QMargins margin = {},
                   QWidget* parent = nullptr);

  // A new configuration: loads again when the team or the token differs.
  void setConfig(const QString& teamId, int reloadToken);
  const std::optional<TeamDiscordPanelData>& data() const { return data_; }
  const QString& teamId() const { return teamId_; }
  int loadCount() const { return loads_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<TeamDiscordPanel> self, LoadTicket ticket, QString teamId);
  void startLoad();
  void rebuild();
  QWidget* buildCard(const TeamDiscordPanelData& d);

  QString teamId_;
  int reloadToken_ = 0;
  DiscordLinkOpener openUrl_;
  std::optional<TeamDiscordPanelData> data_;
  bool shownOnce_ = false;
  int loads_ = 0;
  LoadTickets tickets_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> card_;
};

}  // namespace qor
