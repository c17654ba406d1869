#include "app/core/team_identity/kit/kit_hero.h"

#include "app/core/kit/kit_live.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/kit/not_drawn_badge.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/fade_effect.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace qor {

namespace {

// The box never grows past this height; its width follows from the ratio.
constexpr int kMaxBoxHeight = 400;
// Below this width a figure hero shows the jersey alone.
constexpr int kMinFigureWidth = 160;
constexpr double kFigureRatio = 0.48;
constexpr double kJerseyRatio = 0.8;
// How far back from the release a swipe's speed is measured.
constexpr Micros kSwipeWindow{100'000};

bool figureAt(const KitHero::Options& options, int width) {
  return options.figure && width >= kMinFigureWidth;
}

QSize boxSizeAt(const KitHero::Options& options, int width) {
  const double ratio = figureAt(options, width) ? kFigureRatio : kJerseyRatio;
  const int boxWidth = std::min(int(kMaxBoxHeight * ratio), std::max(1, width));
  return {boxWidth, int(boxWidth / ratio)};
}

// The verified badge before "Matches our Zwift kit": Material's "verified"
// icon in the success colour; without the icon font the space stays empty.
class VerifiedBadge : public QWidget {
 public:
  static constexpr char16_t kVerified = 0xef76;
  static constexpr int kSize = 16;

  explicit VerifiedBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kit-hero-verified"));
    setFixedSize(kSize, kSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), kVerified, kSize, QorColors::success());
  }
};

LiveKitJerseyBuilder& installedBuilder() {
  static LiveKitJerseyBuilder builder;
  return builder;
}

}  // namespace

const LiveKitJerseyBuilder& liveKitJerseyBuilder() {
  return installedBuilder();
}

void setLiveKitJerseyBuilder(LiveKitJerseyBuilder builder) {
  installedBuilder() = std::move(builder);
}

KitLive* KitHero::flatView(KitSide side) const {
  return qobject_cast<KitLive*>(views_[index(side)]);
}

// The row the kit box sits in: as wide as the hero, as high as the box is
// for that width, so the column around it can lay out height for width.
class KitHero::Stage : public QWidget {
 public:
  Stage(KitHero* hero) : QWidget(hero), hero_(hero) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return boxSizeAt(hero_->options_, width).height(); }
  QSize sizeHint() const override {
    const QSize box = boxSizeAt(hero_->options_, kMaxBoxHeight);
    return {box.width(), box.height()};
  }
  QSize minimumSizeHint() const override { return {1, heightForWidth(std::max(1, width()))}; }

 protected:
  void resizeEvent(QResizeEvent*) override { hero_->placeBox(); }

 private:
  KitHero* hero_;
};

