/*
 * Shows a team's sponsors and runs the actions on them. fetch loads the data and returns a
 * function that stores it in data_; showContent builds the widgets from data_ and busy_. Each
 * action checks its preconditions, sets the busy flag and starts a detached coroutine that holds
 * the screen through a QPointer, since the screen may be destroyed while a dialog or call is
 * pending. While the screen lives, these coroutines end in finish, which reloads after a write and
 * then releases the flag.
 */
#include "app/features/sponsors/screens/sponsor_dashboard_screen.h"

#include "app/core/economy/current_user_id.h"
#include "app/core/economy/economy_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/season_blocks/views/season_objectives_loader.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/sponsors/services/supabase_sponsor_service.h"
#include "app/features/sponsors/views/sponsor_card.h"
#include "app/features/sponsors/views/sponsor_centered.h"
#include "app/features/sponsors/views/sponsor_form_sheet.h"
#include "app/features/sponsors/views/sponsor_income_panel.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kAddIcon = 0xe145;        // add
constexpr char16_t kBusinessIcon = 0xe0af;   // business
constexpr char16_t kHandshakeIcon = 0xebcb;  // handshake
constexpr char16_t kErrorOutlineIcon = 0xe001;  // error_outline
constexpr char16_t kRefreshIcon = 0xe5d5;       // refresh
// Room under a list for the floating "Add" button.
constexpr int kFabRoom = 88;

// Deal and page texts are shown as plain text, so markup in them appears as typed instead of being
// rendered.
QLabel* plain(const QString& text, const QorTextStyle& style, const QString& key) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setObjectName(key);
  style.applyTo(label);
  return label;
}

// The page's title bar.
class SponsorTitleBar : public QWidget {
 public:
  explicit SponsorTitleBar(QWidget* refresh) {
    using namespace ui;
    setObjectName(QStringLiteral("sponsors-title-bar"));
    Row{padding(QorSpace::s16, QorSpace::s12, QorSpace::s8, QorSpace::s12),
        grow(plain(QStringLiteral("Sponsors"), QorType::headingStyle(QorColors::textPrimary()),
                   QStringLiteral("sponsors-title"))),
        refresh}
        .into(this);
  }
};

// Builds the message shown after a settlement. An answer with paid 0, satisfaction 40 and status
// "departed" for a deal named "Sponsor" gives "Settled Sponsor: 40 satisfaction · no payout ·
// departed". Numbers that cannot be read count as 0 and a status that is not text shows as "?".
QString settledText(const SponsorContract& deal, const QJsonObject& answer) {
  const qint64 paid = jsonInteger<qint64>(answer.value(u"paid"), OutOfRange::saturate).value_or(0);
  const qint64 satisfaction = jsonInteger<qint64>(answer.value(u"satisfaction"), OutOfRange::saturate).value_or(0);
  const QJsonValue status = answer.value(u"status");
  const QString payout = paid < 1 ? QStringLiteral("no payout") : formatCredits(double(paid), true);
  return QStringLiteral("Settled ") + deal.name + QStringLiteral(": ") + QString::number(satisfaction) +
         QStringLiteral(" satisfaction · ") + payout + QStringLiteral(" · ") +
         (status.isString() ? status.toString() : QStringLiteral("?"));
}

}  // namespace

SponsorDashboardScreen::SponsorDashboardScreen(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("sponsor-dashboard-screen"));
  auto* bar = new SponsorTitleBar(addRefreshAction(this, refreshKeepingContent(this)));
  bar->setParent(this);
  // The cast is unchecked: it relies on the base screen having a QVBoxLayout. Index 0 puts the bar
  // above what the base has already placed there.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
  // The button is a child of the screen but in no layout, so it can float over the scrolled list;
  // placeAddButton gives it its geometry.
  add_ = new QPushButton(QStringLiteral("Add"), this);
  add_->setObjectName(QStringLiteral("sponsor-add"));
  qorSetButtonKind(add_, QorButtonKind::filled);
  setMaterialButtonIcon(add_, kAddIcon, 20, QorColors::onPrimary());
  add_->hide();
  connect(add_, &QPushButton::clicked, this, [this] { addSponsor(); });
}

