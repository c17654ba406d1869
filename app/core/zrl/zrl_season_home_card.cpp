/*
 * Offers a rider one tap to answer the coming ZRL races that are still open. Two free functions
 * filter the board against the current time and a set of event ids; refresh() throws the old
 * content away and builds it anew from their result. allIn() takes its ids from the same filter
 * and hands them to runAllIn(), which writes them, stores the ids in done_ or the error in error_,
 * and calls refresh() again. busy_ stops a second write while one is under way.
 */
#include "app/core/zrl/zrl_season_home_card.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/zrl/zrl_season_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kGridIcon = 0xe9b0;  // grid_view
}  // namespace

// A race counts when it starts strictly after now, the rider may answer it, the board holds no
// answer and its id is not in `done`. Without a board or a team the list is empty.
QStringList zrlSeasonUnanswered(const std::optional<ZrlBoard>& board, const QDateTime& now,
                                const QSet<QString>& done) {
  QStringList out;
  if (!board || !board->teamId) return out;
  for (const ZrlRound& round : board->rounds)
    if (round.startsAt > now && round.canAnswer && !round.myAvailability && !done.contains(round.eventId))
      out << round.eventId;
  return out;
}

std::optional<ZrlSeasonAsk> zrlSeasonAsk(const std::optional<ZrlBoard>& board, const QDateTime& now,
                                         const QSet<QString>& done) {
  if (!board || !board->teamId) return std::nullopt;
  ZrlSeasonAsk ask;
  for (const ZrlRound& round : board->rounds)
    if (round.startsAt > now) ++ask.ahead;
  // The number comes from the same filter that allIn() sends, so text and action agree. With four
  // races ahead, one answered on the board and one in `done`, this gives 2 of 4 and the card
  // shows; one more answer gives 1, and the result is none.
  ask.unanswered = int(zrlSeasonUnanswered(board, now, done).size());
  if (ask.unanswered < 2) return std::nullopt;
  return ask;
}

ZrlSeasonHomeCard::ZrlSeasonHomeCard(ValueNotifier<std::optional<ZrlBoard>>* board, std::function<void()> reload,
                                     QWidget* parent)
    : QWidget(parent), board_(board), reload_(std::move(reload)) {
  setObjectName(QStringLiteral("zrl-season-home-card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Without a notifier the card stays hidden, since refresh() then sees no board.
  if (board_) connect(board_, &Notifier::changed, this, [this] { refresh(); });
  refresh();
}

void ZrlSeasonHomeCard::refresh() {
  using namespace ui;
  if (content_) {
    // Deletion is deferred because refresh() can run inside a click on a button of this very
    // content, by way of allIn() and runAllIn().
    content_->deleteLater();
    content_ = nullptr;
  }
  const std::optional<ZrlBoard> board = board_ ? board_->value() : std::nullopt;
  // A race the board shows answered needs the card's word no longer.
  if (board)
    for (const ZrlRound& round : board->rounds)
      if (round.myAvailability) done_.remove(round.eventId);
  // Dropping answered races from done_ changes no count now, as the filter skips them anyway. It
  // matters later: if the board shows such a race open again, it is counted again.
  const std::optional<ZrlSeasonAsk> ask = zrlSeasonAsk(board, clock().nowDateTime(), done_);
  shows_ = ask.has_value();
  setVisible(shows_);
  if (!ask) return;
  content_ = new QWidget(this);
  auto* text = new QorElidedText(QStringLiteral("ZRL season · ") + QString::number(ask->unanswered) +
                                     QStringLiteral(" of ") + QString::number(ask->ahead) +
                                     QStringLiteral(" races unanswered"),
                                 QorType::bodyStyle(QorColors::textPrimary(), 700), 2, content_);
  text->setObjectName(QStringLiteral("zrl-season-home-text"));
  // The text's own width is ignored, so a long sentence does not widen the card; it takes the room
  // the row gives it.
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* icon = new QorIconGlyph(kGridIcon, 18, QorColors::primary(), content_);
  auto* answer = new QPushButton(QStringLiteral("Answer the season"), content_);
  answer->setObjectName(QStringLiteral("zrl-season-home-open"));
  qorSetButtonKind(answer, QorButtonKind::outlined);
  answer->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(answer, &QPushButton::clicked, this, [this] {
    if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(QStringLiteral("/zrl/season")));
  });
  auto* allIn = new QPushButton(QStringLiteral("All in"), content_);
  allIn->setObjectName(QStringLiteral("zrl-season-home-all-in"));
  qorSetButtonKind(allIn, QorButtonKind::filled);
  allIn->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  // Each refresh makes a new button, so the busy state has to be applied here and refresh() must
  // follow every change of busy_.
  allIn->setEnabled(!busy_);
  connect(allIn, &QPushButton::clicked, this, [this] { this->allIn(); });
  // The failure stands under the buttons, as on the season page's card.
  auto* error = new QLabel(content_);
  error->setObjectName(QStringLiteral("zrl-season-home-all-in-error"));
  error->setTextFormat(Qt::PlainText);
  error->setWordWrap(true);
  QorType::captionStyle(QorColors::error()).applyTo(error);
  error->setText(error_.value_or(QString()));
  error->setVisible(error_.has_value());
  Column{padding(0, QorSpace::s4, 0, QorSpace::s4), gap(QorSpace::s8), Row{gap(QorSpace::s8), align(icon, Qt::AlignTop), grow(text)},
         Row{gap(QorSpace::s8), answer, allIn, Stretch{}}, error, Stretch{}}
      .into(content_);
  layout()->addWidget(content_);
}

void ZrlSeasonHomeCard::allIn() {
  if (busy_) return;
  // The ids are worked out again at the click, because a race may have started since the card was
  // drawn. With fewer than two left nothing is sent.
  const QStringList ids = zrlSeasonUnanswered(board_ ? board_->value() : std::nullopt, clock().nowDateTime(), done_);
  if (ids.size() < 2) return;
  // The ids and the reload callback are handed over as copies, so the write can finish after the
  // card is gone.
  startDetached(runAllIn(QPointer<ZrlSeasonHomeCard>(this), ids, reload_));
}

QCoro::Task<> ZrlSeasonHomeCard::runAllIn(QPointer<ZrlSeasonHomeCard> self, QStringList eventIds,
                                          std::function<void()> reload) {
  // The card is alive here: this part runs before the first wait. After the wait `self` has to be
  // checked.
  self->busy_ = true;
  self->error_.reset();
  self->refresh();
  ZrlAnswerList answers;
  for (const QString& id : eventIds) answers.append({id, QStringLiteral("yes")});
  auto write = ZrlSeasonApi::instance().setMany(std::move(answers));
  const Settled<void> done = co_await settle(std::move(write));
  if (done.failure) log("ZrlSeasonHomeCard", errorText(done.failure));
  if (self) {
    self->busy_ = false;
    if (done.failure) {
      self->error_ = teamEventErrorText(done.failure);
    } else {
      // Only a successful write fills done_. Three ids sent and stored bring the count to 0 and
      // the card hides before the board is read again; after a failure the same races stay on
      // offer.
      for (const QString& id : eventIds) self->done_.insert(id);
    }
    self->refresh();
  }
  // The answers are in: the board is read again, and a read asked before
  // them no longer lands over them.
  if (!done.failure && reload) reload();
}

}  // namespace qor