KitHero::KitHero(TeamIdentity identity, Options options, QWidget* parent)
    : QWidget(parent),
      identity_(std::move(identity)),
      options_(std::move(options)),
      shown_(options_.side),
      fade_(this, 1.0, [this] { showFade(); }) {
  setObjectName(QStringLiteral("kit-hero"));
  stage_ = new Stage(this);
  box_ = new QWidget(stage_);
  box_->setObjectName(QStringLiteral("kit-hero-box"));
  box_->installEventFilter(this);

  if (options_.turnable) {
    front_ = new QPushButton(QStringLiteral("Front"), this);
    back_ = new QPushButton(QStringLiteral("Back"), this);
    front_->setObjectName(QStringLiteral("kit-hero-front"));
    back_->setObjectName(QStringLiteral("kit-hero-back"));
    for (QPushButton* b : {front_, back_}) {
      b->setCheckable(true);
      b->setMinimumHeight(QorSize::tapTarget);
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      b->setFont(QorType::bodyStyle().font);
    }
    connect(front_, &QPushButton::clicked, this, [this] { showSide(KitSide::front); });
    connect(back_, &QPushButton::clicked, this, [this] { showSide(KitSide::back); });
  }
  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("kit-hero-name"));
  name_->setTextFormat(Qt::PlainText);
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  name_->setAlignment(Qt::AlignCenter);
  QorType::bodyStyle(std::nullopt, 700).applyTo(name_);
  badge_ = new NotDrawnBadge(this);
  confirmed_ = new QLabel(this);
  confirmed_->setObjectName(QStringLiteral("kit-hero-confirmed"));
  confirmed_->setTextFormat(Qt::PlainText);
  confirmed_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  confirmed_->setWordWrap(true);
  // The badge and the text stand together, centred: the text takes its own
  // width and wraps when the hero is narrower.
  confirmed_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  QorType::captionStyle(QorColors::textSecondary()).applyTo(confirmed_);
  confirmedRow_ = ui::Row{ui::Stretch{}, ui::align(new VerifiedBadge(this), Qt::AlignVCenter), ui::Space{QorSpace::s4},
                          confirmed_, ui::Stretch{}}
                      .widget(this);
  confirmedRow_->setObjectName(QStringLiteral("kit-hero-confirmed-row"));

  using namespace ui;
  // The selector is no wider than the widest kit box, centred under it.
  QWidget* selector = nullptr;
  if (options_.turnable) {
    selector = Row{grow(front_), grow(back_)}.widget(this);
    selector->setObjectName(QStringLiteral("kit-hero-selector"));
    selector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selector->setMaximumWidth(int(kMaxBoxHeight * kJerseyRatio));
  }
  // As small as its content: room to spare goes below. The selector sits
  // 8 px below the box: the column's gap and a space of its own.
  Column{gap(QorSpace::s4), stage_, when(options_.turnable, Space{QorSpace::s4}),
         // Nearly all the width goes to the selector up to its widest; the rest centres it.
         when(options_.turnable, Row{Stretch{1}, grow(selector, 1000), Stretch{1}}), name_,
         align(badge_, Qt::AlignHCenter), confirmedRow_, Stretch{}}
      .into(this);

  connect(&ZwiftKitCatalog::instance(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

KitHero::~KitHero() = default;

QString KitHero::kitName() const {
  return fullName_;
}

void KitHero::showSide(KitSide side) {
  if (side == shown_) return;
  shown_ = side;
  if (options_.turnable) {
    // A turn back during a fade starts from what is shown at that moment.
    const double from = fade_.isAnimating() ? 1.0 - fade_.value() : 0.0;
    fade_.jumpTo(from);
    fade_.setTarget(1.0, kTurnDuration, CubicBezier::linear());
  }
  rebuild();
}

void KitHero::placeBox() {
  const int width = stage_->width();
  const QSize box = boxSizeAt(options_, width);
  box_->setGeometry((width - box.width()) / 2, 0, box.width(), box.height());
  for (QWidget* view : views_)
    if (view) view->setGeometry(box_->rect());
  if (figureAt(options_, width) != figureShown_) rebuild();
  name_->setText(name_->fontMetrics().elidedText(fullName_, Qt::ElideRight, std::max(1, this->width())));
}

void KitHero::rebuild() {
  const KitSpec kit = kitSpecOf(identity_);
  KitRendition rendition;
  bool undrawn = false;
  QString name;
  if (options_.preview) {
    undrawn = !options_.preview->rendition;
    rendition = options_.preview->rendition.value_or(undrawnKitForTheme());
    name = options_.preview->name;
  } else {
    const ResolvedKit resolved = resolveKitRendition(identity_);
    rendition = resolved.rendition;
    undrawn = resolved.undrawn;
    if (resolved.zwiftKit)
      name = resolved.zwiftKit->name;
    else if (kit.source == KitSource::zwift)
      name = QStringLiteral("Zwift kit ") + kit.zwiftKitId.value_or(QString());
    else
      name = label(kit.kitTemplate);
  }
  figureShown_ = figureAt(options_, stage_->width());
  const QString team = identity_.name().trimmed().isEmpty() ? QStringLiteral("Team") : identity_.name();
  QString accessible = team + QStringLiteral(" kit");
  if (options_.turnable) accessible += shown_ == KitSide::front ? QStringLiteral(", front") : QStringLiteral(", back");
  box_->setAccessibleName(accessible);

  // A turnable hero keeps a view per side, so a turn fades one over the other.
  for (KitSide side : {KitSide::front, KitSide::back}) {
    if (!options_.turnable && side != shown_) continue;
    QWidget*& view = views_[index(side)];
    const QString key = side == KitSide::front ? QStringLiteral("kit-hero-front-view") : QStringLiteral("kit-hero-back-view");
    // The installed jersey drawing first (a jersey, not the whole figure);
    // made anew only for another kit, so a turn keeps both sides' views.
    if (!figureShown_ && liveKitJerseyBuilder()) {
      const QByteArray wanted = QJsonDocument(identity_.toJson()).toJson(QJsonDocument::Compact) + '|' +
                                QByteArray::number(quint64(qHash(rendition)));
      if (view && !qobject_cast<KitLive*>(view) && builtFor_[index(side)] == wanted) {
        view->setGeometry(box_->rect());
        continue;
      }
      if (QWidget* built = liveKitJerseyBuilder()(identity_, rendition, side, box_)) {
        delete view;
        view = built;
        builtFor_[index(side)] = wanted;
        view->setObjectName(key);
        view->installEventFilter(this);
        view->setGeometry(box_->rect());
        continue;
      }
    }
    builtFor_[index(side)].clear();
    KitLiveSettings settings{rendition,
                             kit.logos,
                             identity_.monogram(),
                             crestIsLogo(identity_) ? identity_.logoUrl() : std::nullopt,
                             kitCrestOf(identity_),
                             side,
                             figureShown_ ? std::optional(resolveKitFigureColors(identity_, rendition)) : std::nullopt,
                             kit.sponsors,
                             kitSponsorPaletteOf(identity_, rendition)};
    auto* flat = qobject_cast<KitLive*>(view);
    if (!flat) {
      delete view;
      flat = new KitLive(std::move(settings), box_);
      view = flat;
      flat->setObjectName(key);
      flat->installEventFilter(this);
    } else {
      flat->setSettings(std::move(settings));
    }
    view->setGeometry(box_->rect());
  }
  // A hero that does not turn shows one side only: the view of another side goes.
  if (!options_.turnable) {
    const KitSide hidden = shown_ == KitSide::front ? KitSide::back : KitSide::front;
    QWidget*& other = views_[index(hidden)];
    delete other;
    other = nullptr;
    builtFor_[index(hidden)].clear();
  }
  showFade();

  if (front_) {
    front_->setChecked(shown_ == KitSide::front);
    back_->setChecked(shown_ == KitSide::back);
    qorSetButtonKind(front_, shown_ == KitSide::front ? QorButtonKind::filled : QorButtonKind::outlined);
    qorSetButtonKind(back_, shown_ == KitSide::back ? QorButtonKind::filled : QorButtonKind::outlined);
  }
  name_->setVisible(options_.showName);
  fullName_ = name;
  name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, std::max(1, width())));
  badge_->setVisible(undrawn);
  const bool confirmed = !options_.preview && kit.source == KitSource::zwift && kit.confirmedInGame;
  confirmedRow_->setVisible(confirmed);
  confirmed_->setVisible(confirmed);
  confirmed_->setText(QStringLiteral("Matches our Zwift kit \u00b7 ") + name);
}

