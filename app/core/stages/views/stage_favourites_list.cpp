/*
 * Shows the riders favoured for a stage as painted rows under an intro text, with a titled card
 * around them when framed. The constructor creates the texts, the list and its model, and
 * buildRows turns each favourite into a row in the same order, so a row's index is also its index
 * in favourites_. Rows read most colours while painting, but the texts and the list style hold the
 * colours they were given, so the theme signal sets them again. Activating a row leads to open,
 * which emits the route and then queues the navigation. The painted row and its accessible text
 * use the same star and rounding functions and so agree.
 */
#include "app/core/stages/views/stage_favourites_list.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/rounding.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/specialty_badge.h"
#include "lib/base/notifier.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QFontMetrics>
#include <QPainter>
#include <QUrl>

namespace qor {

int favouriteStars(double score) {
  // The score is compared unrounded: 79.6 gets 4 stars although it is shown as 80. NaN fails every
  // test and gets 1.
  if (score >= 80) return 5;
  if (score >= 70) return 4;
  if (score >= 60) return 3;
  if (score >= 50) return 2;
  return 1;
}

namespace {

// Used both for each row and for the list's fixed height, which must agree or the last rows are
// cut off.
constexpr int kRowHeight = QorSize::tapTarget;
constexpr int kRankWidth = QorSpace::s16;
constexpr int kChip = SpecialtyIconChip::kSize;
constexpr int kChipIcon = 12;
constexpr int kStar = QorSize::iconXs;
constexpr int kStars = 5;
constexpr int kScoreWidth = QorSpace::s24;

// The rows in the active palette and the app's type. Rows paint over the
// parent (the section card, or whatever holds an unframed list).
ui::ListStyle favouritesListStyle(bool framed) {
  ui::ListStyle s;
  s.background = Qt::transparent;
  s.text = QorColors::textPrimary();
  s.mutedText = QorColors::textMuted();
  s.hover = qorWithOpacity(QorColors::textPrimary(), 0.05);
  s.selected = qorWithOpacity(QorColors::primary(), 0.12);
  s.focusRing = QorColors::primary();
  s.headerBackground = Qt::transparent;
  s.headerText = QorColors::textMuted();
  s.divider = QorColors::borderSubtle();
  s.font = QorType::bodyStyle().font;
  s.headerFont = QorStyles::sectionHeader().font;
  // Has to match what the constructor takes off the list's inset when framed, or the row text no
  // longer lines up with the intro.
  s.horizontalPadding = framed ? QorSpace::s8 : 0;
  s.focusRingWidth = int(QorSize::focusRing);
  return s;
}

// One favourite: rank, chip, name (one line, cut with an ellipsis), stars and score.
class FavouriteRow : public ui::ListRow {
 public:
  FavouriteRow(int rank, StageFavourite favourite) : rank_(rank), favourite_(std::move(favourite)) {}

