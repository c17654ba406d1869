/*
 * Lays stacks of trophies out on the shelves of a cabinet. TrophyShelves derives the columns and
 * the slot size from its width, then builds one row widget per shelf with a slot for each stack,
 * and builds them anew when the width changes. The height it reports and the rows it lays out
 * repeat the same arithmetic over the same slot heights, so both must change together. TrophyCase
 * frames the content and puts a glass layer over it, while TrophyGhostShelf paints faint grey
 * pieces straight onto its own plank.
 */
#include "app/core/honours/views/trophy_shelves.h"

#include "app/core/honours/views/trophy_art_view.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// These pixel heights are used both to measure a slot and to place its parts; changing one moves
// both.
constexpr int kPlank = 12;
constexpr int kBelowRow = 8;
constexpr int kLabelLine = 15;  // 12 px at line height 1.25
constexpr int kSubLine = 16;
constexpr int kSeasonLine = 17;
constexpr char16_t kLeaderboard = 0xf20c;
constexpr char16_t kGroup = 0xe7ef;
constexpr char16_t kStarOutline = 0xe83a;

// At t = 0 the result is `a`, at t = 1 it is `b`. The alpha of both is dropped, so the result is
// opaque.
QColor blend(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QColor white(qreal a) {
  return QColor(255, 255, 255, int(std::lround(255 * a)));
}

// Used for measuring the label and for drawing it, so the line counts rest on the same font.
QFont labelFont() {
  return QorType::font(12, 700);
}

// Up to `maxLines` lines of `text` in `width`, the last cut with "…".
QStringList linesOf(const QString& text, const QFont& font, qreal width, int maxLines) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList out;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // A line needs some width to take any text, so a slot squeezed to nothing still gets 1 px.
    line.setLineWidth(std::max<qreal>(1, width));
    if (out.size() == maxLines - 1) {
      // The last permitted line takes all the text that is left, not just what would wrap onto it;
      // that is how the cut shows as an ellipsis. With two lines, the second starts where the
      // first wrapped.
      out << QFontMetricsF(font).elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
      break;
    }
    out << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return out;
}

// Text drawn in a box, centred, cut to its lines.
class SlotText : public QWidget {
 public:
  SlotText(QString text, QFont font, QColor colour, int maxLines, int lineHeight, const QString& key = {})
      : text_(std::move(text)), font_(std::move(font)), colour_(std::move(colour)), maxLines_(maxLines), line_(lineHeight) {
    if (!key.isEmpty()) setObjectName(key);
    setAccessibleName(text_);
  }
  const QString& text() const { return text_; }
  int lineCount(qreal width) const { return int(linesOf(text_, font_, width, maxLines_).size()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font_);
    p.setPen(colour_);
    int y = 0;
    // The text is wrapped again for the current width at each paint, so the widget's height has to
    // come from a line count taken at that same width.
    for (const QString& line : linesOf(text_, font_, width(), maxLines_)) {
      p.drawText(QRectF(0, y, width(), line_), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, line);
      y += line_;
    }
  }

 private:
  QString text_;
  QFont font_;
  QColor colour_;
  int maxLines_;
  int line_;
};

// A small painted badge: the count of a stack, or "NEW".
class SlotBadge : public QWidget {
 public:
  SlotBadge(QString text, QFont font, QColor fill, QColor ink, QColor border, qreal radius, QSize margin, const QString& key)
      : text_(std::move(text)), font_(std::move(font)), fill_(fill), ink_(ink), border_(border), radius_(radius) {
    setObjectName(key);
    setAccessibleName(text_);
    const QFontMetrics fm(font_);
    // The two extra pixels leave room for the outline, which is 1.5 px wide.
    setFixedSize(fm.horizontalAdvance(text_) + 2 * margin.width() + 2, fm.height() + 2 * margin.height());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // An invalid border colour means no outline.
    p.setPen(border_.isValid() ? QPen(border_, 1.5) : Qt::NoPen);
    p.setBrush(fill_);
    // A negative radius asks for fully round ends.
    const qreal r = radius_ < 0 ? box.height() / 2 : radius_;
    p.drawRoundedRect(box, r, r);
    p.setFont(font_);
    p.setPen(ink_);
    p.drawText(box, Qt::AlignCenter, text_);
  }