void KitHero::showFade() {
  QWidget* incoming = views_[index(shown_)];
  QWidget* outgoing = views_[index(shown_ == KitSide::front ? KitSide::back : KitSide::front)];
  if (!incoming) return;
  if (fade_.isAnimating() && outgoing) {
    // The outgoing side stays whole below; the incoming one fades in over it.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(incoming->graphicsEffect());
    if (!effect) {
      effect = new FadeEffect(incoming);
      incoming->setGraphicsEffect(effect);
    }
    if (outgoing->graphicsEffect()) outgoing->setGraphicsEffect(nullptr);
    effect->setOpacity(std::clamp(fade_.value(), 0.0, 1.0));
    outgoing->show();
    incoming->show();
    incoming->raise();
    return;
  }
  if (incoming->graphicsEffect()) incoming->setGraphicsEffect(nullptr);
  incoming->show();
  if (outgoing) outgoing->hide();
}

bool KitHero::eventFilter(QObject* watched, QEvent* event) {
  if (!options_.turnable) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) break;
      swipeStart_ = e->globalPosition();
      swiping_ = false;
      swipeSamples_.clear();
      swipeSamples_.push_back({clock().monotonic(), e->globalPosition().x()});
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!swipeStart_ || !(e->buttons() & Qt::LeftButton)) break;
      swipeMoved(e->globalPosition().x(), e->globalPosition().y());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!swipeStart_ || e->button() != Qt::LeftButton) break;
      if (swipeEnded(e->globalPosition().x(), e->globalPosition().y())) turn();
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void KitHero::swipeMoved(double x, double y) {
  const Micros now = clock().monotonic();
  // A swipe is a horizontal drag past the platform's drag distance.
  if (!swiping_) {
    const double dx = std::abs(x - swipeStart_->x());
    const double dy = std::abs(y - swipeStart_->y());
    swiping_ = dx >= QApplication::startDragDistance() && dx > dy;
  }
  swipeSamples_.push_back({now, x});
  while (swipeSamples_.size() > 2 && now - swipeSamples_[1].at > kSwipeWindow) swipeSamples_.pop_front();
}

bool KitHero::swipeEnded(double x, double y) {
  swipeMoved(x, y);
  const bool swiped = swiping_;
  swipeStart_.reset();
  swiping_ = false;
  const Micros now = clock().monotonic();
  std::deque<SwipeSample> samples = std::move(swipeSamples_);
  swipeSamples_.clear();
  if (!swiped) return false;
  // The speed over the last moments of the drag: a drag that came to rest
  // before the release is no swipe.
  while (samples.size() > 1 && now - samples.front().at > kSwipeWindow) samples.pop_front();
  if (samples.size() < 2) return false;
  const double seconds = double((samples.back().at - samples.front().at).count()) / 1e6;
  if (seconds <= 0) return false;
  const double speed = std::abs(samples.back().x - samples.front().x) / seconds;
  return speed > kSwipeSpeed;
}

}  // namespace qor
