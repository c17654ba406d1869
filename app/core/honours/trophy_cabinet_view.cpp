/*
 * Offers the same trophies in two forms, a drawn cabinet scene and the flat shelves, and decides
 * which one is visible. The decision rests on a few flags: whether there are stacks and loaded
 * plates, whether the user chose the simple view, and whether drawing proved slow. Code that
 * changes a flag then calls apply(), which builds the scene when first needed, moves the switch
 * button and shows one form. The plates are requested when the view is first shown, so the flat
 * shelves stand until they arrive. While the scene is visible its frame times are sampled, and
 * slow ones bring the flat shelves back.
 */
#include "app/core/honours/trophy_cabinet_view.h"

#include "app/core/honours/cabinet/views/cabinet_detail.h"
#include "app/core/honours/cabinet/views/cabinet_plates.h"
#include "app/core/honours/cabinet/views/cabinet_scene.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

const QString kSimplePref = QStringLiteral("trophy_cabinet_simple");
constexpr char16_t kCabinetIcon = 0xe84d;  // 3d_rotation
constexpr char16_t kListIcon = 0xe8ef;     // view_list

QList<TrophyStack> stacksOf(const QList<Trophy>& trophies, const QHash<QString, QStringList>& winners,
                            const std::optional<QString>& teamName) {
  QList<Trophy> named;
  named.reserve(trophies.size());
  for (const Trophy& t : trophies) {
    // A trophy without an entry gets nullopt, which keeps "no names known" apart from an empty
    // list.
    const auto it = winners.constFind(t.id);
    named.append(t.withNames(it == winners.cend() ? std::nullopt : std::optional<QStringList>(*it), teamName));
  }
  return cabinetStacks(named);
}

}  // namespace

TrophyCabinetView::TrophyCabinetView(TrophyCabinetInputs inputs, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("trophy-cabinet-view"));
  // These copies must be taken before the inputs are moved into the flat cabinet further down.
  trophies_ = inputs.trophies;
  plinth_ = inputs.plinth;
  plinthFor_ = inputs.plinthFor;
  winners_ = inputs.winners;
  stacks_ = stacksOf(trophies_, winners_, inputs.teamName);

  // The remembered choice; a store that cannot be read leaves the cabinet.
  try {
    if (const std::optional<bool> stored = prefs().getBool(kSimplePref)) simple_ = *stored;
  } catch (const std::exception& e) {
    log("TrophyCabinet", QStringLiteral("could not read the view preference: ") + QString::fromUtf8(e.what()));
  }

  // Two buttons, one shown: each keeps its own icon across palette changes.
  const auto makeToggle = [this](const QString& label, char16_t icon) {
    QPushButton* b = qorButton(label, QStringLiteral("cabinet-view-toggle"), QorButtonKind::text, QorButtonTone::accent,
                               icon);
    b->setMinimumSize(44, 44);
    // Flips what is on screen, not just simple_. When the probe has brought up the flat shelves,
    // simple_ is false and slow_ true, so a click calls setSimple(false), which clears slow_ and
    // brings the scene back.
    connect(b, &QPushButton::clicked, this, [this] { setSimple(!(simple_ || slow_)); });
    return b;
  };
  toSimple_ = makeToggle(QStringLiteral("Simple view"), kListIcon);
  toCabinet_ = makeToggle(QStringLiteral("Cabinet view"), kCabinetIcon);

  switchRow_ = new QWidget;
  auto* switchLayout = new QHBoxLayout(switchRow_);
  switchLayout->setContentsMargins(0, 0, 0, 8);
  slowNote_ = qorFlowLabel(QStringLiteral("Simple view — this device draws the cabinet slowly."),
                           QorType::captionStyle(QorColors::textMuted()), QStringLiteral("cabinet-slow-note"));
  switchLayout->addWidget(slowNote_, 1);
  switchLayout->addStretch(0);

  sceneBox_ = new QWidget;
  auto* sceneColumn = new QVBoxLayout(sceneBox_);
  sceneColumn->setContentsMargins(0, 0, 0, 0);
  sceneColumn->setSpacing(0);
  auto* tallyRow = new QHBoxLayout;
  tallyRow->setContentsMargins(0, 0, 0, 0);
  tally_ = qorFlowLabel(tallyLine(TrophyTally::of(trophies_)), QorType::bodyStyle(QorColors::textSecondary(), 600),
                        QStringLiteral("cabinet-tally"));
  tallyRow->addWidget(tally_, 1);
  // Must stay the first item of this column: apply() finds the row again with itemAt(0) to put the
  // button in it.
  sceneColumn->addLayout(tallyRow);
  hint_ = qorFlowLabel(QString(), QorType::captionStyle(QorColors::textMuted()), QStringLiteral("cabinet-hint"));
  sceneColumn->addWidget(hint_);
  sceneColumn->addSpacing(8);

  flat_ = new TrophyCabinet(std::move(inputs));

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(switchRow_);
  root->addWidget(sceneBox_);
  root->addWidget(flat_);
  // No plates are loaded yet, so this first call shows the flat cabinet and hides both buttons.
  apply();
}

