/*
 * Draws gallery items as square tiles and lays them out in a grid that scrolls once it has more
 * than a set number of rows. A tile stacks its media, a layer of badges that lets clicks through,
 * and a corner control, which is the action menu when a handler was given and otherwise a report
 * menu on someone else's item. The grid takes the column count from its width and the tile side
 * from the columns. heightForWidth tells the layout how much room to give, and place() sets the
 * actual positions.
 */
#include "app/core/gallery/views/gallery_tile.h"

#include "app/core/gallery/team_gallery_urls.h"
#include "app/core/gallery/views/gallery_picture.h"
#include "app/core/gallery/views/team_gallery_url_builder.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/checked_number.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr int kGap = 6;
constexpr char16_t kFilmIcon = 0xe02c;    // movie
constexpr char16_t kBrokenIcon = 0xe3ad;  // broken_image
constexpr char16_t kLockIcon = 0xe897;    // lock
constexpr char16_t kDotsIcon = 0xe5d4;    // more_vert

// A missing or unknown media type counts as a picture.
bool isVideo(const QJsonObject& item) {
  return item.value(u"media_type").toString() == u"video";
}

// A missing visibility counts as shown to everyone.
bool isTeamOnly(const QJsonObject& item) {
  return item.value(u"visibility").toString() == u"team_only";
}

// The surface with a centred broken-picture icon.
class BrokenTile : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::surface());
    drawMaterialIcon(p, rect(), kBrokenIcon, 22, QorColors::textMuted());
  }
};

// The badges over the media: a lock at the bottom left, "VIDEO" at the bottom right.
class TileBadges : public QWidget {
 public:
  TileBadges(bool teamOnly, bool video, QWidget* parent) : QWidget(parent), teamOnly_(teamOnly), video_(video) {
    // This layer covers the whole tile and would otherwise take the presses that open the item.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // Sits 6 px from the left and bottom edges: in a tile 160 px high it spans 132 to 154.
  QRect lockRect() const { return QRect(6, height() - 6 - 22, 22, 22); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor veil(0, 0, 0, 153);
    if (teamOnly_) {
      const QRect r = lockRect();
      p.setPen(Qt::NoPen);
      p.setBrush(veil);
      p.drawRoundedRect(r, 6, 6);
      drawMaterialIcon(p, r, kLockIcon, 14, Qt::white);
    }
    if (video_) {
      QFont font = QorType::font(10, 700);
      font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
      // Measured after the letter spacing is set, so the box fits the spaced text with 6 px on
      // either side.
      const QFontMetrics fm(font);
      const QString text = QStringLiteral("VIDEO");
      const QRect r(width() - 6 - fm.horizontalAdvance(text) - 12, height() - 6 - 20,
                    fm.horizontalAdvance(text) + 12, 20);
      p.setPen(Qt::NoPen);
      p.setBrush(veil);
      p.drawRoundedRect(r, 4, 4);
      p.setFont(font);
      p.setPen(Qt::white);
      p.drawText(r, Qt::AlignCenter, text);
    }
  }

 private:
  bool teamOnly_;
  bool video_;
};

// The white vertical dots in a black circle at 55 %.
class DotsCircle : public QWidget {
 public:
  DotsCircle() { setFixedSize(30, 30); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawEllipse(rect());
    drawMaterialIcon(p, rect(), kDotsIcon, 18, Qt::white);
  }
};

}  // namespace

// Gives the id as text whether the row holds a string or a whole number: "a1" stays "a1" and 7
// becomes "7". An empty string, or a value jsonWholeInteger refuses, gives none.
std::optional<QString> galleryItemId(const QJsonObject& item) {
  const QJsonValue id = item.value(QStringLiteral("id"));
  if (id.isString()) return id.toString().isEmpty() ? std::nullopt : std::optional<QString>(id.toString());
  if (const auto n = jsonWholeInteger(id, OutOfRange::refuse)) return QString::number(*n);
  return std::nullopt;
}