 private:
  QString text_;
  QFont font_;
  QColor fill_, ink_, border_;
  qreal radius_;
};

class CategoryBadge : public QWidget {
 public:
  explicit CategoryBadge(TrophyCategory category) : category_(category) {
    setObjectName(QStringLiteral("trophy-category-badge"));
    setFixedSize(20, 20);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // Categories other than league and zrl share the star outline.
    const char16_t icon = category_ == TrophyCategory::league ? kLeaderboard : category_ == TrophyCategory::zrl ? kGroup : kStarOutline;
    drawMaterialIcon(p, QRectF(rect()), icon, 12, QorColors::textSecondary());
  }

 private:
  TrophyCategory category_;
};

// One row of slots over its top light and plank.
class TrophyShelf : public QWidget {
 public:
  // The slot height here is the height of the art alone; the row widget itself is taller, as it
  // also holds the plank and the texts.
  TrophyShelf(int index, qreal slotHeight) : slotHeight_(slotHeight) {
    setObjectName(QStringLiteral("trophy-shelf-%1").arg(index));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient light(0, 0, 0, slotHeight_);
    const qreal peak = QorColors::isDark() ? 0.06 : 0.22;
    light.setColorAt(0, white(0));
    light.setColorAt(0.8, white(peak));
    light.setColorAt(1, white(0));
    p.fillRect(QRectF(0, 0, width(), slotHeight_), light);
    // The plank starts 2 px above the bottom of the art, so the pieces overlap it instead of
    // ending at its edge.
    paintTrophyPlank(p, QRectF(0, slotHeight_ - 2, width(), kPlank));
  }

 private:
  qreal slotHeight_;
};

// The glass in front of the case's content.
class CaseSheen : public QWidget {
 public:
  // The sheen covers the slots, so without this attribute it would take their clicks and hovers.
  explicit CaseSheen(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = QorColors::isDark();
    QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
    g.setColorAt(0, white(dark ? 0.05 : 0.18));
    g.setColorAt(0.35, white(0));
    g.setColorAt(0.8, white(0));
    g.setColorAt(1, white(dark ? 0.03 : 0.08));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
  }
};

// One new trophy is enough to mark its whole stack.
bool anyFresh(const TrophyStack& stack, const TrophyShelfContext& context) {
  return std::any_of(stack.trophies.begin(), stack.trophies.end(),
                     [&context](const Trophy& t) { return context.fresh.contains(t.id); });
}

}  // namespace

void paintTrophyPlank(QPainter& p, const QRectF& rect) {
  const bool dark = QorColors::isDark();
  const QColor base = dark ? blend(QorColors::surfaceLight(), Qt::white, 0.08) : QorColors::border();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // A soft shadow below the plank: a few widening, fading bands.
  for (int i = 1; i <= 4; ++i) {
    p.setPen(Qt::NoPen);
    // The alphas fall from 21 to 6. The last band lies 5 px lower and 2 px wider on each side than
    // the plank, so callers need that much room around `rect`.
    p.setBrush(QColor(0, 0, 0, 26 - i * 5));
    p.drawRoundedRect(rect.translated(0, 1 + i).adjusted(-i * 0.5, 0, i * 0.5, 0), 2 + i, 2 + i);
  }
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  g.setColorAt(0, blend(base, Qt::white, 0.25));
  g.setColorAt(0.3, base);
  g.setColorAt(1, blend(base, Qt::black, 0.35));
  p.setBrush(g);
  p.drawRoundedRect(rect, 2, 2);
  p.restore();
}

// Winners are named just for a single trophy, and the team just in the rider's view. An empty
// result means the slot has no such line, and the height and the layout both test for that.
QString TrophySlot::subLine(const TrophyStack& stack, const TrophyShelfContext& context) {
  QStringList parts;
  const Trophy& first = stack.first();
  if (stack.size() == 1) {
    if (const auto names = context.winners.constFind(first.id); names != context.winners.constEnd() && !names->isEmpty())
      parts << names->join(QStringLiteral(", "));
  }
  if (context.riderView && first.teamName) parts << *first.teamName;
  return parts.join(QStringLiteral(" · "));
}