// The scene is a child widget and is destroyed after this class's own members, so the connection
// that writes to samples_ is cut first.
TrophyCabinetView::~TrophyCabinetView() { stopTiming(); }

QString TrophyCabinetView::tallyLine(const TrophyTally& t) {
  return QStringLiteral("%1 gold · %2 silver · %3 bronze · ").arg(t.gold).arg(t.silver).arg(t.bronze) +
         (t.total == 1 ? QStringLiteral("1 trophy") : QStringLiteral("%1 trophies").arg(t.total));
}

// Starts from a base height h0 and grows it only if the shelves, fitted to the width, need more.
// At width 400 with one bay and heightM 2 the fit is 400 * 2 * 1.02 / 1.3, about 628, which lies
// between 520 and 720 and is used. At width 1000 with three bays it is about 618, above the base
// of 500.
int TrophyCabinetView::sceneHeightFor(int width, int bays, double heightM) {
  const bool wide = width > 600;
  const double h0 = wide ? std::clamp(0.5 * width, 440.0, 600.0) : 520.0;
  const double fit = width * heightM * 1.02 / (bays + 0.3);
  const double h = fit > h0 ? std::clamp(fit, h0, wide ? 900.0 : 720.0) : h0;
  return int(std::lround(h));
}

CabinetScene* TrophyCabinetView::scene() const { return scene_.data(); }

bool TrophyCabinetView::cabinetPossible() const { return !stacks_.isEmpty() && plates_ && !failed_; }

bool TrophyCabinetView::showsScene() const { return cabinetPossible() && !simple_ && !slow_; }

QColor TrophyCabinetView::plinthOf(const Trophy& trophy) const {
  if (plinthFor_) {
    const QColor c = plinthFor_(trophy);
    if (c.isValid()) return c;
  }
  return plinth_;
}

void TrophyCabinetView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (requested_) return;
  // Set before the load starts, so hiding and showing the view does not ask for the plates again,
  // even after a failure.
  requested_ = true;
  // The plates follow the window's width when the view first shows; a
  // window widened later keeps the scale it asked with.
  const int w = window() && window()->width() > 0 ? window()->width() : 1000;
  scale_ = w >= 600 ? 0.75 : 0.5;
  startDetached(loadPlates(scale_));
}

QCoro::Task<> TrophyCabinetView::loadPlates(double scale) {
  QPointer<TrophyCabinetView> self(this);
  Settled<std::shared_ptr<const CabinetPlates>> got = co_await settle(CabinetPlates::fromAssets(scale));
  // The view may have been deleted while the plates were loading; no member may be touched before
  // this test.
  if (!self) co_return;
  if (got.failure) {
    try {
      std::rethrow_exception(got.failure);
    } catch (const std::exception& e) {
      log("TrophyCabinet", QStringLiteral("cabinet plates failed, showing the flat cabinet: ") +
                               QString::fromUtf8(e.what()));
    } catch (...) {
      log("TrophyCabinet", QStringLiteral("cabinet plates failed, showing the flat cabinet"));
    }
    // Stays set for the life of the view, which keeps the flat shelves and offers no switch.
    failed_ = true;
  } else {
    plates_ = *got.value;
  }
  apply();
}

// Called from apply() only while there is no scene. The callbacks may capture this because the
// scene sits in sceneBox_, inside the view.
void TrophyCabinetView::buildScene() {
  CabinetSceneInputs in;
  in.plates = plates_;
  in.stacks = stacks_;
  in.plinthOf = [this](const Trophy& t) { return plinthOf(t); };
  in.detailOf = [this](const TrophyStack& s) {
    return cabinetDetailContent(s, [this](const Trophy& t) { return plinthOf(t); }, winners_);
  };
  in.minZoom = width() > 600 ? 1.1 : 1.0;
  scene_ = new CabinetScene(std::move(in));
  scene_->setClipRadius(16);
  static_cast<QVBoxLayout*>(sceneBox_->layout())->addWidget(scene_);
  sizeScene();
}

