/*
 * Shows one team's deadlines and readiness as a card and fetches them again after a row has been
 * opened. A load runs through run(), which stores the week and calls rebuild(); rebuild() replaces
 * the whole card, and a click on a row leads through open() to the opener and then back to load().
 * The coroutines are static and hold the section by QPointer, since it can be destroyed while they
 * wait. A load ticket and the team id decide whether an answer still counts.
 */
#include "app/features/team_week/views/this_week_section.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_week/services/team_week_service.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

// The least height of a row; sizeHint goes beyond it when the two text lines and their padding
// need more.
constexpr int kRowHeight = 44;
constexpr int kIconSize = 20;

char16_t iconOf(WeekKind kind) {
  switch (kind) {
    case WeekKind::zrlAnswers:
    case WeekKind::eventRsvp:
      return 0xe174;  // how_to_reg
    case WeekKind::zrlWtrl:
      return 0xef40;  // app_registration
    case WeekKind::zrlLineup:
    case WeekKind::stageLineup:
      return 0xf233;  // groups
    case WeekKind::zrlResult:
      return 0xea65;  // emoji_events
    case WeekKind::other:
      break;
  }
  return 0xe878;  // event
}

QColor urgentColor() {
  return QorColors::legible(QorColors::warning());
}

QWidget* readinessChips(const WeekReadiness& r, bool discordLive) {
  using namespace ui;
  // The counts come from the lists of names, so the chips agree with the names that the card
  // prints below them.
  const qsizetype waiting = r.notAnswered.size(), out = r.unavailable.size();
  std::vector<Item> chips;
  chips.push_back(new QorChip(notAnsweredWords(int(waiting)), waiting == 0 ? QorColors::success() : urgentColor()));
  chips.push_back(new QorChip(QString::number(out) + QStringLiteral(" out"),
                              out == 0 ? QorColors::textMuted() : QorColors::error()));
  chips.push_back(new QorChip(QString::number(r.noZwiftId) + QStringLiteral(" without Zwift ID"),
                              r.noZwiftId > 0 ? urgentColor() : QorColors::textMuted()));
  if (discordLive)
    chips.push_back(
        new QorChip(QString::number(r.noDiscord) + QStringLiteral(" not on Discord"), QorColors::textMuted()));
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("this-week-readiness"));
  Wrap{gap(QorSpace::s8, QorSpace::s8), std::move(chips)}.into(holder);
  return holder;
}

}  // namespace

WeekDeadlineRow::WeekDeadlineRow(WeekDeadline deadline, QDateTime now, std::function<void(QString)> onOpen,
                                 QWidget* parent)
    : QWidget(parent), deadline_(std::move(deadline)), onOpen_(std::move(onOpen)) {
  // The parameter has been moved from by now, so everything below reads deadline_.
  setObjectName(QStringLiteral("week-") + weekKindName(deadline_.kind) + u'-' + deadline_.id);
  // Detail and urgency are worked out once, for the given `now`. A row does not age by itself: its
  // countdown moves on only when the section builds a new card.
  detail_ = deadline_.detail(now);
  urgent_ = deadline_.urgent(now);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // The width is left to the layout, so a long title cannot widen the page; paintEvent shortens
  // the text to the room it gets.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setAccessibleName(deadline_.line());
  setAccessibleDescription(detail_);
}

QSize WeekDeadlineRow::sizeHint() const {
  const QFontMetrics line(QorType::captionStyle(std::nullopt, 600).font);
  const QFontMetrics detail(QorType::captionStyle().font);
  return {240, std::max(kRowHeight, line.height() + detail.height() + 2 * QorSpace::s8)};
}

QSize WeekDeadlineRow::minimumSizeHint() const {
  // No minimum width, so a narrow page can squeeze the row, but the full height is kept so that
  // neither line is cut off.
  return {0, sizeHint().height()};
}

void WeekDeadlineRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect area = rect();
  if (hasFocus()) {
    p.setPen(QPen(QorColors::accent(), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), 6, 6);
  }
  const QColor iconColor = urgent_ ? urgentColor() : QorColors::textSecondary();
  drawMaterialIcon(p, QRectF(0, 0, kIconSize + 4, area.height()), iconOf(deadline_.kind), kIconSize, iconColor);
  const int chevron = 20;
  drawMaterialIcon(p, QRectF(area.width() - chevron, 0, chevron, area.height()), materialicon::chevronRight, 18,
                   QorColors::textMuted());
  const int left = kIconSize + 4 + QorSpace::s12;
  // What remains between the icon column on the left and the chevron on the right. The clamp keeps
  // a very narrow row from asking for text of a negative width.
  const int width = std::max(0, area.width() - left - chevron - QorSpace::s8);
  const QorTextStyle lineStyle = QorType::captionStyle(QorColors::textPrimary(), 600);
  const QorTextStyle detailStyle = QorType::captionStyle(urgent_ ? urgentColor() : QorColors::textMuted());
  const QFontMetrics lm(lineStyle.font), dm(detailStyle.font);
  // Both lines are centred as one block, the detail directly under the line.
  const int top = (area.height() - lm.height() - dm.height()) / 2;
  p.setFont(lineStyle.font);
  p.setPen(lineStyle.color);
  p.drawText(QRect(left, top, width, lm.height()), Qt::AlignLeft | Qt::AlignVCenter,
             lm.elidedText(deadline_.line(), Qt::ElideRight, width));
  p.setFont(detailStyle.font);
  p.setPen(detailStyle.color);
  p.drawText(QRect(left, top + lm.height(), width, dm.height()), Qt::AlignLeft | Qt::AlignVCenter,
             dm.elidedText(detail_, Qt::ElideRight, width));
}

void WeekDeadlineRow::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go of the button outside the row opens nothing, so a press can still be taken back by
  // dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_)
    onOpen_(deadline_.route);
}

void WeekDeadlineRow::keyPressEvent(QKeyEvent* event) {
  // Return, Enter and Space do what a click does. Other keys, and these too when there is no
  // callback, go on to the base class, which lets the parent see them.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onOpen_) {
    onOpen_(deadline_.route);
    return;
  }
  QWidget::keyPressEvent(event);
}

QWidget* thisWeekCard(const TeamWeek& week, const QDateTime& now, bool discordLive,
                      std::function<void(QString)> onOpen) {
  using namespace ui;
  std::vector<Item> rows;
  for (const WeekDeadline& d : week.deadlines) rows.push_back(new WeekDeadlineRow(d, now, onOpen));
  if (week.deadlines.isEmpty()) {
    auto* icon = new QLabel;
    // Without the icon font the label stays empty; the code point would otherwise be drawn in the
    // text font, where it means nothing.
    if (const auto font = materialIconFont(18)) {
      icon->setFont(*font);
      icon->setText(QString(QChar(materialicon::checkCircle)));
      QPalette pal = icon->palette();
      pal.setColor(QPalette::WindowText, QorColors::success());
      icon->setPalette(pal);
    }
    auto* none = new QWidget;
    none->setObjectName(QStringLiteral("this-week-none"));
    Row{gap(QorSpace::s8), icon,
        grow(qorFlowLabel(QStringLiteral("Nothing is due in the next 7 days."),
                          QorType::captionStyle(QorColors::textSecondary())))}
        .into(none);
    rows.push_back(none);
  }
  // The chips follow in both cases, with deadlines and without, whereas the lines of names below
  // appear only when there are names.
  rows.push_back(readinessChips(week.readiness, discordLive));
  const QorTextStyle names = QorType::captionStyle(QorColors::textSecondary());
  if (!week.readiness.notAnswered.isEmpty())
    rows.push_back(
        qorFlowLabel(QStringLiteral("Not answered: ") + week.readiness.notAnswered.join(QStringLiteral(", ")), names,
                     QStringLiteral("this-week-not-answered")));
  if (!week.readiness.unavailable.isEmpty())
    rows.push_back(
        qorFlowLabel(QStringLiteral("Injured or unavailable: ") + week.readiness.unavailable.join(QStringLiteral(", ")),
                     names, QStringLiteral("this-week-out")));
  auto* content = new QWidget;
  Column{gap(QorSpace::s8), std::move(rows)}.into(content);
  auto* card = new QWidget;
  card->setObjectName(QStringLiteral("this-week"));
  // As tall as its rows: a page that is taller leaves the space below it.
  card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  Column{gap(QorSpace::s8),
         qorPlainLabel(QStringLiteral("THIS WEEK"), QorType::captionStyle(QorColors::textMuted(), 800, 1.4),
                       QStringLiteral("this-week-heading")),
         new QorCard(content)}
      .into(card);
  return card;
}

