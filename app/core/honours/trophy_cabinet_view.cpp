#include "app/core/honours/trophy_cabinet_view.h"

#include "app/core/honours/trophy_art.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace qor {

namespace {

constexpr int kGap = QorSpace::s12;
constexpr int kBoard = 6;  // the shelf board under each row of tiles
constexpr int kRowGap = kGap + kBoard;

QLabel* plainLine(const QString& text, const QorTextStyle& style, const char* key) {
  return qorFlowLabel(text, style, QString::fromLatin1(key));
}

}  // namespace

TrophyCabinetView::TrophyCabinetView(TrophyCabinetInputs in, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("trophy-cabinet"));
  shown_ = cabinetOrder(withTrophyNames(in.trophies, in.teamName, in.winners));
  if (shown_.isEmpty()) {
    std::vector<Item> items;
    items.push_back(Item(plainLine(in.emptyText, QorType::bodyStyle(QorColors::textMuted()), "trophy-cabinet-empty")));
    items.push_back(Item(plainLine(in.autoLine.value_or(trophyAutoLine(std::nullopt)),
                                   QorType::captionStyle(QorColors::textMuted()), "trophy-cabinet-auto-line")));
    if (in.emptyAction) items.push_back(Item(align(in.emptyAction, Qt::AlignLeft)));
    Column{gap(QorSpace::s8), std::move(items)}.into(this);
    return;
  }
  if (in.emptyAction) in.emptyAction->deleteLater();
  Column{gap(0), new TrophyShelves(shown_, in.plinth, in.riderCabinet)}.into(this);
}

TrophyShelves::TrophyShelves(QList<Trophy> trophies, QColor plinth, bool nameTeams, QWidget* parent)
    : QWidget(parent), trophies_(std::move(trophies)), plinth_(std::move(plinth)), nameTeams_(nameTeams) {
  setObjectName(QStringLiteral("trophy-cabinet-shelves"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int TrophyShelves::columnsFor(int width) const {
  return std::max(1, (width + kGap) / (kTileWidth + kGap));
}

int TrophyShelves::heightForWidth(int width) const {
  if (trophies_.isEmpty()) return 0;
  const int columns = columnsFor(width);
  const int rows = (int(trophies_.size()) + columns - 1) / columns;
  return rows * (kTileHeight + kBoard) + (rows - 1) * kGap;
}

QSize TrophyShelves::sizeHint() const {
  const int width = 4 * kTileWidth + 3 * kGap;
  return {width, heightForWidth(width)};
}

QRectF TrophyShelves::tileRect(int index, int columns, qreal tileWidth) const {
  return {index % columns * (tileWidth + kGap), qreal(index / columns * (kTileHeight + kRowGap)), tileWidth,
          qreal(kTileHeight)};
}

int TrophyShelves::tileAt(const QPoint& point) const {
  const int columns = columnsFor(width());
  const qreal tile = (width() - (columns - 1) * kGap) / qreal(columns);
  for (int i = 0; i < trophies_.size(); ++i)
    if (tileRect(i, columns, tile).contains(point)) return i;
  return -1;
}

QString TrophyShelves::detailLine(const Trophy& t) const {
  QStringList parts{t.placementLabel()};
  if (t.season) parts << *t.season;
  if (nameTeams_ && t.teamName) parts << *t.teamName;
  return parts.join(QStringLiteral(" · "));
}

bool TrophyShelves::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int i = tileAt(help->pos());
    if (i < 0) {
      QToolTip::hideText();
      e->ignore();
      return true;
    }
    const Trophy& t = trophies_[i];
    QStringList lines{t.title, detailLine(t)};
    if (t.achievedText) lines << *t.achievedText;
    if (t.note) lines << *t.note;
    if (!t.names.isEmpty()) lines << t.names.join(QStringLiteral(", "));
    // Plain text: titles, notes and names come from outside.
    showPlainToolTip(help->globalPos(), lines.join(u'\n'), this);
    return true;
  }
  return QWidget::event(e);
}

void TrophyShelves::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int columns = columnsFor(width());
  const qreal tile = (width() - (columns - 1) * kGap) / qreal(columns);
  const int rows = (int(trophies_.size()) + columns - 1) / columns;
  // The shelf boards, one under each row, across the whole width.
  for (int r = 0; r < rows; ++r) {
    const qreal y = r * (kTileHeight + kRowGap) + kTileHeight;
    p.fillRect(QRectF(0, y, width(), kBoard), QorColors::border());
    p.fillRect(QRectF(0, y, width(), 1), QorColors::borderSubtle());
  }
  const QFont titleFont = QorType::font(13, 700);
  const QFont detailFont = QorType::font(11);
  const QFontMetrics tm(titleFont);
  const QFontMetrics dm(detailFont);
  for (int i = 0; i < trophies_.size(); ++i) {
    const Trophy& t = trophies_[i];
    const QRectF box = tileRect(i, columns, tile);
    QPainterPath glass;
    glass.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, 0), QorRadius::md, QorRadius::md);
    p.fillPath(glass, QorColors::surfaceLight());
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.drawPath(glass);
    paintTrophyArt(p, QRectF(box.center().x() - 34, box.top() + 8, 68, 68), t, plinth_);

    const QRectF text = box.adjusted(8, 84, -8, -6);
    qreal y = text.top();
    auto line = [&](const QFont& font, const QFontMetrics& fm, const QColor& colour, const QString& s) {
      p.setFont(font);
      p.setPen(colour);
      p.drawText(QRectF(text.left(), y, text.width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                 fm.elidedText(s, Qt::ElideRight, int(text.width())));
      y += fm.height() + 2;
    };
    line(titleFont, tm, QorColors::textPrimary(), t.title);
    line(detailFont, dm, QorColors::textSecondary(), detailLine(t));
    if (!t.names.isEmpty()) line(detailFont, dm, QorColors::textMuted(), t.names.join(QStringLiteral(", ")));
  }
}

}  // namespace qor
