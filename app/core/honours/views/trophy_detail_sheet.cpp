/*
 * Builds the detail view of one trophy and keeps its list of riders up to date. The constructor
 * lays out everything known from the Trophy itself and, for an award, adds an empty slot and
 * starts a read. That slot then holds one block at a time: a spinner, an error with a retry
 * button, or the riders. The widget owns the shine its art draws and the animation that moves it,
 * which starts on the first show event. Reads are numbered, so an answer that comes after a newer
 * request or after the sheet is gone changes nothing.
 */
#include "app/core/honours/views/trophy_detail_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/honours/trophy_engraving.h"
#include "app/core/honours/views/trophy_art_view.h"
#include "app/core/honours/views/trophy_sheet_scroll.h"
#include "app/core/honours/views/trophy_engraving_plate.h"
#include "app/core/honours/views/trophy_pill.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCupIcon = 0xea23;     // emoji_events
constexpr char16_t kPersonIcon = 0xe7fd;  // person
constexpr char16_t kLeaderboard = 0xf20c;  // leaderboard
constexpr char16_t kGroup = 0xe7ef;        // group

QColor blend(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The art block: the trophy over a glow of its metal.
class ArtBlock : public QWidget {
 public:
  // The block paints only the background; the trophy is a child widget on top of it. Without a
  // plinth colour the accent is used.
  ArtBlock(const Trophy& trophy, TrophyShine* shine, const std::optional<QColor>& plinth) : metal_(trophy.metal()) {
    setObjectName(QStringLiteral("trophy-detail-art"));
    setFixedHeight(232);
    auto* art = new TrophyArt(TrophyArtSpec{.trophy = trophy,
                                            .color = plinth.value_or(QorColors::accent()),
                                            .shine = shine,
                                            .onPlinth = true,
                                            .size = QSize(176, 196)},
                              this);
    art_ = art;
  }

 protected:
  // The art has a fixed size and sits in no layout, so it is centred by hand on each resize: in a
  // block 488 px wide and 232 px high it lands at (156, 18).
  void resizeEvent(QResizeEvent*) override { art_->move((width() - art_->width()) / 2, (height() - art_->height()) / 2); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = QorColors::isDark();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor inner = blend(QorColors::surfaceLight(), MetalTones::of(metal_).light, dark ? 0.14 : 0.30);
    const QColor outer = blend(QorColors::background(), Qt::black, dark ? 0.30 : 0.04);
    // The glow starts above the middle, by 0.6 of half the height: at 232 px the box is 231 px
    // high with its middle at 116, so the centre is at about 46.7. The radius comes to 1.1 times
    // the shorter side.
    const QPointF centre(box.center().x(), box.center().y() - 0.6 * box.height() / 2);
    QRadialGradient glow(centre, 1.1 * std::min(box.width(), box.height()) / 2 * 2);
    glow.setColorAt(0, inner);
    glow.setColorAt(1, outer);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(glow);
    p.drawRoundedRect(box, 12, 12);
  }

 private:
  TrophyMetal metal_;
  QWidget* art_;
};

// One fact: the label in a 72 px column, the value in the rest.
QWidget* fact(const QString& label, const QString& value, const QString& key) {
  auto* l = qorPlainLabel(label, QorType::bodyStyle(QorColors::textMuted()));
  l->setFixedWidth(72);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* v = qorFlowLabel(value, QorType::bodyStyle(QorColors::textPrimary()), key);
  v->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* row = ui::Row{ui::gap(0), l, ui::grow(v, 1)}.widget();
  row->setObjectName(key + QStringLiteral("-row"));
  return row;
}

QWidget* group(const QString& caption, char16_t icon, const QList<TrophyRider>& riders, const QString& key) {
  QLabel* title = qorPlainLabel(caption, QorType::captionStyle(QorColors::textMuted(), 800));
  QFont f = title->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  title->setFont(f);
  std::vector<ui::Item> pills;
  for (const TrophyRider& r : riders)
    pills.push_back(ui::Item(new TrophyPill(TrophyPill::icon(icon), r.name, QStringLiteral("trophy-rider-") + r.riderId)));
  QWidget* w = ui::Column{ui::gap(8), title, ui::Wrap{ui::gap(8, 8), std::move(pills)}}.widget();
  w->setObjectName(key);
  return w;
}

}  // namespace

// The award key alone decides the wording. With a key, a ZRL trophy reads "Awarded automatically
// by the league from the team's ZRL result."
QString TrophyDetailSheet::provenance(const Trophy& trophy) {
  if (!trophy.awardKey)
    return QStringLiteral("The team's own item, added by the team (not a league or ZRL award). The owner keeps these in My "
                          "Team \u2192 Edit.");
  QString line = QStringLiteral("Awarded automatically by the league");
  if (trophy.trophyCategory() == TrophyCategory::zrl) line += QStringLiteral(" from the team's ZRL result");
  return line + u'.';
}

