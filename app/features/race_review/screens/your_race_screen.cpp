/*
 * Shows one stage as the signed-in rider's own race page, under a fixed bar with a back button. A
 * load runs in `fetch`, which leaves the screen's fields alone and answers with a closure that
 * stores the result. `showContent` then builds the body from those fields: the race view when
 * there is data, a "Stage not found" card when there is none. Links in either body go through
 * `open`, which repairs the stage id in the path before it reaches the router.
 */
#include "app/features/race_review/screens/your_race_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/race_review/services/your_race_loader.h"
#include "app/features/race_review/views/review_text.h"
#include "app/features/race_review/views/your_race_view.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

// The static holds the loader for the whole process, so a replacement stays in force for later
// screens until it is set back.
YourRaceScreen::Loader& YourRaceScreen::loader() {
  static Loader load = [](QString stageId) { return loadYourRace(std::move(stageId)); };
  return load;
}

YourRaceScreen::YourRaceScreen(QString stageId, QWidget* parent) : QorScreen(parent), stageId_(std::move(stageId)) {
  setObjectName(QStringLiteral("your-race-screen"));
  using namespace ui;
  auto* back = new QPushButton;
  setMaterialButtonIcon(back, 0xe5c4 /* arrow_back */, 22, QorColors::textPrimary());
  back->setObjectName(QStringLiteral("your-race-back"));
  back->setToolTip(QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  back->setMinimumSize(44, 44);
  qorSetButtonKind(back, QorButtonKind::text);
  connect(back, &QPushButton::clicked, this, [this] { leave(); });
  auto* bar = Row{padding(QorSpace::s8, QorSpace::s4), gap(QorSpace::s8), back,
                  grow(reviewText(QStringLiteral("Your race"), QorType::headingStyle().font, &QorColors::textPrimary))}
                  .widget();
  // The bar goes in at index 0, above what the base class laid out. The cast is unchecked: the
  // base constructor must already have set a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

QString YourRaceScreen::errorText(const std::exception_ptr& error) const {
  return loadFailedText(error, QStringLiteral("your race"));
}

QWidget* YourRaceScreen::createLoadingView() {
  using namespace ui;
  // The page's own outline: the title lines, the hero and two sections.
  const auto line = [](qreal factor, qreal size) {
    // A bar is sized in one of two ways: `line` gives a font size and a share of the width,
    // `block` a fixed height and the default width.
    QorSkeletonBarSpec spec;
    spec.widthFactor = factor;
    spec.fontSize = size;
    return qorSkeletonBar(spec);
  };
  const auto block = [](qreal height) {
    QorSkeletonBarSpec spec;
    spec.height = height;
    return qorSkeletonBar(spec);
  };
  auto* shapes = Column{padding(0, QorSpace::s16), line(0.4, 14), line(0.3, 18), Space{QorSpace::s16}, block(96),
                        Space{QorSpace::s16}, block(64), Space{QorSpace::s8}, block(64), Stretch{}}
                     .widget();
  auto* skeleton = new QorSkeleton(shapes, QStringLiteral("Loading"));
  skeleton->setObjectName(QStringLiteral("your-race-loading"));
  auto* page = new QorPage(skeleton, 1200);
  page->setParent(this);
  return page;
}

// A failure leaves through `co_await` before any field is touched, so the closure below exists
// only for a load that finished. An empty answer is not a failure: it means the stage is unknown.
QCoro::Task<QorScreen::Keep> YourRaceScreen::fetch(LoadOptions) {
  // Taken by value: the screen may go while the load runs.
  const Loader load = loader();
  const QString stageId = stageId_;
  auto pending = load(stageId);
  std::optional<YourRaceData> loaded = co_await std::move(pending);
  // Shared, so that copying the closure copies a pointer and not the race data. The closure moves
  // the data out, so it is meant to run once.
  auto answer = std::make_shared<std::optional<YourRaceData>>(std::move(loaded));
  co_return [self = this, answer] {
    self->notFound_ = !answer->has_value();
    self->data_ = std::move(*answer);
  };
}

void YourRaceScreen::showContent() {
  using namespace ui;
  QWidget* body = nullptr;
  const QString stageId = stageId_;
  // This lambda hides the member function of the same name. Without `this->` its body would name
  // the lambda inside its own initializer, which does not compile.
  const auto open = [this](QString route) { this->open(route); };
  if (!data_)
    body = createYourRaceEmptyCard(QStringLiteral("your-race-missing"), QStringLiteral("Stage not found"),
                                   QStringLiteral("This stage may have been removed or the link is incorrect."),
                                   QStringLiteral("Open the stage"), 0xe153,
                                   [open, stageId] { open(QStringLiteral("/stage/") + stageId); });
  else
    body = createYourRaceView(*data_, open);
  setScrolledContent(new QorPage(Column{padding(0, QorSpace::s8), body, Stretch{}}.widget(), 1200))
      ->setObjectName(QStringLiteral("your-race-scroll"));
}

// Routes arrive with the raw stage id in them. For id "a/b" the route "/stage/a/b/results" loses
// its prefix "/stage/a/b", and "/results" is put back behind the encoded id. A route that does not
// start with this stage's path is pushed unchanged, and without a router above the screen nothing
// happens.
void YourRaceScreen::open(const QString& route) {
  // The stage id came from the path: it goes back into one as one segment.
  QString target = route;
  const QString prefix = QStringLiteral("/stage/") + stageId_;
  if (target.startsWith(prefix))
    target = QStringLiteral("/stage/") + routing::RouteLocation::encodePathSegment(stageId_) + target.mid(prefix.size());
  if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(target));
}

void YourRaceScreen::leave() {
  if (routing::Router* router = routing::Router::of(this)) router->popOr(QStringLiteral("/"));
}

}  // namespace qor