QString TrophySlot::tipText(const TrophyStack& stack) {
  const Trophy& first = stack.first();
  QStringList second;
  if (first.season) second << *first.season;
  // The placement appears only for a single trophy that is not custom; a stack shows its label and
  // the season of its first piece.
  if (stack.size() == 1 && first.trophyCategory() != TrophyCategory::custom) second << first.placementLabel();
  QString tip = stack.label();
  if (!second.isEmpty()) tip += u'\n' + second.join(QStringLiteral(" · "));
  return tip;
}

QString TrophySlot::spokenLabel(const TrophyStack& stack, const TrophyShelfContext& context) {
  const Trophy& first = stack.first();
  QStringList parts{stack.label()};
  const bool custom = first.trophyCategory() == TrophyCategory::custom;
  if (custom) parts << QStringLiteral("Team's own");
  if (stack.size() == 1 && !custom) parts << first.placementLabel();
  if (const QString sub = subLine(stack, context); !sub.isEmpty()) parts << sub;
  if (first.season) parts << *first.season;
  return parts.join(QStringLiteral(", "));
}

// Adds up what the constructor places. For a slot 132 high with a label on two lines, a sub line
// and a season, that is 132 + 16 + 30 + 16 + 17 + 4 = 215.
int TrophySlot::heightFor(const TrophyStack& stack, QSizeF slot, const TrophyShelfContext& context) {
  const int lines = int(linesOf(stack.label(), labelFont(), slot.width() - 8, 2).size());
  int h = int(std::ceil(slot.height())) + 16 + std::max(1, lines) * kLabelLine;
  if (!subLine(stack, context).isEmpty()) h += kSubLine;
  const Trophy& first = stack.first();
  // The custom tag and the season share one line, so a custom trophy with a season still adds it
  // once.
  if (first.trophyCategory() == TrophyCategory::custom || first.season) h += kSeasonLine;
  return h + 4;
}

