/*
 * Shows one rider's wardrobe as a page with its own app bar above the body of the data screen
 * base. The constructor settles whose wardrobe it is, and own() then decides the title, the team
 * fallback and whether wearing is offered. fetchData() asks the wardrobe service, and the result
 * is shown by showContent(), with createLoadingView() and failureView() filling the body in the
 * other states. view_ tracks the current wardrobe view, so that a rebuild can carry its state over
 * to the next one.
 */
#include "app/features/wardrobe/screens/wardrobe_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/wardrobe/services/wardrobe_service.h"
#include "app/features/wardrobe/views/wardrobe_view.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kBackIcon = 0xe5c4;

// The key is taken by value because the coroutine can suspend, and a reference to the caller's
// string might no longer be valid when it resumes.
QCoro::Task<std::optional<QString>> wearWith(QString key) { co_return co_await WardrobeApi::instance().wear(key); }

// fetchData() is not a coroutine itself, so an immediate result has to come from one.
QCoro::Task<Wardrobe> emptyWardrobe() { co_return Wardrobe{}; }
}  // namespace

WardrobeScreen::WardrobeScreen(std::optional<QString> riderId, WardrobeScreenExtra extra, QWidget* parent)
    : QorDataScreen(parent, QList<Notifier*>{}), me_(wardrobeSignedInRider()), extra_(std::move(extra)) {
  setObjectName(QStringLiteral("wardrobe-screen"));
  // An empty id counts as no id. rider_ stays empty when there is no signed-in rider either.
  rider_ = riderId && !riderId->isEmpty() ? riderId : me_;
  using namespace ui;
  QPushButton* back = qorButton(QString(), QStringLiteral("wardrobe-back"), QorButtonKind::text,
                                QorButtonTone::accent, kBackIcon, 22);
  setPlainToolTip(back, QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QPushButton::clicked, this, [this] { leave(); });
  // A name made only of spaces counts as no name, which avoids a title such as "'s wardrobe".
  const bool plain = own() || !extra_.riderName || extra_.riderName->trimmed().isEmpty();
  title_ = new QorElidedText(plain ? QStringLiteral("Wardrobe") : extra_.riderName->trimmed() + QStringLiteral("'s wardrobe"),
                             QorType::titleStyle(), 1);
  title_->setObjectName(QStringLiteral("wardrobe-screen-title"));
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* bar = new QorAppBar(Row{gap(8), back, grow(align(title_, Qt::AlignVCenter))}.widget());
  // The cast relies on the base having installed a QVBoxLayout; index 0 puts the bar above the
  // body.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

WardrobeView* WardrobeScreen::view() const { return view_.data(); }

// False when either id is unknown, so a page without a signed-in rider never counts as one's own.
bool WardrobeScreen::own() const { return rider_ && me_ && *rider_ == *me_; }

void WardrobeScreen::revisited() {
  // Only the first read: a revisit leaves what is shown (the wear lives in the view).
  if (state() == State::idle) QorDataScreen::revisited();
}

QString WardrobeScreen::routeFor(const std::optional<QString>& riderId) {
  if (!riderId || riderId->isEmpty()) return QStringLiteral("/wardrobe");
  // Encoding keeps the id within one path segment: "a/b" becomes "/rider/a%2Fb/wardrobe".
  return QStringLiteral("/rider/") + QString::fromLatin1(QUrl::toPercentEncoding(*riderId)) +
         QStringLiteral("/wardrobe");
}

QCoro::Task<> WardrobeScreen::open(QWidget* context, std::optional<QString> riderId, WardrobeScreenExtra extra) {
  routing::Router* router = context ? routing::Router::of(context) : nullptr;
  // Without a context or a router around it, the task completes at once and no page opens.
  if (!router) co_return;
  co_await router->push(routeFor(riderId), std::any(std::move(extra)));
}

QCoro::Task<Wardrobe> WardrobeScreen::fetchData(LoadOptions) {
  // Without any rider there is nothing to ask for.
  if (!rider_) return emptyWardrobe();
  return WardrobeApi::instance().forRider(*rider_);
}

void WardrobeScreen::showContent() {
  title_->setColor(QorColors::textPrimary());
  const bool mine = own();
  std::optional<QString> teamId = extra_.teamId;
  // The signed-in rider's team stands in only on their own page; on another rider's page it would
  // be the wrong team.
  if (!teamId && mine) teamId = wardrobeOwnTeamId();
  WardrobeView::WearCall wear;
  // Elsewhere the call stays empty, which tells the view that wearing is not offered.
  if (mine) wear = &wearWith;
  // A rebuild for a new palette keeps the reader's place and the worn kit.
  std::optional<WardrobeView::Kept> kept;
  // Has to be read before setContent() puts the new view in place of the old one. After a loading
  // or error view view_ is null, so nothing is carried over.
  if (view_) kept = view_->kept();
  auto* view = new WardrobeView(*data(), mine, std::move(wear), teamId, extra_.teamName);
  if (kept) view->keep(*kept);
  setContent(view);
  view_ = view;
}

QWidget* WardrobeScreen::createLoadingView() {
  using namespace ui;
  view_ = nullptr;
  // Built anew on every palette change, as the error view is: the title follows.
  title_->setColor(QorColors::textPrimary());
  QWidget* view = Column{Stretch{}, align(new QorSpinner(46), Qt::AlignHCenter), Stretch{}}.widget();
  view->setObjectName(QStringLiteral("wardrobe-loading"));
  return view;
}

// The offline flag is left unnamed because the view is the same with or without a connection.
QWidget* WardrobeScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  using namespace ui;
  view_ = nullptr;
  title_->setColor(QorColors::textPrimary());
  auto* label = qorFlowLabel(loadErrorText(error, QStringLiteral("Could not load the wardrobe.")),
                             QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("wardrobe-error"));
  label->setAlignment(Qt::AlignHCenter);
  QPushButton* button = qorButton(QStringLiteral("Retry"), QStringLiteral("wardrobe-retry"), QorButtonKind::outlined);
  button->setMinimumSize(88, 44);
  connect(button, &QPushButton::clicked, button, [retry = std::move(retry)] { retry(); });
  return Column{padding(32), Stretch{}, label, Space{16}, align(button, Qt::AlignHCenter), Stretch{}}.widget();
}

void WardrobeScreen::leave() {
  if (routing::Router* router = routing::Router::of(this)) router->popOr(QStringLiteral("/"));
}

}  // namespace qor
