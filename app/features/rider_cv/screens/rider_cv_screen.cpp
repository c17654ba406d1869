#include "app/features/rider_cv/screens/rider_cv_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/rider_cv/views/cv_body.h"
#include "app/features/rider_cv/views/cv_kit.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// A centred message, and a Retry button under it when asked.
QWidget* message(const QString& text, const QString& key, std::function<void()> retry) {
  using namespace ui;
  auto* label = qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()), key);
  label->setAlignment(Qt::AlignHCenter);
  std::vector<Item> items{Item(label)};
  if (retry) {
    auto* button = new QPushButton(QStringLiteral("Retry"));
    button->setObjectName(QStringLiteral("cv-retry"));
    qorSetButtonKind(button, QorButtonKind::outlined);
    button->setMinimumSize(88, 44);
    QObject::connect(button, &QPushButton::clicked, button, [retry = std::move(retry)] { retry(); });
    items.push_back(Item(Space{16}));
    items.push_back(Item(align(button, Qt::AlignHCenter)));
  }
  return Column{padding(24), Stretch{}, std::move(items), Stretch{}}.widget();
}

QWidget* skeletonCard(QWidget* content) {
  CvPanel::Look look{
      [] { return qorWithOpacity(QorColors::surface(), 0.55); }, {}, [] { return QorColors::borderSubtle(); }, 12, 1};
  return new CvPanel(look, content, QMargins(16, 16, 16, 16));
}

}  // namespace

RiderCvScreen::RiderCvScreen(QString riderId, QWidget* parent)
    : QorDataScreen(parent, QList<Notifier*>{}), riderId_(std::move(riderId)) {
  setObjectName(QStringLiteral("rider-cv-screen"));
  using namespace ui;
  QPushButton* back = qorButton(QString(), QStringLiteral("cv-back"), QorButtonKind::text, QorButtonTone::accent,
                                cvicon::back, 22);
  setPlainToolTip(back, QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QPushButton::clicked, this, [this] { leave(); });
  title_ = new QorElidedText(QStringLiteral("Rider CV"), QorType::titleStyle(), 1);
  title_->setObjectName(QStringLiteral("cv-title"));
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* actions = new QWidget;
  actions_ = new QHBoxLayout(actions);
  actions_->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QorAppBar(Row{gap(8), back, grow(align(title_, Qt::AlignVCenter)), actions}.widget());
  bar->setObjectName(QStringLiteral("cv-app-bar"));
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

CvBody* RiderCvScreen::body() const { return body_; }

void RiderCvScreen::revisited() {
  // Only the first read: a revisit or a reconnect leaves what is shown.
  if (state() == State::idle) QorDataScreen::revisited();
}

QCoro::Task<std::optional<RiderCv>> RiderCvScreen::fetchData(LoadOptions) {
  return SupabaseRiderCvApi::load(riderId_);
}

void RiderCvScreen::setBar(const std::optional<RiderCv>& cv) {
  title_->setText(cv ? cv->profile.displayName + QStringLiteral(" · CV") : QStringLiteral("Rider CV"));
  // Called on every palette change too: the title follows the palette.
  title_->setColor(QorColors::textPrimary());
  delete menu_.data();
  if (!cv || cv->riderId == moderationViewerId()) return;
  ReportBlockMenu::Options o;
  o.kind = ReportKind::rider;
  o.itemId = cv->riderId;
  o.ownerId = cv->riderId;
  o.reportName = cv->profile.displayName;
  o.blockName = cv->profile.displayName;
  auto* menu = new ReportBlockMenu(std::move(o));
  actions_->addWidget(menu);
  menu_ = menu;
}

void RiderCvScreen::showContent() {
  const std::optional<RiderCv>& cv = *data();
  setBar(cv);
  if (!cv) {
    body_ = nullptr;
    setContent(message(QStringLiteral("This CV is not available."), QStringLiteral("cv-unavailable"), {}));
    return;
  }
  // The time every section counts from, taken once for the build.
  body_ = new CvBody(*cv, clock().nowDateTime().toLocalTime());
  QorKeptScrollArea* scroll = setScrolledContent(new QorPage(body_.data(), 1200));
  scroll->setObjectName(QStringLiteral("cv-scroll"));
  // A bar that never comes and goes: the two-column switch cannot flicker.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QWidget* RiderCvScreen::createLoadingView() {
  using namespace ui;
  setBar(std::nullopt);
  QWidget* head = skeletonCard(Row{gap(16), qorSkeletonCircle(72),
                                   grow(Column{gap(8), qorSkeletonBar({.widthFactor = 0.7, .fontSize = 32, .lineHeight = 1.2}),
                                               qorSkeletonBar({.widthFactor = 0.45, .fontSize = 14})})}
                                  .widget());
  std::vector<Item> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(Item(new QorSkeletonRow(i, std::nullopt, 2)));
  QWidget* list = skeletonCard(Column{gap(16), std::move(rows)}.widget());
  auto* skeleton = new QorSkeleton(Column{gap(16), head, list}.widget(), QStringLiteral("Loading"));
  QWidget* view = Scroll{padding(0, 16, 0, 16), new QorPage(skeleton, 1200), Stretch{}}.widget();
  view->setObjectName(QStringLiteral("cv-loading"));
  return view;
}

QWidget* RiderCvScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  setBar(std::nullopt);
  body_ = nullptr;
  return message(loadErrorText(error, QStringLiteral("Could not load the CV. Tap Retry to try again.")),
                 QStringLiteral("cv-error"), std::move(retry));
}

void RiderCvScreen::leave() {
  if (routing::Router* router = routing::Router::of(this)) router->popOr(QStringLiteral("/"));
}

}  // namespace qor
