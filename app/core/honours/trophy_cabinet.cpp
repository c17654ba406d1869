#include "app/core/honours/trophy_cabinet.h"

#include "app/core/honours/trophy_art.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr int kPlank = 12;  // the plank under each row of slots

QLabel* plainLine(const QString& text, const QorTextStyle& style, const char* key) {
  return qorFlowLabel(text, style, QString::fromLatin1(key));
}

bool passes(TrophyFilter filter, const Trophy& t) {
  switch (filter) {
    case TrophyFilter::all:
      return true;
    case TrophyFilter::league:
      return t.trophyCategory() == TrophyCategory::league;
    case TrophyFilter::zrl:
      return t.trophyCategory() == TrophyCategory::zrl;
    case TrophyFilter::custom:
      return t.trophyCategory() == TrophyCategory::custom;
  }
  return true;
}

QString filterName(TrophyFilter filter) {
  switch (filter) {
    case TrophyFilter::all:
      return QStringLiteral("all");
    case TrophyFilter::league:
      return QStringLiteral("league");
    case TrophyFilter::zrl:
      return QStringLiteral("zrl");
    case TrophyFilter::custom:
      return QStringLiteral("custom");
  }
  return {};
}

// The tally: a metal dot before each count above zero, then the total.
class TallyLine : public QWidget {
 public:
  explicit TallyLine(TrophyTally tally) : tally_(tally) {
    setObjectName(QStringLiteral("trophy-tally"));
    setAccessibleName(TrophyCabinet::tallyText(tally));
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = QorType::font(13, 600);
    const QFontMetrics fm(font);
    p.setFont(font);
    qreal x = 0;
    auto part = [&](std::optional<TrophyMetal> metal, const QString& text) {
      if (metal) {
        p.setPen(Qt::NoPen);
        p.setBrush(trophyMetalColor(*metal, QorColors::accent()));
        p.drawEllipse(QRectF(x, (height() - 12) / 2.0, 12, 12));
        x += 16;
      }
      p.setPen(QorColors::textSecondary());
      p.drawText(QRectF(x, 0, fm.horizontalAdvance(text) + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
      x += fm.horizontalAdvance(text) + 12;
    };
    if (tally_.gold > 0) part(TrophyMetal::gold, QStringLiteral("%1 gold").arg(tally_.gold));
    if (tally_.silver > 0) part(TrophyMetal::silver, QStringLiteral("%1 silver").arg(tally_.silver));
    if (tally_.bronze > 0) part(TrophyMetal::bronze, QStringLiteral("%1 bronze").arg(tally_.bronze));
    part(std::nullopt, QStringLiteral("%1 %2").arg(tally_.total).arg(tally_.total == 1 ? "trophy" : "trophies"));
  }

 private:
  TrophyTally tally_;
};

}  // namespace

QString TrophyCabinet::tallyText(const TrophyTally& tally) {
  QStringList parts;
  if (tally.gold > 0) parts << QStringLiteral("%1 gold").arg(tally.gold);
  if (tally.silver > 0) parts << QStringLiteral("%1 silver").arg(tally.silver);
  if (tally.bronze > 0) parts << QStringLiteral("%1 bronze").arg(tally.bronze);
  parts << QStringLiteral("%1 %2").arg(tally.total).arg(tally.total == 1 ? "trophy" : "trophies");
  return parts.join(QStringLiteral(" · "));
}

QString TrophyCabinet::filterLabel(TrophyFilter filter, const QList<Trophy>& ordered) {
  const auto count = std::count_if(ordered.begin(), ordered.end(), [filter](const Trophy& t) { return passes(filter, t); });
  switch (filter) {
    case TrophyFilter::all:
      return QStringLiteral("All %1").arg(count);
    case TrophyFilter::league:
      return QStringLiteral("League %1").arg(count);
    case TrophyFilter::zrl:
      return QStringLiteral("ZRL %1").arg(count);
    case TrophyFilter::custom:
      return QStringLiteral("Team's own %1").arg(count);
  }
  return {};
}

TrophyCabinet::TrophyCabinet(TrophyCabinetInputs in, QWidget* parent) : QWidget(parent), in_(std::move(in)) {
  using namespace ui;
  setObjectName(QStringLiteral("trophy-cabinet"));
  shown_ = cabinetOrder(withTrophyNames(in_.trophies, in_.teamName, in_.winners));
  if (shown_.isEmpty()) {
    std::vector<Item> items;
    items.push_back(Item(plainLine(in_.emptyText, QorType::bodyStyle(QorColors::textMuted()), "trophy-cabinet-empty")));
    items.push_back(Item(plainLine(in_.autoLine.value_or(trophyAutoLine(std::nullopt)),
                                   QorType::captionStyle(QorColors::textMuted()), "trophy-cabinet-auto-line")));
    if (in_.emptyAction) items.push_back(Item(align(in_.emptyAction, Qt::AlignLeft)));
    Column{gap(QorSpace::s8), std::move(items)}.into(this);
    return;
  }
  if (in_.emptyAction) in_.emptyAction->deleteLater();
  in_.emptyAction = nullptr;

  std::vector<Item> items;
  items.push_back(Item(new TallyLine(TrophyTally::of(shown_))));
  QSet<TrophyCategory> categories;
  for (const Trophy& t : shown_) categories.insert(t.trophyCategory());
  if (categories.size() > 1) {
    std::vector<Item> chips;
    for (TrophyFilter f : {TrophyFilter::all, TrophyFilter::league, TrophyFilter::zrl, TrophyFilter::custom}) {
      if (f != TrophyFilter::all && !categories.contains(TrophyCategory(int(f) - 1))) continue;
      auto* chip = new QorChoiceChip(filterLabel(f, shown_), QStringLiteral("trophy-filter-") + filterName(f));
      chip->setSelected(f == filter_);
      connect(chip, &QAbstractButton::clicked, this, [this, f] { setFilter(f); });
      chip->setProperty("trophyFilter", int(f));
      chips_.append(chip);
      chips.push_back(Item(chip));
    }
    items.push_back(Item(Wrap{gap(QorSpace::s8, QorSpace::s8), std::move(chips)}));
  }
  auto* shelves = new QWidget;
  shelvesSlot_ = new QVBoxLayout(shelves);
  shelvesSlot_->setContentsMargins(0, 0, 0, 0);
  items.push_back(Item(shelves));
  Column{gap(QorSpace::s8), std::move(items)}.into(this);
  rebuildShelves();
}

QColor TrophyCabinet::plinthOf(const Trophy& trophy) const {
  if (in_.plinthFor) {
    const QColor c = in_.plinthFor(trophy);
    if (c.isValid()) return c;
  }
  return in_.plinth.isValid() ? in_.plinth : QorColors::accent();
}

void TrophyCabinet::setFilter(TrophyFilter filter) {
  if (shown_.isEmpty() || filter == filter_) return;
  filter_ = filter;
  for (QWidget* chip : chips_)
    static_cast<QorChoiceChip*>(chip)->setSelected(chip->property("trophyFilter").toInt() == int(filter));
  rebuildShelves();
}

void TrophyCabinet::rebuildShelves() {
  QList<Trophy> kept;
  for (const Trophy& t : shown_)
    if (passes(filter_, t)) kept.append(t);
  stacks_ = cabinetStacks(kept);
  while (QLayoutItem* old = shelvesSlot_->takeAt(0)) {
    if (old->widget()) old->widget()->deleteLater();
    delete old;
  }
  QPointer<TrophyCabinet> self(this);
  shelvesSlot_->addWidget(new TrophyShelves(
      stacks_, [self](const Trophy& t) { return self ? self->plinthOf(t) : QorColors::accent(); }, in_.riderCabinet));
}

TrophyShelves::TrophyShelves(QList<TrophyStack> stacks, std::function<QColor(const Trophy&)> plinth, bool nameTeams,
                             QWidget* parent)
    : QWidget(parent), stacks_(std::move(stacks)), plinth_(std::move(plinth)), nameTeams_(nameTeams) {
  setObjectName(QStringLiteral("trophy-cabinet-shelves"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int TrophyShelves::columnsFor(int width) {
  const int columns = width >= 420 ? width / 124 : width / 88;
  return std::clamp(columns, 2, 9);
}

QSizeF TrophyShelves::slotSizeFor(int width) {
  const qreal slot = qreal(width) / columnsFor(width);
  return {slot, std::clamp(slot * 1.12, 84.0, 132.0)};
}

int TrophyShelves::heightForWidth(int width) const {
  if (stacks_.isEmpty()) return 0;
  const int columns = columnsFor(width);
  const int rows = (int(stacks_.size()) + columns - 1) / columns;
  return int(std::ceil(rows * (slotSizeFor(width).height() + kPlank)));
}

QSize TrophyShelves::sizeHint() const {
  return {620, heightForWidth(620)};
}

QRectF TrophyShelves::slotRect(int index) const {
  const int columns = columnsFor(width());
  const QSizeF slot = slotSizeFor(width());
  return {index % columns * slot.width(), index / columns * (slot.height() + kPlank), slot.width(), slot.height()};
}

int TrophyShelves::slotAt(const QPoint& point) const {
  for (int i = 0; i < stacks_.size(); ++i)
    if (slotRect(i).contains(point)) return i;
  return -1;
}

QString TrophyShelves::tipOf(int index) const {
  const TrophyStack& stack = stacks_.at(index);
  const Trophy& t = stack.first();
  QStringList lines{stack.label()};
  if (t.trophyCategory() == TrophyCategory::custom) lines << QStringLiteral("Team's own");
  if (stack.size() <= 3) lines << t.placementLabel();
  if (t.season) lines << *t.season;
  if (stack.size() == 1 && !t.names.isEmpty()) lines << t.names.join(QStringLiteral(", "));
  if (nameTeams_ && t.teamName) lines << *t.teamName;
  return lines.join(u'\n');
}

bool TrophyShelves::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int i = slotAt(help->pos());
    if (i < 0) {
      QToolTip::hideText();
      e->ignore();
      return true;
    }
    // Plain text: titles, notes and names come from outside.
    showPlainToolTip(help->globalPos(), tipOf(i), this);
    return true;
  }
  return QWidget::event(e);
}

void TrophyShelves::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int columns = columnsFor(width());
  const QSizeF slot = slotSizeFor(width());
  const int rows = (int(stacks_.size()) + columns - 1) / columns;
  for (int r = 0; r < rows; ++r) {
    const qreal top = r * (slot.height() + kPlank);
    // A faint glow over the row, and the plank just below it.
    QLinearGradient glow(0, top, 0, top + slot.height());
    glow.setColorAt(0, QColor(255, 255, 255, 0));
    glow.setColorAt(1, QColor(255, 255, 255, 14));
    p.fillRect(QRectF(0, top, width(), slot.height()), glow);
    const QRectF plank(0, top + slot.height(), width(), kPlank);
    p.fillRect(plank, QorColors::border());
    p.fillRect(QRectF(plank.left(), plank.top(), plank.width(), 1), QorColors::borderSubtle());
  }
  const QFont titleFont = QorType::font(11, 700);
  const QFontMetrics tm(titleFont);
  for (int i = 0; i < stacks_.size(); ++i) {
    const TrophyStack& stack = stacks_[i];
    const Trophy& t = stack.first();
    const QRectF box = slotRect(i);
    const QColor plinth = plinth_ ? plinth_(t) : QorColors::accent();
    const qreal artHeight = box.height() - tm.height() - 8;
    const qreal art = std::min(box.width() - 8, artHeight);
    paintTrophyArt(p, QRectF(box.center().x() - art / 2, box.top() + 4, art, art), t, plinth);
    p.setFont(titleFont);
    p.setPen(QorColors::textPrimary());
    const QRectF text(box.left() + 4, box.bottom() - tm.height() - 2, box.width() - 8, tm.height());
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, tm.elidedText(stack.label(), Qt::ElideRight, int(text.width())));
    if (stack.size() > 3) {
      // The count badge of a tall stack, in the slot's upper right corner.
      const QString count = QStringLiteral("×%1").arg(stack.size());
      const QFont badgeFont = QorType::font(11, 800);
      const QFontMetrics bm(badgeFont);
      const QRectF badge(box.right() - bm.horizontalAdvance(count) - 14, box.top() + 4,
                         bm.horizontalAdvance(count) + 10, bm.height() + 2);
      p.setPen(Qt::NoPen);
      p.setBrush(QorColors::primary());
      p.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
      p.setFont(badgeFont);
      p.setPen(QorColors::onPrimary());
      p.drawText(badge, Qt::AlignCenter, count);
    }
  }
}

}  // namespace qor