GalleryTile::GalleryTile(QJsonObject item, TeamGalleryUrlResolver& resolver, std::function<void()> onTap,
                         OnAction onAction, std::optional<QString> viewerId, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), onTap_(std::move(onTap)), onAction_(std::move(onAction)) {
  const std::optional<QString> id = galleryItemId(item_);
  setObjectName(QStringLiteral("gallery-tile-") + id.value_or(QString()));
  const bool video = isVideo(item_);
  setAccessibleName(video ? QStringLiteral("Video") : QStringLiteral("Picture"));
  setCursor(Qt::PointingHandCursor);
  // A video gets no media child; paintEvent draws its black surface and film icon instead.
  if (!video) {
    const QString reference = item_.value(u"media_url").toString();
    media_ = new TeamGalleryUrlBuilder(
        reference,
        [reference](std::optional<QString> url) -> QWidget* {
          if (!url) return new BrokenTile;
          GalleryPicture::Look look;
          // Built from the stored reference, not from the URL, so signing again keeps the key. It
          // is empty for a reference that names no object of the bucket.
          look.cacheKey = teamGalleryCacheKey(reference).value_or(QString());
          look.fit = GalleryPicture::Fit::cover;
          look.decodeWidth = 400;
          look.brokenIconSize = 22;
          look.brokenColor = QorColors::textMuted();
          look.spinnerColor = QorColors::textMuted();
          auto* picture = new GalleryPicture(*url, look);
          picture->setObjectName(QStringLiteral("gallery-tile-picture"));
          return picture;
        },
        resolver, this);
  }
  badges_ = new TileBadges(isTeamOnly(item_), video, this);
  if (isTeamOnly(item_)) setPlainToolTip(this, QStringLiteral("Only your team sees this"));
  if (onAction_) {
    auto* target = new TapTarget(new DotsCircle, [this] { openMenu(); }, QStringLiteral("Edit this item"), {}, 22, this);
    target->setObjectName(QStringLiteral("gallery-item-menu-") + id.value_or(QString()));
    corner_ = target;
  } else {
    const QString uploader = item_.value(u"uploaded_by").toString();
    // Reporting needs a known viewer, an item id and an uploader other than the viewer. One's own
    // items, and items without an uploader, get no corner control.
    if (viewerId && id && !uploader.isEmpty() && uploader != *viewerId) {
      ReportBlockMenu::Options options;
      options.kind = ReportKind::picture;
      options.itemId = *id;
      options.ownerId = uploader;
      options.reportLabel = QStringLiteral("Report this picture");
      auto* report = new ReportBlockMenu(options, this);
      report->setObjectName(QStringLiteral("gallery-item-report-") + *id);
      report->setAccessibleName(QStringLiteral("More"));
      report->setFixedSize(44, 44);
      corner_ = report;
    }
  }
}

void GalleryTile::setBusy(bool busy) {
  busy_ = busy;
  // Only the action menu is disabled; a report control stays usable while the tile is busy.
  if (corner_ && onAction_) corner_->setEnabled(!busy);
}

void GalleryTile::openMenu() {
  if (busy_ || !onAction_) return;
  // Built on first use and then reused, so the visibility label is chosen once. A tile whose item
  // changes afterwards would keep the old label.
  if (!menu_) {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("gallery-item-actions"));
    menu_->setMinimumWidth(180);
    const auto add = [this](const QString& text, const QString& key, ItemAction action) {
      QAction* a = menu_->addAction(text);
      a->setObjectName(key);
      connect(a, &QAction::triggered, this, [this, action] {
        // Checked again here because the tile may have become busy while the menu was open.
        if (!busy_ && onAction_) onAction_(action);
      });
      return a;
    };
    add(QStringLiteral("Edit caption"), QStringLiteral("gallery-item-caption"), ItemAction::caption);
    // The label names what the action leads to, not the present state: a team-only item offers
    // "Show to everyone".
    add(isTeamOnly(item_) ? QStringLiteral("Show to everyone") : QStringLiteral("Team only"),
        QStringLiteral("gallery-item-visibility"), ItemAction::visibility);
    QAction* remove = add(QStringLiteral("Delete"), QStringLiteral("gallery-item-delete"), ItemAction::remove);
    Q_UNUSED(remove);
  }
  // A pop-up, never a menu loop of its own.
  menu_->popup(corner_ ? corner_->mapToGlobal(QPoint(0, corner_->height())) : mapToGlobal(QPoint(0, 0)));
}

void GalleryTile::resizeEvent(QResizeEvent*) {
  if (media_) media_->setGeometry(rect());
  badges_->setGeometry(rect());
  // Badges are raised above the media and the corner control last, so it stays on top and gets its
  // clicks.
  badges_->raise();
  if (corner_) {
    corner_->setGeometry(QRect(width() - 44, 0, 44, 44));
    corner_->raise();
  }
}

void GalleryTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::surfaceLight());
  if (isVideo(item_)) {
    p.fillRect(rect(), Qt::black);
    drawMaterialIcon(p, rect(), kFilmIcon, 28, QorColors::textMuted());
  }
}

void GalleryTile::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  // Accepting the press keeps it from the parent and makes this tile the receiver of the release.
  event->accept();
}

void GalleryTile::mouseReleaseEvent(QMouseEvent* event) {
  // A tap is a left press and release that both happen on the tile; dragging off before letting go
  // cancels it.
  const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tap && onTap_) onTap_();
}