// The shine is a child of this widget and exists before the art block, which receives the pointer.
// The API is kept by address, so it must outlive the sheet and its reads.
TrophyDetailSheet::TrophyDetailSheet(Trophy trophy, std::optional<QColor> plinthColor, TrophyApi& api, bool showArt,
                                     QWidget* parent)
    : QWidget(parent), trophy_(std::move(trophy)), plinth_(plinthColor), api_(&api), shine_(new TrophyShine({}, this)) {
  setObjectName(QStringLiteral("trophy-detail"));
  // The sweep's value is the shine while it runs, none once it stopped.
  sweep_ = std::make_unique<Animation>(this, [this] {
    shine_->setValue(sweep_->isRunning() ? std::optional<double>(sweep_->linearProgress()) : std::nullopt);
  });

  using namespace ui;
  std::vector<Item> items;
  if (showArt) {
    items.push_back(Item(new ArtBlock(trophy_, shine_, plinth_)));
    items.push_back(Item(Space{16}));
  }
  QLabel* title = qorFlowLabel(trophy_.title, QorType::bodyStyle(QorColors::textPrimary(), 800), QStringLiteral("trophy-detail-title"));
  QFont tf = title->font();
  tf.setPixelSize(18);
  title->setFont(tf);
  items.push_back(Item(title));
  items.push_back(Item(Space{8}));

  const bool custom = trophy_.trophyCategory() == TrophyCategory::custom;
  std::vector<Item> pills;
  if (custom) pills.push_back(Item(new TrophyOwnTag));
  // A custom item shows its metal and placement only when a placement was set; other trophies show
  // that pill regardless.
  if (!custom || trophy_.placement)
    pills.push_back(Item(new TrophyPill(TrophyPill::metalDisc(trophy_.metal()), trophy_.placementLabel(),
                                        QStringLiteral("trophy-detail-placement"))));
  if (!custom) {
    const bool zrl = trophy_.trophyCategory() == TrophyCategory::zrl;
    pills.push_back(Item(new TrophyPill(TrophyPill::icon(zrl ? kGroup : kLeaderboard), zrl ? QStringLiteral("ZRL") : QStringLiteral("League"),
                                        QStringLiteral("trophy-detail-category"))));
  }
  items.push_back(Item(Wrap{gap(8, 8), std::move(pills)}));
  items.push_back(Item(Space{16}));
  items.push_back(Item(new TrophyEngravingPlate(TrophyEngraving::of(trophy_), trophy_.metal())));
  items.push_back(Item(Space{16}));

  // Each fact brings its own 8 px gap, so a missing one leaves no hole in the column.
  auto addFact = [&items](QWidget* row) {
    items.push_back(Item(row));
    items.push_back(Item(Space{8}));
  };
  if (trophy_.teamName) addFact((fact(QStringLiteral("Team"), *trophy_.teamName, QStringLiteral("trophy-fact-team"))));
  if (trophy_.season) addFact((fact(QStringLiteral("Season"), *trophy_.season, QStringLiteral("trophy-fact-season"))));
  if (trophy_.achievedAt)
    addFact((fact(QStringLiteral("Date"), trophyDate(*trophy_.achievedAt), QStringLiteral("trophy-fact-date"))));
  if (trophy_.note) addFact((fact(QStringLiteral("Note"), *trophy_.note, QStringLiteral("trophy-fact-note"))));

  // ridersSlot_ stays null without an award key, so code that fills the slot must check the key
  // first, as the end of this constructor and reloadRiders() do.
  if (trophy_.awardKey) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("trophy-riders"));
    ridersSlot_ = new QVBoxLayout(block);
    ridersSlot_->setContentsMargins(0, 0, 0, 0);
    items.push_back(Item(Space{8}));
    items.push_back(Item(block));
  }
  items.push_back(Item(Space{16}));
  items.push_back(Item(qorFlowLabel(provenance(trophy_), QorType::captionStyle(QorColors::textMuted()),
                                    QStringLiteral("trophy-detail-provenance"))));
  Column{padding(16, 16, 16, 0), std::move(items)}.into(this);
  // Comes last because loadRiders() puts the spinner into the slot before it first waits, so the
  // slot must already exist.
  if (trophy_.awardKey) loadRiders();
}

// Defined here because destroying the unique_ptr needs the full Animation type, which the header
// only declares.
TrophyDetailSheet::~TrophyDetailSheet() = default;

// The builder captures the API's address and copies of the colour and trophy, so the caller's own
// values may go away after the call. The adaptive sheet's scrolling is off because
// TrophySheetScroll wraps the content instead. The result passed on closing is ignored, and an
// empty callback is skipped.
AdaptiveSheet* TrophyDetailSheet::show(QWidget* context, TrophyApi& api, QColor plinthColor, Trophy trophy,
                                       std::function<void()> closed) {
  TrophyApi* service = &api;
  return AdaptiveSheet::show(
      context,
      [service, plinthColor, trophy](AdaptiveSheet*) -> QWidget* {
        return new TrophySheetScroll(new TrophyDetailSheet(trophy, plinthColor, *service, true));
      },
      AdaptiveSheetOptions{.maxWidth = 520, .scrollable = false},
      [closed](std::optional<QVariant>) {
        if (closed) closed();
      });
}