  // The width is ignored because the name is shortened and never wraps.
  int height(int) const override { return kRowHeight; }

  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override {
    painter.setRenderHint(QPainter::Antialiasing);
    const int gap = QorSpace::s8;
    const QRect inner = rect.adjusted(state.style->horizontalPadding, 0, -state.style->horizontalPadding, 0);
    int x = inner.left();
    // Returns the cell at x and moves x past it and one gap, so the calls must come in left to
    // right order.
    const auto column = [&](int width) {
      const QRect r(x, inner.top(), width, inner.height());
      x += width + gap;
      return r;
    };
    const QorTextStyle body = QorType::bodyStyle();
    painter.setFont(body.font);
    painter.setPen(QorColors::textMuted());
    painter.drawText(column(kRankWidth), Qt::AlignLeft | Qt::AlignVCenter, QString::number(rank_));

    const QRect chipCell = column(kChip);
    // QRect::center() names a whole pixel; the added 0.5 puts the chip's middle in the centre of
    // that pixel.
    paintSpecialtyChip(painter, QRectF(chipCell.left(), chipCell.center().y() - kChip / 2.0 + 0.5, kChip, kChip),
                       favourite_.dominantSpecialty(), kChipIcon);

    // Stars and score are measured from the right edge, so they line up from row to row whatever
    // the length of the name.
    const int trailing = kStars * kStar + gap + kScoreWidth;
    // The name gets what is left between the chip and the stars. QRect::right() is the last pixel
    // inside, hence the + 1: a rect at 0 with width 300 has right() 299. On a very narrow row the
    // width stops at 0 instead of going negative.
    const QRect nameCell(x, inner.top(), std::max(0, inner.right() + 1 - trailing - gap - x), inner.height());
    painter.setPen(body.color);
    painter.drawText(
        nameCell, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(body.font).elidedText(favourite_.entrant.displayName, Qt::ElideRight, nameCell.width()));

    const int starsLeft = inner.right() + 1 - trailing;
    painter.setFont(QorType::font(kStar - 2));
    const int filled = favouriteStars(favourite_.score);
    // All five stars are drawn; those past the filled count differ only in colour.
    for (int i = 0; i < kStars; ++i) {
      painter.setPen(i < filled ? QorColors::jerseyYellow() : QorColors::textMuted());
      painter.drawText(QRect(starsLeft + i * kStar, inner.top(), kStar, inner.height()), Qt::AlignCenter,
                       QStringLiteral("\u2605"));
    }
    // The star loop left its own font and pen on the painter, so both are set again for the score.
    painter.setFont(body.font);
    painter.setPen(body.color);
    painter.drawText(QRect(inner.right() + 1 - kScoreWidth, inner.top(), kScoreWidth, inner.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(roundHalfAwayFromZeroToInt(favourite_.score)));
  }

  QString accessibleText() const override { return StageFavouritesList::rowText(rank_, favourite_); }
  QString key() const override { return favourite_.entrant.riderId; }

 private:
  int rank_;
  StageFavourite favourite_;
};

}  // namespace

QString StageFavouritesList::introText(const QList<StageFavourite>& favourites, const QString& stageType) {
  QString type = stageType;
  // A type such as "team_time_trial" reads as "team time trial".
  type.replace(u'_', u' ');
  // The first favourite's `specialty` stands for the whole list, while the rows show each rider's
  // dominantSpecialty(). first() needs a non-empty list, hence the test.
  const QString specialty = favourites.isEmpty() ? QString() : specialtyLabel(favourites.first().specialty).toLower();
  return QStringLiteral("Best suited to this ") + type + QStringLiteral(" stage (") + specialty +
         QStringLiteral("), from the rosters of the teams in it.");
}

QString StageFavouritesList::sectionTitle(const std::optional<QString>& scopeLabel) {
  if (!scopeLabel) return QStringLiteral("FAVOURITES");
  return QStringLiteral("FAVOURITES \u00B7 ") + scopeLabel->toUpper();
}

// An id "a&b" gives "/peloton?rider=a%26b". Percent-encoded bytes are plain ASCII, so fromLatin1
// loses nothing.
QString StageFavouritesList::riderRoute(const QString& riderId) {
  // The id travels as a query value; encoding keeps it from adding parameters.
  return QStringLiteral("/peloton?rider=") + QString::fromLatin1(QUrl::toPercentEncoding(riderId));
}

QString StageFavouritesList::rowText(int rank, const StageFavourite& favourite) {
  return QString::number(rank) + QStringLiteral(". ") + favourite.entrant.displayName + QStringLiteral(", ") +
         specialtyLabel(favourite.dominantSpecialty()) + QStringLiteral(", ") +
         QString::number(favouriteStars(favourite.score)) + QStringLiteral(" of 5 stars, score ") +
         QString::number(roundHalfAwayFromZeroToInt(favourite.score));
}

StageFavouritesList::StageFavouritesList(QList<StageFavourite> favourites, QString stageType,
                                         std::optional<QString> scopeLabel, bool framed, QWidget* parent)
    : QWidget(parent), favourites_(std::move(favourites)), framed_(framed) {
  setObjectName(QStringLiteral("stage-favourites"));

  // Stays null when unframed; the theme handler below checks for that.
  QorStateText* title = nullptr;
  if (framed) {
    const QorSectionHeaderStyle header = QorStyles::sectionHeader();
    title = new QorStateText(this);
    title->setObjectName(QStringLiteral("stage-favourites-title"));
    title->setTextFont(header.font);
    title->setColor(header.color);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setWordWrap(false);
    title->setText(header.shownText(sectionTitle(scopeLabel)));
  }
  auto* intro = new QorStateText(this);
  intro->setObjectName(QStringLiteral("stage-favourites-intro"));
  intro->setTextFont(QorType::bodyStyle().font);
  intro->setColor(QorColors::textSecondary());
  intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Reads the member, because the parameter of that name was moved from in the initialiser list.
  intro->setText(introText(favourites_, stageType));

  rows_ = new ui::PaintedList(this);
  rows_->setObjectName(QStringLiteral("stage-favourites-rows"));
  rows_->setAccessibleName(QStringLiteral("Favourites"));
  rows_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list must not fill its own background, and must not promise Qt an opaque one, or the card
  // behind the transparent rows would not show through.
  rows_->viewport()->setAutoFillBackground(false);
  rows_->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
  rows_->setCursor(Qt::PointingHandCursor);
  rows_->setListStyle(favouritesListStyle(framed_));
  rows_->setEstimatedRowHeight(kRowHeight);
  // Tall enough for every row, so the list itself needs no scroll bar. The height is set once,
  // which holds as long as favourites_ does not change after construction.
  rows_->setFixedHeight(int(favourites_.size()) * kRowHeight);
  model_ = new ui::ListModel(rows_);
  buildRows();
  rows_->setModel(model_);
  connect(rows_, &ui::PaintedList::activated, this, &StageFavouritesList::open);
  // The rows paint with the colours of the moment; a new palette restyles them.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this, title, intro] {
    // The captured pointers are children of this widget, and the connection has the widget as its
    // context, so the handler does not run after they are gone.
    if (title) title->setColor(QorStyles::sectionHeader().color);
    intro->setColor(QorColors::textSecondary());
    rows_->setListStyle(favouritesListStyle(framed_));
    update();
  });