TrophySlot::TrophySlot(TrophyStack stack, QSizeF slot, const TrophyShelfContext& context, int column, QWidget* parent)
    : TrophyTapArea(parent), stack_(std::move(stack)) {
  setObjectName(QStringLiteral("trophy-slot-") + stack_.id());
  // Taken from the member, since the parameter has been moved from.
  const Trophy& first = stack_.first();
  fresh_ = anyFresh(stack_, context);
  // A fresh stack follows the shared glint in place of its column's shine. Either may be absent,
  // which leaves the art without a shine.
  shine_ = fresh_ ? context.glint : (context.shineFor ? context.shineFor(column) : nullptr);
  const int w = int(std::floor(slot.width()));
  const int artH = int(std::ceil(slot.height()));
  setFixedSize(w, heightFor(stack_, slot, context));
  const QColor plinth = context.plinthFor ? context.plinthFor(first) : QorColors::accent();

  auto* art = new TrophyArt(TrophyArtSpec{.trophy = first,
                                          .color = plinth,
                                          .shine = shine_,
                                          .onPlinth = true,
                                          .size = QSize(std::max(0, w - 8), artH),
                                          .count = int(stack_.size())},
                            this);
  art->move(4, 0);
  auto* badge = new CategoryBadge(first.trophyCategory());
  badge->setParent(this);
  // Puts the badge in the lower right of the art: for a slot 124 wide and 132 high it lands at
  // (98, 109).
  badge->move(4 + art->width() - 2 - badge->width(), int(artH - artH * 0.02 - badge->height()));
  if (stack_.size() >= 2) {
    auto* count = new SlotBadge(QStringLiteral("×%1").arg(stack_.size()), QorType::font(12, 800), QorColors::surface(),
                                QorColors::textPrimary(), MetalTones::of(first.metal()).mid, -1, QSize(8, 2),
                                QStringLiteral("trophy-count-") + stack_.id());
    count->setParent(this);
    // The count sits at the right edge and the NEW badge at the left, so a stack can carry both.
    count->move(w - 4 - count->width(), 0);
  }
  if (fresh_) {
    QFont f = QorType::captionStyle().font;
    f.setWeight(QFont::ExtraBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    auto* isNew = new SlotBadge(QStringLiteral("NEW"), f, QorColors::accent(), QorColors::onPrimary(), QColor(), 6, QSize(6, 2),
                                QStringLiteral("trophy-new-") + first.id);
    isNew->setParent(this);
    isNew->move(4, 0);
  }
  // The plank ends 10 px below the art, so the texts start 6 px under it.
  int y = artH + 16;
  auto* label = new SlotText(stack_.label(), labelFont(), QorColors::textPrimary(), 2, kLabelLine,
                             QStringLiteral("trophy-label-") + stack_.id());
  label->setParent(this);
  const int lines = std::max(1, label->lineCount(w - 8));
  label->setGeometry(4, y, w - 8, lines * kLabelLine);
  y += lines * kLabelLine;
  if (const QString sub = subLine(stack_, context); !sub.isEmpty()) {
    auto* subText = new SlotText(sub, QorType::font(12, 600), QorColors::textSecondary(), 1, kSubLine,
                                 QStringLiteral("trophy-sub-") + stack_.id());
    subText->setParent(this);
    subText->setGeometry(4, y, w - 8, kSubLine);
    y += kSubLine;
  }
  if (first.trophyCategory() == TrophyCategory::custom) {
    auto* tag = new TrophyOwnTag(this);
    tag->resize(tag->sizeHint());
    tag->move((w - tag->width()) / 2, y);
  } else if (first.season) {
    auto* season = new SlotText(*first.season, QorType::font(12), QorColors::textMuted(), 1, kSeasonLine,
                                QStringLiteral("trophy-season-") + stack_.id());
    season->setParent(this);
    season->setGeometry(4, y, w - 8, kSeasonLine);
  }
  setAccessibleName(spokenLabel(stack_, context));
  // Names and titles come from outside: the tooltip is plain text.
  setPlainToolTip(this, tipText(stack_));
  // The handler keeps its own copies, because `context` is a reference that need not outlive the
  // constructor.
  const TrophyStack copy = stack_;
  auto open = context.onOpen;
  connect(this, &QAbstractButton::clicked, this, [open, copy] {
    if (open) open(copy);
  });
}

TrophyShelves::TrophyShelves(QList<TrophyStack> stacks, TrophyShelfContext context, QWidget* parent)
    : QWidget(parent), stacks_(std::move(stacks)), context_(std::move(context)) {
  setObjectName(QStringLiteral("trophy-cabinet-shelves"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Lets a layout ask heightForWidth, as the number of rows depends on the width.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

TrophyShelves::TrophyShelves(QList<TrophyStack> stacks, std::function<QColor(const Trophy&)> plinth, bool nameTeams,
                             QWidget* parent)
    : TrophyShelves(std::move(stacks), TrophyShelfContext{.plinthFor = std::move(plinth), .riderView = nameTeams}, parent) {}

int TrophyShelves::columnsFor(int width) {
  // Wider shelves use wider slots, so the count can drop at the switch: 419 px gives 4 columns and
  // 420 px gives 3. A width of 620 gives 5, and the clamp holds very narrow and very wide shelves
  // to 2 and 9.
  const int columns = width >= 420 ? width / 124 : width / 88;
  return std::clamp(columns, 2, 9);
}

QSizeF TrophyShelves::slotSizeFor(int width) {
  const qreal slot = qreal(std::max(0, width)) / columnsFor(width);
  // At 620 px a slot is 124 wide; 1.12 times that is about 139, which the clamp brings down to
  // 132.
  return {slot, std::clamp(slot * 1.12, 84.0, 132.0)};
}

int TrophyShelves::heightForWidth(int width) const {
  if (stacks_.isEmpty()) return 0;
  const int columns = columnsFor(width);
  const QSizeF slot = slotSizeFor(width);
  int h = 0;
  for (int start = 0; start < stacks_.size(); start += columns) {
    // A row is never shorter than its art and plank, then grows to its tallest slot. The inner
    // loop stops at the end of the list, so the last row may be partly filled: seven stacks in
    // five columns make rows of five and two.
    int row = int(std::ceil(slot.height())) + kPlank - 2;
    for (int i = start; i < std::min<int>(start + columns, int(stacks_.size())); ++i)
      row = std::max(row, TrophySlot::heightFor(stacks_[i], slot, context_));
    h += row + kBelowRow;
  }
  return h;
}

QSize TrophyShelves::sizeHint() const {
  return {620, heightForWidth(620)};
}

void TrophyShelves::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A change of height alone keeps the rows, as nothing in their layout depends on it.
  if (event->size().width() != laidWidth_) layoutShelves();
}

void TrophyShelves::layoutShelves() {
  laidWidth_ = width();
  // Never deleted here and now: a resize can arrive while Qt walks every
  // widget (a style change), and a widget gone mid-walk would be notified.
  for (QWidget* old : std::as_const(shelves_)) {
    // Deletion waits for the event loop, so the old row is hidden now or it would show through the
    // new ones until then.
    old->hide();
    old->deleteLater();
  }
  shelves_.clear();
  const int columns = columnsFor(width());
  const QSizeF slot = slotSizeFor(width());
  int y = 0;
  for (int start = 0, row = 0; start < stacks_.size(); start += columns, ++row) {
    auto* shelf = new TrophyShelf(row, std::ceil(slot.height()));
    shelf->setParent(this);
    int h = int(std::ceil(slot.height())) + kPlank - 2;
    for (int i = start; i < std::min<int>(start + columns, int(stacks_.size())); ++i) {
      auto* s = new TrophySlot(stacks_[i], slot, context_, i - start, shelf);
      // The column is multiplied before rounding, so the error does not add up: three columns in
      // 310 px start at 0, 103 and 206.
      s->move(int(std::floor((i - start) * slot.width())), 0);
      h = std::max(h, s->height());
    }
    shelf->setGeometry(0, y, width(), h);
    // A child added to a parent that is already visible stays hidden until it is shown.
    shelf->show();
    shelves_.append(shelf);
    y += h + kBelowRow;
  }
  // Sent after the new rows are in place, and not for a resize that keeps the same number of
  // columns.
  if (columns != columns_) {
    columns_ = columns;
    Q_EMIT columnsChanged(columns);
  }
}

// Slot positions are relative to their shelf, so they are shifted by the shelf's position before
// the test. Walking `shelves_` rather than the child widgets leaves out old rows still waiting for
// deletion. A point between slots gives -1.
int TrophyShelves::slotAt(const QPoint& point) const {
  for (QWidget* shelf : shelves_)
    for (auto* slot : shelf->findChildren<TrophySlot*>(Qt::FindDirectChildrenOnly))
      if (slot->geometry().translated(shelf->pos()).contains(point)) {
        const QString id = slot->stack().id();
        for (int i = 0; i < stacks_.size(); ++i)
          if (stacks_[i].id() == id) return i;
      }
  return -1;
}

QString TrophyShelves::tipOf(int index) const {
  // The index must lie within the list, so a -1 from slotAt has to be caught before this call.
  return TrophySlot::tipText(stacks_.at(index));
}

TrophyCase::TrophyCase(QWidget* content, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("trophy-case"));
  auto* layout = new QVBoxLayout(this);
  // The extra 6 px at the bottom are the strip where the shadow falls.
  layout->setContentsMargins(8, 16, 8, 8 + 6);
  layout->addWidget(content);
  // The sheen is not in the layout, so resizeEvent gives it its size and keeps it above the
  // content.
  sheen_ = new CaseSheen(this);
  sheen_->raise();
}

void TrophyCase::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  sheen_->setGeometry(rect().adjusted(1, 1, -1, -7));
  sheen_->raise();
}

void TrophyCase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = QorColors::isDark();
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -6.75);
  // The drop shadow: fading bands under the case.
  for (int i = 1; i <= 6; ++i) {
    p.setPen(Qt::NoPen);
    // Each lower band is fainter: in the dark theme the alpha goes from 38 down to 14, in the
    // light one from 10 down to 3.
    p.setBrush(QColor(0, 0, 0, int((dark ? 0.45 : 0.12) * 255 / (i + 2))));
    p.drawRoundedRect(box.translated(0, i).adjusted(i * 0.5, 0, -i * 0.5, 0), 12, 12);
  }
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  if (dark) {
    fill.setColorAt(0, blend(QorColors::surfaceLight(), Qt::black, 0.25));
    fill.setColorAt(1, blend(QorColors::background(), Qt::black, 0.35));
  } else {
    fill.setColorAt(0, blend(QorColors::surfaceLight(), Qt::black, 0.05));
    fill.setColorAt(1, blend(QorColors::surfaceLight(), Qt::black, 0.12));
  }
  p.setPen(QPen(QorColors::border(), 1.5));
  p.setBrush(fill);
  p.drawRoundedRect(box, 12, 12);
}