void TrophyDetailSheet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // One shine as the sheet opens; never again for this sheet.
  if (swept_) return;
  // Set before the motion check, so a first show with reduced motion also uses up the one sweep,
  // and hiding and showing again does not replay it.
  swept_ = true;
  if (!qorReduceMotion(this)) sweep_->start(std::chrono::milliseconds(1600), CubicBezier::linear());
}

void TrophyDetailSheet::reloadRiders() {
  if (trophy_.awardKey) loadRiders();
}

// Swaps the slot's content for one new widget. takeAt() hands over the layout item but not its
// widget, so the two are disposed of separately. The widget goes through deleteLater() because it
// may hold the Retry button whose click led here, and it is hidden first so it does not linger on
// screen until then.
void TrophyDetailSheet::setRidersBlock(QWidget* content) {
  while (QLayoutItem* old = ridersSlot_->takeAt(0)) {
    if (QWidget* w = old->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete old;
  }
  ridersSlot_->addWidget(content);
  content->show();
}

// Splits the riders by role and keeps their order within each group. Winner A with B and C in
// other roles gives A under "WON BY", a 16 px gap, then B and C under "WON WITH"; with one group
// empty, both its caption and the gap are left out.
QWidget* TrophyDetailSheet::ridersBlock(const QList<TrophyRider>& riders) {
  if (riders.isEmpty())
    return qorFlowLabel(QStringLiteral("The riders were not recorded."), QorType::bodyStyle(QorColors::textMuted()),
                        QStringLiteral("trophy-riders-none"));
  QList<TrophyRider> winners;
  QList<TrophyRider> others;
  for (const TrophyRider& r : riders) (r.role == TrophyRole::winner ? winners : others).append(r);
  std::vector<ui::Item> items;
  if (!winners.isEmpty()) items.push_back(ui::Item(group(QStringLiteral("WON BY"), kCupIcon, winners, QStringLiteral("trophy-won-by"))));
  if (!winners.isEmpty() && !others.isEmpty()) items.push_back(ui::Item(ui::Space{16}));
  if (!others.isEmpty()) items.push_back(ui::Item(group(QStringLiteral("WON WITH"), kPersonIcon, others, QStringLiteral("trophy-won-with"))));
  return ui::Column{std::move(items)}.widget();
}

QWidget* TrophyDetailSheet::ridersError(const std::exception_ptr& error) {
  QLabel* text = qorFlowLabel(loadErrorText(error, QStringLiteral("Could not load the riders.")),
                              QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("trophy-riders-error"));
  QPushButton* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("trophy-riders-retry"), QorButtonKind::outlined);
  retry->setMinimumSize(44, 44);
  // The click ends up replacing the block that holds this button, which is why setRidersBlock()
  // defers the deletion.
  connect(retry, &QPushButton::clicked, this, &TrophyDetailSheet::reloadRiders);
  return ui::Row{ui::gap(8), ui::grow(text, 1), ui::align(retry, Qt::AlignVCenter)}.widget();
}

// Shows the spinner at once, waits for the answer, then fills the slot with riders or an error.
// While a read is pending, riders_ still holds the last settled result.
QCoro::Task<> TrophyDetailSheet::loadRiders() {
  // Only the newest read lands: a Retry replaces the one before it.
  const int generation = ++generation_;
  QPointer<TrophyDetailSheet> self(this);
  ridersState_ = RidersState::pending;
  auto* pending = new QWidget;
  pending->setObjectName(QStringLiteral("trophy-riders-pending"));
  pending->setFixedHeight(32);
  ui::Column{ui::align(new QorSpinner(16), Qt::AlignCenter)}.into(pending);
  setRidersBlock(pending);
  // Copied to locals so that the request does not depend on this widget's members, which may be
  // destroyed during the wait.
  const QString id = trophy_.id;
  TrophyApi* api = api_;
  QList<TrophyRider> riders;
  std::exception_ptr error;
  try {
    riders = co_await api->riders(id);
  } catch (...) {
    // The error is stored and handled after the block, so success and failure both pass the same
    // check for a stale read.
    error = std::current_exception();
  }
  // self is tested first because generation_ belongs to the widget and cannot be read once it is
  // gone. If read 1 is still out when Retry starts read 2, read 1 finds 1 against 2 and stops
  // without touching the state or sending the signal.
  if (!self || generation != generation_) co_return;
  if (error) {
    ridersState_ = RidersState::failed;
    riders_.clear();
    setRidersBlock(ridersError(error));
  } else {
    ridersState_ = RidersState::loaded;
    riders_ = riders;
    setRidersBlock(ridersBlock(riders));
  }
  // Sent last, after success and failure alike, so listeners see the final state, riders and
  // block.
  Q_EMIT ridersSettled();
}

}  // namespace qor