void TrophyCabinetView::sizeScene() {
  const int w = width();
  const bool wide = w > 600;
  hint_->setText(wide ? QStringLiteral("Drag or scroll along the shelves · click a trophy")
                      : QStringLiteral("Swipe along the shelves · tap a trophy"));
  // The hint above is set even without a scene, so its wording already suits the width when one is
  // built.
  if (!scene_ || !plates_) return;
  scene_->setMinZoom(wide ? 1.1 : 1.0);
  const int h = sceneHeightFor(std::max(w, 1), cabinetBays(stacks_.size(), plates_->meta), plates_->meta.heightM());
  // Only a changed height is set, because a new one makes the layout run again and can lead back
  // here through resizeEvent().
  if (scene_->minimumHeight() != h || scene_->maximumHeight() != h) scene_->setFixedHeight(h);
}

void TrophyCabinetView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  sizeScene();
}

// Can be called at any time and as often as needed: it derives everything from the flags, and the
// scene, once built, is kept and only hidden.
void TrophyCabinetView::apply() {
  const bool possible = cabinetPossible();
  const bool sceneMode = showsScene();
  if (sceneMode && !scene_) buildScene();

  const bool offerCabinet = simple_ || slow_;
  toSimple_->setVisible(possible && !offerCabinet);
  toCabinet_->setVisible(possible && offerCabinet);

  auto* switchLayout = static_cast<QHBoxLayout*>(switchRow_->layout());
  auto* tallyRow = static_cast<QHBoxLayout*>(sceneBox_->layout()->itemAt(0)->layout());
  QWidget* const home = sceneMode ? sceneBox_ : switchRow_;
  for (QPushButton* b : {toSimple_, toCabinet_}) {
    // A button already in the right row is left alone, so repeated calls do not add it to the
    // layout again.
    if (b->parentWidget() == home) continue;
    if (sceneMode) tallyRow->addWidget(b, 0, Qt::AlignRight | Qt::AlignVCenter);
    else switchLayout->addWidget(b, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
  if (sceneMode) {
    switchRow_->hide();
    flat_->hide();
    sceneBox_->show();
    sizeScene();
    startTiming();
  } else {
    // Pauses the probe but keeps its samples, so it goes on counting when the scene returns.
    stopTiming();
    slowNote_->setVisible(slow_);
    switchRow_->setVisible(possible);
    sceneBox_->hide();
    flat_->show();
  }
}

void TrophyCabinetView::setSimple(bool simple) {
  simple_ = simple;
  chosen_ = true;  // the probe never starts again in this view
  // The user's choice overrides the probe's verdict; left set, slow_ would keep the scene from
  // showing.
  slow_ = false;
  stopTiming();
  apply();
  // Stored last, so a failing store costs only the memory of the choice, not the switch itself.
  try {
    prefs().setBool(kSimplePref, simple);
  } catch (const std::exception& e) {
    log("TrophyCabinet", QStringLiteral("could not store the view preference: ") + QString::fromUtf8(e.what()));
  }
}

void TrophyCabinetView::startTiming() {
  // A probe that has collected all its frames does not run again, since samples_ is never emptied
  // here.
  if (timing_ || slow_ || chosen_ || samples_.size() >= kProbeFrames || !scene_) return;
  timing_ = true;
  timingConnection_ = connect(scene_, &CabinetScene::framePainted, this, [this](double ms) { onTimings({ms}); });
}

void TrophyCabinetView::stopTiming() {
  if (!timing_) return;
  disconnect(timingConnection_);
  timing_ = false;
}

// Collects frame times until there are kProbeFrames, then judges them once. Values that are not
// finite are left out, as a NaN would break the ordering that std::sort relies on.
void TrophyCabinetView::onTimings(const QList<double>& frameMs) {
  if (!timing_) return;  // the probe pauses while the flat cabinet shows
  for (double ms : frameMs)
    if (std::isfinite(ms)) samples_.append(ms);
  if (samples_.size() < kProbeFrames) return;
  stopTiming();
  QList<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  // Takes the value below which nine tenths of the frames lie, so a few slow frames do not decide.
  // With 60 samples the index is 54, the 55th smallest.
  const double p90 = sorted.at(qsizetype(std::floor(sorted.size() * 0.9)));
  if (p90 > kSlowFrameMs) {
    log("TrophyCabinet", QStringLiteral("the cabinet draws slowly (90th percentile %1 ms): flat shelves").arg(p90));
    // Unlike the user's choice this is not written to the preferences, so it holds for this view
    // only.
    slow_ = true;
    apply();
  }
}

}  // namespace qor
