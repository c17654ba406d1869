#include "app/features/broadcast/services/season_opener.h"

#include "app/core/moments/moment_ledger.h"
#include "app/core/widgets/overlay/session_overlays.h"
#include "app/features/broadcast/services/stinger.h"
#include "app/features/broadcast/views/broadcast_page.h"
#include "app/features/broadcast/views/season_opener_card.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QPointer>
#include <QScrollArea>

namespace qor::broadcast {

namespace {

QCoro::Task<> openOpenerPage(QPointer<QWidget> context, QString dates, QString seasonName, QList<OpenerStage> stages,
                             BroadcastTeam team, int session) {
  // A band that started under a session that has since ended opens nothing.
  if (!context || session != sessionsEnded()) co_return;
  auto* card = new SeasonOpenerCard(std::move(seasonName), std::move(dates), std::move(stages), std::move(team));
  QScrollArea* scroll = ui::seeThroughScroll(card);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  BroadcastPage* page =
      BroadcastPage::open(context, scroll, QStringLiteral("season-opener"), QStringLiteral("season-opener-close"), 24);
  if (!page) co_return;
  page->setAccessibleName(QStringLiteral("Season opener"));
  // A tap skips to the strip; Escape is the page's Back.
  Completer<> closed = page->closed();
  co_await closed;
}

}  // namespace

QString SeasonOpener::onceKey(const QString& seasonKey) {
  return QStringLiteral("broadcast:season-opener:") + seasonKey;
}

QCoro::Task<> SeasonOpener::show(QWidget* context, QString dates, QString seasonName, QString seasonKey,
                                 QList<OpenerStage> stages, BroadcastTeam team) {
  if (stages.isEmpty()) co_return;
  // Counted as shown from here on, also when the page is closed at once.
  MomentLedger::instance().markSeen(onceKey(seasonKey));
  const QColor color = team.color;
  const QString title = seasonName;
  QPointer<QWidget> guard(context);
  const int session = sessionsEnded();
  std::function<QCoro::Task<>()> open = [guard, dates, seasonName, stages, team, session]() {
    return openOpenerPage(guard, dates, seasonName, stages, team, session);
  };
  QCoro::Task<> run = Stinger::navigate<void>(context, std::move(open), title, QStringLiteral("GRAND DÉPART"), color);
  try {
    co_await std::move(run);
  } catch (const StingerAbandoned&) {
    // The window closed under the band: there is no page left to show.
  }
}

}  // namespace qor::broadcast
