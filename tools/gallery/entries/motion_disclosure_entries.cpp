// The shared motion views, the backdrop, the welcome overlay, skeletons and
// collapsible sections, each in its resting state (motion is reduced while
// a picture is taken, so every view shows its end state).
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/motion/logo_motion.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/motion/qor_drawn_move.h"
#include "app/core/widgets/motion/qor_flip_countdown.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "app/core/widgets/motion/qor_pop_in.h"
#include "app/core/widgets/motion/qor_rolling_number.h"
#include "app/core/widgets/motion/qor_spring_in.h"
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "app/core/widgets/backdrop/qor_app_backdrop.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/moments/views/welcome_moment.h"
#include "lib/base/clock.h"
#include "lib/ui/reduce_motion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>

namespace qor::gallery {
namespace {

// A page on the palette's background that reduces motion while it lives.
class StillPage : public QWidget {
 public:
  // The switch is global, not bound to this widget, and is thrown before any content exists.
  // Builders therefore create the page first and their views after it, so that the views are
  // constructed with motion already reduced.
  StillPage() {
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(24, 24, 24, 24);
    layout_->setSpacing(16);
  }
  // This clears the override and does not put back an earlier value. When two such pages overlap,
  // the first one destroyed ends the reduction for the other as well.
  ~StillPage() override { setPlatformReduceMotionForTesting(std::nullopt); }
  QVBoxLayout* column() const { return layout_; }
  // Each call appends a new row to the column, so the result must be kept to put several widgets
  // side by side. addLayout gives the column ownership of the row.
  QHBoxLayout* row() {
    auto* r = new QHBoxLayout;
    r->setSpacing(16);
    layout_->addLayout(r);
    return r;
  }
  QLabel* caption(const QString& text) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    QorType::captionStyle().applyTo(l);
    return l;
  }

 protected:
  // The temporary painter ends with the statement, and the color is asked for at each paint, so
  // nothing has to be updated when the palette changes.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }

 private:
  QVBoxLayout* layout_;
};

QLabel* text(const QString& s) {
  auto* l = new QLabel(s);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  QorType::bodyStyle().applyTo(l);
  return l;
}

// Shows each number view with values that exercise its sign: up and down for the delta and the
// rolling number, and up, down and unchanged for the drawn move.
QWidget* numbers() {
  auto* page = new StillPage;
  QHBoxLayout* row = page->row();
  row->addWidget(new QorCountUp(1280, {.style = QorType::headingStyle()}));
  row->addWidget(new QorDelta(3, {.label = QStringLiteral("Sprint")}));
  row->addWidget(new QorDelta(-12));
  // The same view with the settles option on, placed beside the plain deltas for comparison.
  row->addWidget(new QorDelta(5, {.settles = true}));
  row->addWidget(new QorRollingNumber(42));
  row->addWidget(new QorRollingNumber(-5));
  row->addWidget(new QorDrawnMove(2));
  row->addWidget(new QorDrawnMove(-3));
  row->addWidget(new QorDrawnMove(0));
  row->addStretch(1);
  // The stretch below the row takes the remaining height and keeps the numbers at the top of the
  // page.
  page->column()->addStretch(1);
  return page;
}

QWidget* entrances() {
  auto* page = new StillPage;
  QHBoxLayout* row = page->row();
  row->addWidget(new QorPopIn(0, std::chrono::milliseconds(150), text(QStringLiteral("Pop-in"))));
  row->addWidget(new QorSpringIn(1, text(QStringLiteral("Spring-in"))));
  row->addStretch(1);
  // QorStagger::list hands back the widgets to place, so its results go into the column and not
  // the labels passed in.
  for (QWidget* item :
       QorStagger::list({text(QStringLiteral("Staggered row 1")), text(QStringLiteral("Staggered row 2"))})) {
    page->column()->addWidget(item);
  }
  auto* bar = new QTabBar;
  bar->addTab(QStringLiteral("Roster"));
  bar->addTab(QStringLiteral("Today"));
  page->column()->addWidget(bar);
  // The view is given the bar it belongs to, so the bar is made first. The two pages are listed in
  // the order of the two tabs, Roster and then Today; a new tab needs its page at the same
  // position.
  page->column()->addWidget(
      new QorTabBarView(bar, {text(QStringLiteral("The roster page")), text(QStringLiteral("Today's page"))}));
  page->column()->addStretch(1);
  return page;
}

QWidget* countdown() {
  auto* page = new StillPage;
  // The offset is built from the inside out: 1 * 24 + 2 = 26 hours, 26 * 60 + 3 = 1,563 minutes,
  // 1,563 * 60 + 4 = 93,784 seconds. That is 1 day, 2 hours, 3 minutes and 4 seconds, so each unit
  // shows a different digit and a swapped pair would be noticed. The time comes from clock() and
  // not from the system, so the start follows a clock that has been replaced or stopped.
  const QDateTime start = clock().nowDateTime().addSecs(((1 * 24 + 2) * 60 + 3) * 60 + 4);
  page->column()->addWidget(new QorFlipCountdown(start, 28, true), 0, Qt::AlignLeft);
  page->column()->addWidget(new QorFlipCountdown(start, 24, false), 0, Qt::AlignLeft);
  page->column()->addStretch(1);
  return page;
}

QWidget* backdrop() {
  auto* page = new StillPage;
  // Removes the 24 pixel margins set by StillPage, so that the backdrop reaches the edges; the
  // stretch factor of 1 then lets it take all the height.
  page->column()->setContentsMargins(0, 0, 0, 0);
  page->column()->addWidget(new QorAppBackdrop, 1);
  return page;
}

QWidget* logo() {
  auto* page = new StillPage;
  QHBoxLayout* row = page->row();
  // The same asset at three sizes, so that details lost at the small end can be seen next to the
  // large one.
  for (int size : {48, 64, 96}) {
    row->addWidget(new LogoMotionPlayer(QString::fromLatin1(LogoMotionPlayer::kRouteAsset), size, false));
  }
  row->addStretch(1);
  page->column()->addStretch(1);
  return page;
}

// The welcome after a fresh sign-in with the still logo, landed.
class WelcomePreview : public StillPage {
 public:
  // The base constructor has already reduced motion when this body runs, so the welcome is built
  // under that setting.
  WelcomePreview() {
    column()->setContentsMargins(0, 0, 0, 0);
    WelcomeMomentHooks hooks;
    hooks.signedIn = [] { return true; };
    hooks.logoIntroOn = [] { return true; };
    // The hook holds an address, so the notifier is a member of the page: a local variable would
    // be gone as soon as the constructor returned.
    hooks.signInRevision = &signIn_;
    auto* welcome = new WelcomeMoment(hooks, this);
    welcome->setChild(text(QStringLiteral("The page below")));
    column()->addWidget(welcome, 1);
    // The revision moves from 0 to 1 only after the welcome exists and has its child. Set any
    // earlier, the value would already be 1 when the welcome first sees it, and there would be no
    // change to stand for a fresh sign-in.
    signIn_.setValue(1);
  }