QString SponsorDashboardScreen::errorText(const std::exception_ptr& error) const {
  // A failure's own words are not shown, but a refusal is no connection trouble.
  return failureText(error, QStringLiteral("Check your connection, then retry."));
}

QWidget* SponsorDashboardScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  // The page's own failure block, also while the backend cannot be reached.
  auto* view = new SponsorCentered(kErrorOutlineIcon, QorColors::error(),
                                   QStringLiteral("Could not load sponsors."), errorText(error), QStringLiteral("Retry"));
  view->setObjectName(QStringLiteral("sponsor-load-error"));
  QPushButton* button = view->button();
  button->setObjectName(QStringLiteral("load-error-retry"));
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  setMaterialButtonIcon(button, kRefreshIcon, 18, QorColors::primary());
  // The view is the connection's context, so the retry callback goes away together with the
  // failure view.
  connect(view, &SponsorCentered::buttonClicked, view, [retry = std::move(retry)] {
    if (retry) retry();
  });
  return view;
}

QCoro::Task<QorScreen::Keep> SponsorDashboardScreen::fetch(LoadOptions) {
  SponsorService& sponsors = sponsorServiceProvider();
  EconomyService& economy = economyServiceProvider();
  const std::optional<QString> userId = currentUserIdProvider();
  auto loaded = std::make_shared<SponsorDashboardData>(co_await loadSponsorDashboard(sponsors, economy, userId));
  // data_ changes only when the returned function runs, so an answer that the base drops leaves
  // the shown data as it was.
  co_return [self = this, loaded] { self->data_ = std::move(*loaded); };
}

void SponsorDashboardScreen::showContent() {
  using namespace ui;
  // Set before the early returns below, so the button also disappears when a reload finds no team
  // or no right to manage.
  add_->setVisible(data_.teamId && canManage());
  add_->setEnabled(!busy_);
  if (!data_.teamId) {
    setContent(new SponsorCentered(kBusinessIcon, QorColors::textMuted(),
                                   QStringLiteral("No team to manage sponsors for."),
                                   QStringLiteral("Create or manage a team, then sign sponsors here.")));
    return;
  }
  // Satisfaction is measured on the season objectives: they stand above the deals.
  auto* objectives = new SeasonObjectivesLoader(SeasonObjectivesLoaderArgs{.teamId = *data_.teamId});
  if (data_.rows.isEmpty()) {
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("sponsor-empty"));
    Column{padding(0, QorSpace::s16, 0, kFabRoom), gap(QorSpace::s12), objectives,
           grow(new SponsorCentered(kHandshakeIcon, QorColors::textMuted(), QStringLiteral("No sponsors yet."),
                                    canManage() ? QStringLiteral("Tap \"Add\" to sign your first sponsor.")
                                                : QStringLiteral("The team owner signs the sponsors.")))}
        .into(empty);
    setScrolledContent(new QorPage(empty, 1200, true))->setObjectName(QStringLiteral("sponsor-scroll"));
    placeAddButton();
    return;
  }
  // The income sum comes first, then the objectives, then the cards in the order of the loaded
  // rows.
  std::vector<Item> items;
  items.push_back(new SponsorIncomePanel(data_.totalActiveIncome()));
  items.push_back(objectives);
  for (const SponsorRow& row : data_.rows) {
    SponsorCard::Actions actions;
    // The actions capture their own copy of the deal, because a later load replaces data_ and with
    // it the rows this loop refers to.
    const SponsorContract deal = row.contract;
    if (canManage()) {
      actions.edit = [this, deal] { editSponsor(deal); };
      actions.end = [this, deal] { endSponsor(deal); };
    }
    // Managing rights are not enough to settle: an owner who is not league staff gets no settle
    // action, and neither does a deal that has expired or departed.
    if (data_.leagueStaff && deal.isActive()) actions.settle = [this, deal] { settle(deal); };
    auto* card = new SponsorCard(row, data_.leagueStaff, std::move(actions));
    // After a write the page is rebuilt while busy_ is still set; without this the new cards would
    // accept taps before finish releases them.
    card->setBusy(busy_);
    items.push_back(card);
  }
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("sponsor-list"));
  Column{padding(0, QorSpace::s16, 0, kFabRoom), gap(QorSpace::s12), std::move(items), Stretch{}}.into(list);
  setScrolledContent(new QorPage(list, 1200, true))->setObjectName(QStringLiteral("sponsor-scroll"));
  placeAddButton();
}

