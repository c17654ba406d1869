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

// What the stage card's lines say, from the stage's Discord links.
struct StageDiscordCardState {
  // Whether the links show a card at all: a user who has not linked always
  // sees it (it invites them); a linked one only when something is known.
  static bool showsCard(const std::optional<StageDiscordLinks>& links);
  // The team radio line, when the count is known.
  static std::optional<QString> radioLine(const StageDiscordLinks& links);
};

// "RACE DAY ON DISCORD" on a stage page: the stage's race-day thread, its
// Discord event with how many are interested, and how many of the user's
// team are on Team Radio; "Connect Discord" for a user who has not linked.
// Loads on its first show and for a new stage; only the newest read lands
// and another stage's answer never shows. A failed read, or a Discord that
// is not live, shows nothing.
class StageDiscordCard : public QWidget {
  Q_OBJECT
 public:
  StageDiscordCard(QString stageId, DiscordLinkOpener openUrl = {}, QMargins margin = {}, QWidget* parent = nullptr);

  void setStageId(const QString& stageId);
  const std::optional<StageDiscordLinks>& links() const { return links_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<StageDiscordCard> self, LoadTicket ticket, QString stageId);
  void startLoad();
  void rebuild();
  QWidget* buildCard(const StageDiscordLinks& l);

  QString stageId_;
  DiscordLinkOpener openUrl_;
  std::optional<StageDiscordLinks> links_;
  bool shownOnce_ = false;
  LoadTickets tickets_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> card_;
};

}  // namespace qor
