/*
 * Shows a team's Discord card: link buttons, a radio line, pinned messages and a count of linked
 * riders. A first show or a changed configuration starts a detached read whose answer replaces
 * data_, and rebuild() turns data_ and the live flag into a card or into no height at all. The
 * reads are guarded by a ticket and by the team id, so answers may arrive in any order. Buttons
 * and pins share the opener kept in openUrl_, while the guide goes through the app's router.
 */
#include "app/features/discord/views/team_discord_panel.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/discord/discord_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/discord/views/team_discord_panel_parts.h"
#include "app/features/discord/views/team_discord_panel_pin_row.h"
#include "app/features/discord/views/team_discord_radio_line.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

const QString kDiscordPlace = QStringLiteral("the Discord channel");

}  // namespace

TeamDiscordPanel::TeamDiscordPanel(QString teamId, int reloadToken, DiscordLinkOpener openUrl, QMargins margin,
                                   QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), reloadToken_(reloadToken), openUrl_(discordOpenerOr(std::move(openUrl))) {
  setObjectName(QStringLiteral("team-discord-panel-host"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(margin);
  layout_->setSpacing(0);
  // A change of the live flag redraws from data_ without asking the backend again.
  connect(&DiscordAvailability::instance().live(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

// A changed team clears the card at once, while a changed token alone leaves it up: with the same
// team and token 1 becoming 2, the old card stays until the new answer lands. Before the first
// show no read starts, as showEvent() will start one with the values stored here.
void TeamDiscordPanel::setConfig(const QString& teamId, int reloadToken) {
  if (teamId == teamId_ && reloadToken == reloadToken_) return;
  if (teamId != teamId_) {
    // Another team's panel never shows for this one, not even while its own loads.
    data_.reset();
    tickets_.invalidate();
    // teamId_ still names the old team at this point. That does no harm because data_ is already
    // empty, so rebuild() removes the card without reaching buildCard(), which reads teamId_.
    rebuild();
  }
  teamId_ = teamId;
  reloadToken_ = reloadToken;
  if (shownOnce_) startLoad();
}

void TeamDiscordPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  startLoad();
}

void TeamDiscordPanel::startLoad() {
  // Counts reads started, not answers that landed, so failed and outdated reads are included.
  ++loads_;
  startDetached(load(QPointer<TeamDiscordPanel>(this), tickets_.take(), teamId_));
}

// The team id is a copy taken at the start, so that after the await it can be compared with the
// team the panel shows by then. The panel itself may be gone, hence the static function and the
// guarded pointer.
QCoro::Task<> TeamDiscordPanel::load(QPointer<TeamDiscordPanel> self, LoadTicket ticket, QString teamId) {
  std::optional<TeamDiscordPanelData> answer;
  try {
    answer = co_await SupabaseDiscordService::instance().teamPanel(teamId);
  } catch (const std::exception& e) {
    log(QStringLiteral("TeamDiscordPanel"), QStringLiteral("read failed: ") + errorText(e));
    // An empty answer still replaces data_ below, so a failed reload takes away a card that was
    // showing instead of leaving old facts up.
    answer.reset();
  }
  // The ticket drops an older read of the same team, such as one from before a token change; the
  // id check drops a read for another team. self comes first, as the id is read through it.
  if (!self || !ticket.isNewest() || self->teamId_ != teamId) co_return;
  self->data_ = std::move(answer);
  self->rebuild();
}

// Deletion of the old card is left to the event loop because this can run while one of its buttons
// is still handling a click; hiding it keeps it from being seen beside the new one.
void TeamDiscordPanel::rebuild() {
  if (card_) {
    card_->hide();
    card_->deleteLater();
    card_ = nullptr;
  }
  const bool live = DiscordAvailability::instance().live().value();
  if (live && data_ && data_->linked) {
    card_ = buildCard(*data_);
    layout_->addWidget(card_);
  }
  // No room while there is nothing; the first show still comes (it starts the read).
  setMaximumHeight(card_ ? QWIDGETSIZE_MAX : 0);
}

// Called with data_ filled and linked. After a load, teamId_ equals the team the data was read
// for, so the radio line gets an id and a list that belong together.
QWidget* TeamDiscordPanel::buildCard(const TeamDiscordPanelData& d) {
  using namespace ui;
  namespace icons = discord_icons;
  std::vector<Item> header{Item(discordCardHeader(QStringLiteral("TEAM ON DISCORD"))), Item(Stretch{})};
  // Both counts must be known and the roster not empty: 5 and 8 give "5 of 8 linked", while a
  // roster of 0 gives no text instead of "0 of 0 linked".
  if (d.linkedCount && d.rosterCount && *d.rosterCount >= 1) {
    auto* linked = new QorTextLine(QString::number(*d.linkedCount) + QStringLiteral(" of ") +
                                   QString::number(*d.rosterCount) + QStringLiteral(" linked"));
    linked->setObjectName(QStringLiteral("team-discord-linked"));
    linked->setTextFont(QorType::captionStyle().font);
    linked->setColor(&QorColors::textSecondary);
    header.push_back(Item(linked));
  }

  std::vector<Item> links;
  QPointer<TeamDiscordPanel> self(this);
  const auto linkButton = [&](const QString& label, const QString& key, char16_t icon, const QUrl& url) {
    QPushButton* b = discordButton(label, key, QorButtonKind::outlined, icon);
    // The url is copied into the handler, because `d` refers into data_, which the next answer
    // replaces.
    connect(b, &QPushButton::clicked, this, [self, b, url] {
      if (self) openDiscordLink(b, self->openUrl_, url, kDiscordPlace);
    });
    links.push_back(Item(b));
  };
  if (d.generalUrl) linkButton(QStringLiteral("general"), QStringLiteral("team-discord-general"), icons::kHash, *d.generalUrl);
  if (d.staffUrl) linkButton(QStringLiteral("staff"), QStringLiteral("team-discord-staff"), icons::kLock, *d.staffUrl);
  if (d.voiceUrl)
    linkButton(QStringLiteral("Team Radio"), QStringLiteral("team-discord-voice"), icons::kHeadset, *d.voiceUrl);
  if (d.oneToOneUrl)
    linkButton(QStringLiteral("Radio 1:1"), QStringLiteral("team-discord-one-to-one"), icons::kSpeaking,
               *d.oneToOneUrl);

  // Who is on the radio as race day says it: the team's presence, else the panel's own list.
  auto* radioText = new TeamDiscordRadioLine(teamId_, d.onRadio);
  // The radio text takes all spare width, which pushes the guide button to the right edge.
  std::vector<Item> radioRow{grow(align(Item(radioText), Qt::AlignVCenter), 1)};
  // The guide lives in Settings.
  QPushButton* guide = discordButton(QStringLiteral("Team Radio guide"), QStringLiteral("team-discord-radio-guide"),
                                     QorButtonKind::text, icons::kHeadset);
  connect(guide, &QPushButton::clicked, this,
          [guide] { pushDiscordRoute(guide, QStringLiteral("/settings/race-radio")); });
  radioRow.push_back(Item(guide));

  std::vector<Item> column;
  column.push_back(Item(Row{gap(QorSpace::s8), std::move(header)}));
  // The row of links is left out when no channel has a url, so the column has no empty item with a
  // gap around it; the radio row is there in every case.
  if (!links.empty()) column.push_back(Item(Wrap{gap(QorSpace::s8), std::move(links)}));
  column.push_back(Item(Row{gap(QorSpace::s8), std::move(radioRow)}));
  std::vector<Item> pins;
  for (const TeamPin& pin : d.pins) {
    // Stays empty for a pin without a url, and the row reads an empty function as "not tappable".
    std::function<void(QWidget*)> open;
    if (pin.url) {
      const QUrl url = *pin.url;
      open = [self, url](QWidget* from) {
        if (self) openDiscordLink(from, self->openUrl_, url, kDiscordPlace);
      };
    }
    pins.push_back(Item(new TeamDiscordPinRow(pin, std::move(open))));
  }
  if (!pins.empty()) column.push_back(Item(Column{std::move(pins)}));
  auto* body = Column{gap(QorSpace::s12), std::move(column)}.widget();
  auto* card = new QorCard(body);
  card->setObjectName(QStringLiteral("team-discord-panel"));
  return card;
}

}  // namespace qor