void SponsorDashboardScreen::placeAddButton() {
  add_->adjustSize();
  // The width follows the label and icon but is at least 96; the height is fixed at 48.
  const QSize size(std::max(add_->sizeHint().width() + QorSpace::s16, 96), 48);
  add_->setGeometry(width() - size.width() - QorSpace::s24, height() - size.height() - QorSpace::s24, size.width(),
                    size.height());
  // Content set after the button was created would otherwise lie on top of it, so this must follow
  // setScrolledContent.
  add_->raise();
}

void SponsorDashboardScreen::resizeEvent(QResizeEvent* event) {
  QorScreen::resizeEvent(event);
  // No layout moves the button, so its distance to the right and bottom edges has to be worked out
  // again at each new size.
  placeAddButton();
}

void SponsorDashboardScreen::setBusy(bool busy) {
  busy_ = busy;
  add_->setEnabled(!busy);
  // The cards sit deep inside the scrolled content, and findChildren searches the whole tree for
  // them. Cards built later take their state from busy_ in showContent.
  for (SponsorCard* card : findChildren<SponsorCard*>()) card->setBusy(busy);
}

void SponsorDashboardScreen::settle(const SponsorContract& deal) {
  // These checks repeat what the card's buttons already imply, because the method is public and a
  // tap may arrive after the state has changed.
  if (busy_ || !data_.leagueStaff || !deal.isActive()) return;
  setBusy(true);
  // The coroutine takes the pointer and the deal by value: it outlives this call, and the
  // reference passed in may be gone once it suspends.
  startDetached(runSettle(QPointer<SponsorDashboardScreen>(this), deal));
}

void SponsorDashboardScreen::endSponsor(const SponsorContract& deal) {
  // An expired deal can still be ended; only one that has already departed is refused.
  if (busy_ || !canManage() || deal.status == SponsorStatus::departed) return;
  setBusy(true);
  startDetached(runEnd(QPointer<SponsorDashboardScreen>(this), deal));
}

void SponsorDashboardScreen::editSponsor(const SponsorContract& deal) {
  // runForm dereferences the team id without checking it, so it must be present here.
  if (busy_ || !data_.teamId || !canManage()) return;
  setBusy(true);
  startDetached(runForm(QPointer<SponsorDashboardScreen>(this), deal));
}

void SponsorDashboardScreen::addSponsor() {
  if (busy_ || !data_.teamId || !canManage()) return;
  setBusy(true);
  // No deal means the form opens for a new one.
  startDetached(runForm(QPointer<SponsorDashboardScreen>(this), std::nullopt));
}

// The common end of the actions. It must be reached on success, failure and cancel alike while the
// screen lives, or busy_ stays set and later actions are refused.
QCoro::Task<> SponsorDashboardScreen::finish(QPointer<SponsorDashboardScreen> self, bool reload) {
  if (!self) co_return;
  // The buttons come back only once the page shows what the write left.
  if (reload) co_await self->load(LoadOptions{.force = true, .silent = true});
  // The reload suspends, so the screen may have been destroyed since the first check.
  if (!self) co_return;
  // The flag is cleared before the signal, so a listener may start the next action straight away.
  self->setBusy(false);
  Q_EMIT self->actionSettled();
}

