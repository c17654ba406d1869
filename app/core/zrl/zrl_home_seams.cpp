/*
 * Builds the home page's ZRL widgets through one shared, replaceable set of functions, and falls
 * back to a card of its own that shows the hero without a board or round when no card function is
 * installed.
 */
#include "app/core/zrl/zrl_home_seams.h"

#include <QPointer>
#include <QVBoxLayout>

namespace qor {

namespace {

ZrlHomePieces& pieces() {
  static ZrlHomePieces installed;
  return installed;
}

}  // namespace

void installZrlHomePieces(ZrlHomePieces installed) {
  pieces() = std::move(installed);
}

ZrlHomeCard* makeZrlHomeCard(ZrlHomeCardOptions options, QWidget* parent) {
  if (pieces().homeCard) return pieces().homeCard(std::move(options), parent);
  return new BoardlessZrlHomeCard(std::move(options), parent);
}

QWidget* makeZrlAvailabilityButtons(const QString& eventId, std::optional<StageAvailability> current, bool oneTap,
                                    bool onDark, QWidget* parent) {
  if (!pieces().answerButtons) return nullptr;
  return pieces().answerButtons(eventId, current, oneTap, onDark, parent);
}

bool hasZrlRoundForm() {
  return bool(pieces().roundForm);
}

QCoro::Task<std::optional<QString>> showZrlRoundForm(QWidget* context, std::optional<ZrlBoard> board,
                                                     std::optional<ZrlRound> existing) {
  if (!pieces().roundForm) co_return std::nullopt;
  co_return co_await pieces().roundForm(context, std::move(board), std::move(existing));
}

BoardlessZrlHomeCard::BoardlessZrlHomeCard(ZrlHomeCardOptions options, QWidget* parent)
    : ZrlHomeCard(parent), options_(std::move(options)) {
  // The layout must exist before rebuildHero(), because showView() adds the hero to it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  rebuildHero();
}

void BoardlessZrlHomeCard::rebuildHero() {
  QWidget* view = nullptr;
  if (options_.heroWith) {
    // The hero may keep this callback longer than the card lives; the guarded pointer turns a late
    // call into a no-op.
    QPointer<BoardlessZrlHomeCard> self(this);
    view = options_.heroWith(std::nullopt, std::nullopt, [self] {
      if (self) self->rebuildHero();
    });
  }
  showView(view);
}

void ZrlHomeCard::showView(QWidget* view) {
  // Without this return, showing the same widget again would schedule it for deletion and then put
  // it back. The old view goes through deleteLater() because the rebuild may be called from that
  // view's own handler, which must be able to finish.
  if (view == shown_) return;
  if (shown_) {
    layout()->removeWidget(shown_);
    shown_->hide();
    shown_->deleteLater();
  }
  shown_ = view;
  if (view) {
    view->setParent(this);
    layout()->addWidget(view);
    view->show();
  }
}

}  // namespace qor