TrophyGhostShelf::TrophyGhostShelf(QColor color, QWidget* parent) : QWidget(parent), color_(std::move(color)) {
  setObjectName(QStringLiteral("trophies-empty-ghosts"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// From left to right the pieces are placed second, first and third, as on a podium.
QList<Trophy> TrophyGhostShelf::ghosts() {
  Trophy medal;
  medal.id = QStringLiteral("g1");
  medal.title.clear();
  medal.form = QStringLiteral("medal");
  medal.placement = 2;
  Trophy cup;
  cup.id = QStringLiteral("g2");
  cup.title.clear();
  cup.placement = 1;
  Trophy jersey;
  jersey.id = QStringLiteral("g3");
  jersey.title.clear();
  jersey.form = QStringLiteral("jersey");
  jersey.jersey = TrophyJersey::yellow;
  jersey.placement = 3;
  return {medal, cup, jersey};
}

int TrophyGhostShelf::heightForWidth(int width) const {
  // paintEvent works out the same two sizes, so the clamps have to match. A width of 300 gives
  // pieces 100 high and a shelf of 120; a width of 600 stops at 112 and 132.
  const qreal w = std::clamp(width / 3.0, 0.0, 132.0);
  const qreal h = std::clamp(w, 72.0, 112.0);
  // The ghosts stand 20 px clear of the bottom, their plinths on the plank.
  return int(std::ceil(h + 20));
}

void TrophyGhostShelf::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = std::clamp(width() / 3.0, 0.0, 132.0);
  const qreal h = std::clamp(w, 72.0, 112.0);
  paintTrophyPlank(p, QRectF(0, h - 2, width(), kPlank));
  const qreal dpr = devicePixelRatioF();
  const QList<Trophy> pieces = ghosts();
  const qreal left = (width() - 3 * w) / 2;
  for (int i = 0; i < pieces.size(); ++i) {
    const QSizeF size(std::max(0.0, w - 8), h);
    // Below about 27 px of total width a piece has less than a pixel left, too little to make an
    // image from.
    if (size.width() < 1 || size.height() < 1) continue;
    QImage image((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
      // This painter has to finish before the loop below writes to the image's pixels.
      QPainter g(&image);
      TrophyArtSpec spec{.trophy = pieces[i], .color = color_, .onPlinth = true};
      TrophyArt::painterFor(spec, font().family()).paint(g, size);
    }
    // Grey: each channel the third of their sum, alpha kept.
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = line[x];
        const int v = std::min(255, int(0.33 * (qRed(c) + qGreen(c) + qBlue(c))));
        // The format stores colours premultiplied, so no channel may exceed the alpha; the minimum
        // keeps that rule.
        line[x] = qRgba(std::min(v, qAlpha(c)), std::min(v, qAlpha(c)), std::min(v, qAlpha(c)), qAlpha(c));
      }
    }
    p.save();
    // The fading applies to the finished image, so the overlapping parts of a piece do not show
    // through each other.
    p.setOpacity(0.16);
    p.drawImage(QPointF(left + i * w + 4, 0), image);
    p.restore();
  }
}

}  // namespace qor
