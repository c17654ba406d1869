/*
 * Reads the club balance asynchronously and shows it as a small block. refresh() takes a ticket
 * and starts load(), which waits for the read, checks that the view still exists and that its
 * ticket is the newest, and hands a changed balance to showBalance(). That method alone sets
 * balance_ and replaces the body. A cache change starts another read, a change of user first drops
 * pending reads and clears the balance, and a theme change rebuilds the block from the balance
 * already held.
 */
#include "app/core/shell/league_credits_balance.h"

#include "app/core/economy/current_user_id.h"
#include "app/core/league/league_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/shell/shell_nav_parts.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QEvent>

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {
// An empty function means no override, and load() then reads the league cache.
LeagueCreditsBalance::Read& readOverride() {
  static LeagueCreditsBalance::Read read;
  return read;
}

QCoro::Task<std::optional<qint64>> readTreasury() {
  const HomeSummary summary = co_await LeagueCache::instance().homeSummary();
  // No team gives no balance at all, which hides the block; a club with a treasury of 0 still
  // shows its zero.
  if (!summary.team) co_return std::nullopt;
  co_return summary.treasury;
}

QLabel* line(const QString& text, const QorTextStyle& style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setMinimumWidth(0);
  style.applyTo(label);
  return label;
}

// Lays out "Club balance" beside the amount: the caption takes what the
// amount leaves, the amount at most three quarters of the row; both elide.
class CreditsBalanceRow : public QWidget {
 public:
  CreditsBalanceRow(QString caption, QString amount) : caption_(std::move(caption)), amount_(std::move(amount)) {
    captionLabel_ = line(caption_, QorType::captionStyle(QorColors::textMuted()));
    captionLabel_->setObjectName(QStringLiteral("league-credits-caption"));
    amountLabel_ = line(amount_, QorType::bodyStyle(QorColors::legible(QorColors::jerseyYellow()), 700));
    amountLabel_->setObjectName(QStringLiteral("league-credits-amount"));
    // No layout manages the two labels: they are parented by hand and resizeEvent places them.
    amountLabel_->setParent(this);
    captionLabel_->setParent(this);
    setMinimumHeight(std::max(captionLabel_->sizeHint().height(), amountLabel_->sizeHint().height()));
  }
  QSize sizeHint() const override {
    return {captionLabel_->sizeHint().width() + 8 + amountLabel_->sizeHint().width(), minimumHeight()};
  }
  // A minimum width of zero lets a narrow column squeeze the row, which then elides instead of
  // forcing the column wider.
  QSize minimumSizeHint() const override { return {0, minimumHeight()}; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int w = width();
    // In a row of 200 px, an amount 80 px wide gets 81 and the caption 200 - 81 - 8 = 111. An
    // amount of 180 px is capped at 150, which leaves the caption 42.
    const int amountWidth = std::min(amountLabel_->fontMetrics().horizontalAdvance(amount_) + 1, w * 3 / 4);
    const int captionWidth = std::max(0, w - amountWidth - 8);
    captionLabel_->setGeometry(0, 0, captionWidth, height());
    amountLabel_->setGeometry(w - amountWidth, 0, amountWidth, height());
    // Elides from the stored full text, not from the label's current text, so a row that grows
    // wider gets its missing letters back.
    captionLabel_->setText(captionLabel_->fontMetrics().elidedText(caption_, Qt::ElideRight, captionWidth));
    amountLabel_->setText(amountLabel_->fontMetrics().elidedText(amount_, Qt::ElideRight, amountWidth));
  }

 private:
  QString caption_;
  QString amount_;
  QLabel* captionLabel_;
  QLabel* amountLabel_;
};
}  // namespace

LeagueCreditsBalance::LeagueCreditsBalance(QMargins insets, QWidget* parent) : QWidget(parent), insets_(insets) {
  setObjectName(QStringLiteral("league-credits-balance"));
  setToolTip(QStringLiteral("LC are game credits, not money"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(insets_);
  setShownInPlace(this, false);
  user_ = currentUserIdProvider();
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] { refresh(); });
  connect(&CurrentUserId::instance(), &Notifier::changed, this, [this] { userChanged(); });
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] {
    if (balance_) showBalance(balance_);
  });
  refresh();
}

bool LeagueCreditsBalance::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) setShownInPlace(this, balance_.has_value());
  return QWidget::event(event);
}

void LeagueCreditsBalance::setReadForTesting(Read read) {
  readOverride() = std::move(read);
}

void LeagueCreditsBalance::userChanged() {
  const std::optional<QString> user = currentUserIdProvider();
  // A notification that leaves the same user signed in changes nothing, and the balance on view
  // stays.
  if (user == user_) return;
  user_ = user;
  readForUser_ = false;
  tickets_.invalidate();  // a read under way belongs to the last user
  if (balance_) showBalance(std::nullopt);
  refresh();
}

void LeagueCreditsBalance::refresh() {
  // Each call takes a new ticket, so when two reads overlap the earlier one no longer applies,
  // even if it finishes last.
  startDetached(load(this, tickets_.take()));
}

// A static coroutine with a QPointer, since the widget may be deleted while the read is under way.
// The view must be checked after the wait and before any use.
QCoro::Task<> LeagueCreditsBalance::load(QPointer<LeagueCreditsBalance> view, LoadTicket ticket) {
  QCoro::Task<std::optional<qint64>> read = readOverride() ? readOverride()() : readTreasury();
  Settled<std::optional<qint64>> settled = co_await settle(std::move(read));
  if (!view) co_return;
  if (ticket.isNewest()) {
    if (settled.failure) {
      log("Shell", QStringLiteral("club balance failed: ") + errorText(settled.failure));
      // Nothing read for this user yet: nothing to keep, nothing shown.
      if (!view->readForUser_ && view->balance_) view->showBalance(std::nullopt);
    } else {
      view->readForUser_ = true;
      // The star unwraps the result of the read; the balance inside may itself be empty, for a
      // user without a club. An unchanged balance builds nothing.
      if (*settled.value != view->balance_) view->showBalance(*settled.value);
    }
  }
  // Sent for applied, failed and stale reads alike, but not once the view is gone.
  Q_EMIT view->readSettled();
}

void LeagueCreditsBalance::showBalance(std::optional<qint64> balance) {
  balance_ = balance;
  ++rebuilds_;
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  // The old body is only marked for deletion, so the pointer is cleared here; the return below for
  // an empty balance would otherwise leave it set.
  body_ = nullptr;
  setShownInPlace(this, balance.has_value());
  if (!balance) return;
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(new CreditsBalanceRow(QStringLiteral("Club balance"), formatCredits(double(*balance))));
  auto* note = line(QStringLiteral("LC are game credits, not money"), QorType::captionStyle(QorColors::textMuted()));
  note->setObjectName(QStringLiteral("league-credits-note"));
  col->addWidget(note);
  layout()->addWidget(body);
  body_ = body;
}

}  // namespace qor