  // The rows reach nearer the card's edges than the text, so that hover and
  // focus have room; their own padding lines their text up with the intro's.
  const int pad = framed ? QorStyles::card().padding.left() : 0;
  // With a pad of 16 and an s8 of 8, the list starts at 8 and its rows add 8 of their own, so
  // their text starts at 16 like the intro.
  const int rowInset = framed ? pad - QorSpace::s8 : 0;
  using namespace ui;
  // The title row is conditional because there is no title widget when unframed.
  Column{padding(0, pad, 0, rowInset), gap(QorSpace::s4), when(framed, Row{padding(pad, 0, pad, 0), title}),
         Row{padding(pad, 0, pad, 0), intro}, Row{padding(rowInset, 0, rowInset, 0), rows_}}
      .into(this);
}

StageFavouritesList::~StageFavouritesList() = default;

void StageFavouritesList::buildRows() {
  std::vector<ui::ListModel::RowPtr> rows;
  rows.reserve(size_t(favourites_.size()));
  // Ranks start at 1 while row indices start at 0; open receives the index, not the rank.
  for (qsizetype i = 0; i < favourites_.size(); ++i)
    rows.push_back(std::make_unique<FavouriteRow>(int(i + 1), favourites_[i]));
  model_->setRows(std::move(rows));
}

void StageFavouritesList::paintEvent(QPaintEvent* event) {
  // Without a frame no card is drawn, and whatever holds the list shows behind it.
  if (!framed_) {
    QWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QorStyles::card().paint(painter, QRectF(rect()));
}

void StageFavouritesList::open(int index) {
  if (index < 0 || index >= favourites_.size()) return;
  // Copied into a local so that the queued call holds the text itself. That call captures the
  // router and the route but not this list, so it can still run once the list is gone.
  const QString route = riderRoute(favourites_[index].entrant.riderId);
  Q_EMIT routeRequested(route);
  // On the next turn of the event loop: the navigation may replace the page
  // this list is on, which must not go while its click is being delivered.
  if (routing::Router* router = routing::Router::of(this))
    QMetaObject::invokeMethod(
        router, [router, route] { router->go(route); }, Qt::QueuedConnection);
}

}  // namespace qor
