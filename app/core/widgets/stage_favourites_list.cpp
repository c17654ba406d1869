/*
 * Builds a stage's favourites as a column: a title when framed, an intro sentence, then one
 * focusable row per rider in the order given. A row knows nothing of routes; it runs a callback
 * from the list, which turns the rider's id into a route and emits it, so opening the page is left
 * to whoever is connected. The children are built once, in the constructor.
 */
#include "app/core/widgets/stage_favourites_list.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/utils/rounding.h"
#include "app/core/widgets/specialty_badge.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace qor {

int favouriteStars(double score) {
  if (score >= 80) return 5;
  if (score >= 70) return 4;
  if (score >= 60) return 3;
  if (score >= 50) return 2;
  return 1;
}

namespace {

// The format is set to plain text because a label otherwise guesses it, and a name holding markup
// would be rendered as such.
QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

void setTextColor(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

// Five stars, the first `filled` in the yellow-jersey colour.
class StarRating : public QWidget {
 public:
  // The count is not clamped here; favouriteStars keeps it between 1 and 5 for the rows.
  StarRating(int filled, QWidget* parent) : QWidget(parent), filled_(filled) {
    setObjectName(QStringLiteral("stage-favourites-stars"));
    setAccessibleName(QString::number(filled) + QStringLiteral(" of 5 stars"));
    setFixedSize(5 * kStar, kStar);
  }
  int filled() const { return filled_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    f.setPixelSize(kStar - 2);
    painter.setFont(f);
    for (int i = 0; i < 5; ++i) {
      // With 3 filled, stars 0 to 2 are yellow and 3 and 4 muted; star 3 starts at x = 42.
      painter.setPen(i < filled_ ? QorColors::jerseyYellow() : QorColors::textMuted());
      painter.drawText(QRect(i * kStar, 0, kStar, kStar), Qt::AlignCenter, QStringLiteral("\u2605"));
    }
  }

 private:
  static constexpr int kStar = 14;
  int filled_;
};

// One favourite: activated by a click, Enter or Space.
class FavouriteRow : public QWidget {
 public:
  // onActivate is called without a check, so it must not be empty: an empty std::function throws
  // when called.
  FavouriteRow(int rank, const StageFavourite& favourite, std::function<void()> onActivate, QWidget* parent)
      : QWidget(parent), onActivate_(std::move(onActivate)) {
    setObjectName(QStringLiteral("stage-favourites-row-") + QString::number(rank));
    setMinimumHeight(44);
    setCursor(Qt::PointingHandCursor);
    // Without a focus policy the row could not be reached by Tab and keyPressEvent would never see
    // Enter or Space.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(favourite.entrant.displayName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* rankLabel = plainLabel(QString::number(rank), this);
    rankLabel->setObjectName(QStringLiteral("stage-favourites-rank"));
    rankLabel->setMinimumWidth(16);
    setTextColor(rankLabel, QorColors::textMuted());
    row->addWidget(rankLabel);
    row->addWidget(new SpecialtyIconChip(favourite.dominantSpecialty(), 12, this));
    auto* name = plainLabel(favourite.entrant.displayName, this);
    name->setObjectName(QStringLiteral("stage-favourites-name"));
    name->setWordWrap(false);
    // Ignoring the name's width hint lets the row shrink below it: a long name is cut off instead
    // of pushing out the stars and score.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name, 1);
    row->addWidget(new StarRating(favouriteStars(favourite.score), this));
    auto* score = plainLabel(QString::number(roundHalfAwayFromZeroToInt(favourite.score)), this);
    score->setObjectName(QStringLiteral("stage-favourites-score"));
    score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    score->setMinimumWidth(24);
    row->addWidget(score);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acts on release and only while the pointer is still over the row, so dragging off cancels
    // the click. The row is used again after the callback, so a receiver must not delete it
    // directly; deleteLater is fine.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onActivate_();
    QWidget::mouseReleaseEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Return is the main key and Enter the keypad's. Returning without the base call leaves the
    // event accepted, so it does not travel on to the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
      onActivate_();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  std::function<void()> onActivate_;
};

}  // namespace

// Turns a type such as "team_relay" into "team relay". The specialty named is that of the first
// favourite's own field, while each row's chip shows dominantSpecialty(), so the two may differ.
QString StageFavouritesList::introText(const QList<StageFavourite>& favourites, const QString& stageType) {
  QString type = stageType;
  type.replace(u'_', u' ');
  const QString specialty = favourites.isEmpty() ? QString() : specialtyLabel(favourites.first().specialty).toLower();
  return QStringLiteral("Best suited to this ") + type + QStringLiteral(" stage (") + specialty +
         QStringLiteral("), from the rosters of the teams in it.");
}

// Only a missing scope drops the separator; a scope "Team" gives "FAVOURITES · TEAM".
QString StageFavouritesList::sectionTitle(const std::optional<QString>& scopeLabel) {
  if (!scopeLabel) return QStringLiteral("FAVOURITES");
  return QStringLiteral("FAVOURITES \u00B7 ") + scopeLabel->toUpper();
}

StageFavouritesList::StageFavouritesList(QList<StageFavourite> favourites, QString stageType,
                                         std::optional<QString> scopeLabel, bool framed, QWidget* parent)
    : QWidget(parent), favourites_(std::move(favourites)), framed_(framed) {
  setObjectName(QStringLiteral("stage-favourites"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(framed ? 16 : 0, framed ? 16 : 0, framed ? 16 : 0, framed ? 16 : 0);
  column->setSpacing(4);
  if (framed) {
    auto* title = plainLabel(sectionTitle(scopeLabel), this);
    title->setObjectName(QStringLiteral("stage-favourites-title"));
    QFont f = title->font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    setTextColor(title, QorColors::textMuted());
    column->addWidget(title);
  }
  // Reads the member, since the favourites parameter was already moved from in the initialiser
  // list.
  auto* intro = plainLabel(introText(favourites_, stageType), this);
  intro->setObjectName(QStringLiteral("stage-favourites-intro"));
  intro->setWordWrap(true);
  setTextColor(intro, QorColors::textSecondary());
  column->addWidget(intro);
  for (qsizetype i = 0; i < favourites_.size(); ++i) {
    // The id is copied into the closure, so a row does not depend on the list's storage. The rank
    // is simply the position plus one; nothing is sorted here, so the caller's order is what
    // shows.
    const QString riderId = favourites_[i].entrant.riderId;
    column->addWidget(new FavouriteRow(
        static_cast<int>(i + 1), favourites_[i], [this, riderId] { openRider(riderId); }, this));
  }
}

void StageFavouritesList::paintEvent(QPaintEvent* event) {
  if (!framed_) {
    QWidget::paintEvent(event);
    return;
  }
  // The section card: surface, thin border, rounded corners.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QorColors::border(), 1));
  painter.setBrush(QorColors::surface());
  // Half a pixel in on each side puts the 1 px border's centre line mid-pixel, which keeps it
  // crisp and within the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// An id "a&b=1" goes out as "a%26b%3D1". The encoded bytes are pure ASCII, so reading them as
// Latin-1 loses nothing.
void StageFavouritesList::openRider(const QString& riderId) {
  // The id travels as a query value; encoding keeps it from adding parameters.
  Q_EMIT routeRequested(QStringLiteral("/peloton?rider=") + QString::fromLatin1(QUrl::toPercentEncoding(riderId)));
}

}  // namespace qor