ThisWeekSection::ThisWeekSection(QString teamId, QWidget* parent) : QWidget(parent), teamId_(std::move(teamId)) {
  setObjectName(QStringLiteral("this-week-section"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  opener_ = [](QString route) -> QCoro::Task<> { co_await appRouter().push(std::move(route)); };
  // A change of the Discord state builds the card again from the kept week, so the Discord chip
  // comes or goes without a new fetch.
  connect(&DiscordAvailability::instance().live(), &Notifier::changed, this, [this] { rebuild(); });
  startDetached(DiscordAvailability::instance().refresh());
  // There is no week yet, so this call hides the section until the first answer arrives.
  rebuild();
  load();
}

void ThisWeekSection::setTeamId(const QString& teamId) {
  if (teamId == teamId_) return;
  teamId_ = teamId;
  // Forgetting the week before rebuild() takes the old team's card away at once. teamId_ is
  // already the new one by then, so load() asks for the right team.
  week_.reset();
  rebuild();
  load();
}

void ThisWeekSection::load() {
  // Taking a ticket makes every earlier load outdated, so of several overlapping loads only the
  // last one can change the card.
  startDetached(run(QPointer<ThisWeekSection>(this), loads_.take(), teamId_));
}

QCoro::Task<> ThisWeekSection::run(QPointer<ThisWeekSection> self, LoadTicket ticket, QString teamId) {
  // settle() hands back a failure as a value, so the checks below come first whether the call
  // succeeded or threw.
  const Settled<TeamWeek> answer = co_await settle(TeamWeekApi::instance().week(teamId));
  const std::exception_ptr failure = answer.failure;
  // An answer for a team the section no longer shows, or of an older load, is dropped.
  if (!self || !ticket.isNewest() || self->teamId_ != teamId) co_return;
  // A failed load is only logged: a card already on show stays, a section without one stays
  // hidden, and loaded() is not emitted.
  if (failure) {
    log(u"ThisWeekSection", errorText(failure));
    co_return;
  }
  // rebuild() shows the card only if the team id inside the answer matches teamId_; an answer that
  // names another team is stored but stays hidden.
  self->week_ = *answer.value;
  self->rebuild();
  Q_EMIT self->loaded();
}

void ThisWeekSection::open(const QString& route) {
  // The opener goes along by value. A coroutine lambda reads its captures from the function
  // object, which therefore has to live until the wait is over, even if setOpener replaces the
  // member meanwhile.
  startDetached(runOpen(QPointer<ThisWeekSection>(this), opener_, route));
}

QCoro::Task<> ThisWeekSection::runOpen(QPointer<ThisWeekSection> self, Opener opener, QString route) {
  if (!opener) co_return;
  co_await opener(route);
  // The section may have gone while the opened page was on show.
  if (self) self->load();
}

void ThisWeekSection::rebuild() {
  // The old card is hidden at once, because deleteLater only acts back in the event loop and both
  // cards would show until then. It is not deleted directly, since this can run while one of its
  // own rows is still handling a click.
  if (body_) {
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  const bool shown = showsWeek();
  setVisible(shown);
  if (!shown) return;
  body_ = thisWeekCard(*week_, clock().nowDateTime(), DiscordAvailability::instance().live().value(),
                       [this](QString route) { open(route); });
  layout()->addWidget(body_);
}

}  // namespace qor