 private:
  ValueNotifier<int> signIn_{0};
};

QWidget* skeletons() {
  auto* page = new StillPage;
  auto* block = new QWidget;
  // The margins are cleared because the page already brings its own; the layout's default ones
  // would indent the block against the list below it.
  auto* blockColumn = new QVBoxLayout(block);
  blockColumn->setContentsMargins(0, 0, 0, 0);
  QorSkeletonBarSpec title;
  title.fontSize = 18.0;
  title.widthFactor = 0.5;
  blockColumn->addWidget(qorSkeletonBar(title));
  blockColumn->addWidget(new QorSkeletonRow(0, 40.0, 3, 48.0));
  // A hand-built block is wrapped in QorSkeleton to get its label, while the ready-made list below
  // is added directly and takes its label as an option.
  page->column()->addWidget(new QorSkeleton(block, QStringLiteral("Loading your week")));
  page->column()->addWidget(qorSkeletonList({.count = 3,
                                             .avatarSize = 32.0,
                                             .lines = 2,
                                             .trailingWidth = std::nullopt,
                                             .gap = 12,
                                             .label = QStringLiteral("Loading standings")}));
  page->column()->addStretch(1);
  return page;
}

QWidget* sections() {
  auto* page = new StillPage;
  QorCollapsibleOptions closed;
  closed.title = QStringLiteral("About");
  // The subtitle and body set here also reach the third section, because plain is copied from
  // closed.
  closed.subtitle = QStringLiteral("Version, licences and the people behind the league");
  closed.leadingIcon = 0xe88e;  // info
  closed.card = true;
  // The body is a function that makes a new label at each call. The options are copied for another
  // section, and a widget can have only one parent, so a shared label would not work.
  closed.body = [] { return text(QStringLiteral("Qorvane Dizuro")); };
  // Copying first and then replacing single fields means that a later addition to closed carries
  // over to the other two, unless they override it.
  QorCollapsibleOptions open = closed;
  open.title = QStringLiteral("Quick calls");
  open.subtitle.clear();
  open.leadingIcon = 0xe0b0;  // call
  open.initiallyOpen = true;
  open.trailing = [] { return new QorDelta(2); };
  open.body = [] { return text(QStringLiteral("Attack on the climb · Bring back the break · Protect the leader")); };
  // Copied from closed and not from open, so it starts collapsed and has no trailing delta. It
  // drops the card and the icon but keeps the subtitle and the body.
  QorCollapsibleOptions plain = closed;
  plain.card = false;
  plain.title = QStringLiteral("Contracts");
  plain.leadingIcon.reset();
  page->column()->addWidget(new QorCollapsibleSection(closed));
  page->column()->addWidget(new QorCollapsibleSection(open));
  page->column()->addWidget(new QorCollapsibleSection(plain));
  page->column()->addStretch(1);
  return page;
}

const GalleryRegistration numberMotion{QStringLiteral("motion-numbers"), numbers, 96};
const GalleryRegistration entranceMotion{QStringLiteral("motion-entrances"), entrances, 240};
const GalleryRegistration flipCountdown{QStringLiteral("motion-flip-countdown"), countdown, 220};
const GalleryRegistration appBackdrop{QStringLiteral("app-backdrop"), backdrop, 480};
const GalleryRegistration logoMotion{QStringLiteral("logo-motion"), logo, 150};
// The page is a class and not a builder function, so a lambda creates it when the gallery asks for
// it.
const GalleryRegistration welcomeMoment{QStringLiteral("welcome-moment"), [] { return new WelcomePreview; }, 600};
const GalleryRegistration skeleton{QStringLiteral("skeletons"), skeletons, 420};
const GalleryRegistration collapsible{QStringLiteral("collapsible-sections"), sections, 360};

}  // namespace
}  // namespace qor::gallery