QCoro::Task<> SponsorDashboardScreen::runSettle(QPointer<SponsorDashboardScreen> self, SponsorContract deal) {
  // Settling is league staff's own tool and asks nothing first.
  SponsorService& service = sponsorServiceProvider();
  // Taken before the call suspends. If the window is destroyed in the meantime the pointer turns
  // null, and the message goes to the screen itself.
  QPointer<QWidget> messenger = self->window();
  // The qualifier is needed because plain settle would find this class's own member. The helper
  // returns a failure as a value, so the coroutine goes on to finish instead of leaving by an
  // exception.
  Settled<QJsonObject> answerRead = co_await qor::settle(service.settleSponsor(deal.id));
  std::optional<QJsonObject> answer = std::move(answerRead.value);
  std::exception_ptr failure = answerRead.failure;
  if (!self) co_return;
  QWidget* bar = messenger ? messenger.data() : self.data();
  if (failure) {
    // The refusal is recognised by its wording in the raw server message; if that text changes,
    // the general failure message is shown instead.
    showSnackBar(bar, serverRawMessage(failure).contains(QStringLiteral("admin/executive_staff only"))
                          ? QStringLiteral("Only league staff can settle a sponsor.")
                          : QStringLiteral("Settle failed: ") + friendlyErrorText(failure));
    co_await finish(self, false);
    co_return;
  }
  // The answer is dereferenced only here, after the failure branch has returned.
  showSnackBar(bar, settledText(deal, *answer));
  co_await finish(self, true);
}

// Asks first and calls the service only after a yes. The busy flag is already set while the dialog
// is open, so no other action can start behind it.
QCoro::Task<> SponsorDashboardScreen::runEnd(QPointer<SponsorDashboardScreen> self, SponsorContract deal) {
  ConfirmDialogOptions options;
  const bool sure = co_await confirmInDialog(
      self,
      ConfirmDialogTexts::keyed(
          QStringLiteral("End the deal with ") + deal.name + QStringLiteral("?"),
          deal.name + QStringLiteral(" leaves your team now and pays nothing more — no payout for this "
                                     "season. Past payouts and settlement records are kept."),
          QStringLiteral("End sponsorship"), QStringLiteral("sponsor-end-dialog")),
      std::move(options));
  if (!self) co_return;
  if (!sure) {
    // Nothing was written, so the buttons are released without a reload.
    co_await finish(self, false);
    co_return;
  }
  SponsorService& service = sponsorServiceProvider();
  QPointer<QWidget> messenger = self->window();
  // Only the failure is kept; the success message needs nothing from the answer but the deal's
  // name.
  std::exception_ptr failure = (co_await qor::settle(service.endSponsor(deal.id))).failure;
  if (!self) co_return;
  QWidget* bar = messenger ? messenger.data() : self.data();
  if (failure) {
    showSnackBar(bar, QStringLiteral("Could not end the sponsorship: ") + friendlyErrorText(failure));
    co_await finish(self, false);
    co_return;
  }
  showSnackBar(bar, deal.name + QStringLiteral(" has left your team"));
  co_await finish(self, true);
}

QCoro::Task<> SponsorDashboardScreen::runForm(QPointer<SponsorDashboardScreen> self,
                                              std::optional<SponsorContract> deal) {
  // A QCoro task runs at once up to its first suspension, so the screen and team id that the
  // caller checked still hold while these arguments are read.
  const std::optional<bool> saved = co_await SponsorFormSheet::show(
      self, self->data_.leagueStaff, sponsorServiceProvider(), *self->data_.teamId, deal);
  if (!self) co_return;
  // A sheet that closes without a result counts as not saved, so the page reloads only after a
  // save.
  co_await finish(self, saved.value_or(false));
}

void SponsorDashboardScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QorColors::background());
}

}  // namespace qor