GalleryGrid::GalleryGrid(double tileSize, int maxRows, QWidget* parent)
    : QWidget(parent), tileSize_(std::max(1.0, tileSize)), maxRows_(std::max(1, maxRows)) {
  setObjectName(QStringLiteral("gallery-grid"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Without this flag a layout would not ask heightForWidth().
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("gallery-grid-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  inner_ = new QWidget;
  inner_->setAutoFillBackground(false);
  scroll_->setWidget(inner_);
  // place() sizes the inner widget itself; a resizable one would be stretched to the viewport.
  scroll_->setWidgetResizable(false);
}

// The tile size is a wish, and the nearest column count wins: 492 px at 160 gives 3, 100 px is
// raised to 2, and 2000 px is held at 8.
int GalleryGrid::columnsFor(double width, double tileSize) {
  if (tileSize <= 0) return 2;
  return int(std::clamp<long long>(std::llround(width / tileSize), 2, 8));
}

// The gaps come off first and the rest is shared: 492 px in 3 columns is (492 - 12) / 3 = 160. The
// column count must not be zero.
double GalleryGrid::tileSideFor(double width, int columns) {
  return std::max(0.0, (width - kGap * (columns - 1)) / columns);
}

int GalleryGrid::rowsFor(int columns) const {
  // Rounds up: 7 tiles in 3 columns make (7 + 2) / 3 = 3 rows, and no tiles make 0.
  return int((tiles_.size() + columns - 1) / columns);
}

// The grid takes over the new tiles and disposes of the old ones, so a tile already in the grid
// must not be passed again. deleteLater lets a tile whose own handler led here finish first.
void GalleryGrid::setTiles(QList<GalleryTile*> tiles) {
  for (GalleryTile* t : tiles_) t->deleteLater();
  tiles_ = std::move(tiles);
  for (GalleryTile* t : tiles_) {
    t->setParent(inner_);
    // Changing the parent hides a widget, so each tile has to be shown again.
    t->show();
  }
  place();
  // A different number of tiles can change the wanted height, which the layout must be told.
  updateGeometry();
}

void GalleryGrid::setOpening(bool opening) {
  // veil_ itself records whether the grid is opening, so repeated calls with the same value do
  // nothing. While it is up, the veil lies over the tiles and presses do not reach them.
  if (opening && !veil_) {
    veil_ = new QWidget(this);
    veil_->setObjectName(QStringLiteral("gallery-opening"));
    veil_->setAutoFillBackground(true);
    QPalette pal = veil_->palette();
    QColor c = QorColors::surface();
    c.setAlphaF(0.55f);
    pal.setColor(QPalette::Window, c);
    veil_->setPalette(pal);
    auto* l = new QVBoxLayout(veil_);
    l->addWidget(new QorSpinner(22), 0, Qt::AlignCenter);
    veil_->setGeometry(rect());
    veil_->show();
    veil_->raise();
  } else if (!opening && veil_) {
    veil_->deleteLater();
    veil_ = nullptr;
  }
}

int GalleryGrid::heightForWidth(int width) const {
  const int columns = columnsFor(width, tileSize_);
  const int rows = std::min(rowsFor(columns), maxRows_);
  if (rows <= 0) return 0;
  const double side = tileSideFor(width, columns);
  // Rows beyond the limit add no height. At 492 px and 160 px tiles, 7 items give 3 rows and 160 *
  // 3 + 12 = 492; with a limit of 2 rows it is 326.
  return int(std::ceil(side * rows + kGap * (rows - 1)));
}

QSize GalleryGrid::sizeHint() const {
  // Room for four tiles and three gaps: 658 px for tiles of 160.
  const int w = int(tileSize_ * 4 + kGap * 3);
  return {w, heightForWidth(w)};
}

QSize GalleryGrid::minimumSizeHint() const {
  // 86 px leaves two columns of 40 px, the fewest columnsFor gives.
  return {2 * 40 + kGap, 0};
}

void GalleryGrid::resizeEvent(QResizeEvent*) {
  place();
}

void GalleryGrid::place() {
  scroll_->setGeometry(rect());
  if (veil_) veil_->setGeometry(rect());
  const int columns = columnsFor(width(), tileSize_);
  const int rows = rowsFor(columns);
  // Whether rows scroll follows from the count alone, so the bar's width
  // never changes the columns it depends on.
  const bool scrolls = rows > maxRows_;
  const int bar = scrolls ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
  scroll_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Columns come from the full width and only the tile side pays for the bar. With 492 px and a
  // bar of 12, three columns remain and the side drops from 160 to 156.
  const double usable = std::max(0, width() - bar);
  const double side = tileSideFor(usable, columns);
  for (int i = 0; i < tiles_.size(); ++i) {
    const double x = (i % columns) * (side + kGap);
    const double y = (i / columns) * (side + kGap);
    // Positions are rounded but the side is cut down, so a tile does not reach into its neighbour.
    tiles_[i]->setGeometry(QRect(int(std::lround(x)), int(std::lround(y)), int(side), int(side)));
  }
  // No gap follows the last row, and an empty grid needs its own case because the formula would
  // give -6.
  const int innerHeight = rows <= 0 ? 0 : int(std::ceil(side * rows + kGap * (rows - 1)));
  inner_->resize(int(usable), innerHeight);
}

}  // namespace qor
