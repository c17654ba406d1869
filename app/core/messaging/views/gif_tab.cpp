/*
 * Lets the user look through trending GIFs or search for some, and reports the address of the one
 * tapped. Showing the tab for the first time, pressing Return and clearing the search all go
 * through submit, which shows the loading ring and starts load. load awaits the client, stores the
 * addresses in gifs_ and calls rebuildBody, which draws one of three states from loading_ and
 * gifs_: the ring, the empty message or the grid. As the request runs detached, load must cope
 * with the tab being deleted in the meantime.
 */
#include "app/core/messaging/views/gif_tab.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/image/image_view.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kIconSearch = 0xE8B6;
constexpr char16_t kIconClear = 0xE14C;
constexpr char16_t kIconBroken = 0xE3AD;

// Draws the icon into a transparent pixmap, because the line edit's action and the tool button
// take a QIcon.
QIcon glyph(char16_t icon, int size, const QColor& color) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  drawMaterialIcon(p, QRectF(0, 0, size, size), icon, size, color);
  return QIcon(pm);
}

// One result: the GIF cropped to fill a 1.4 : 1 cell with 6 px corners.
class GifCell : public QWidget {
 public:
  GifCell(const QString& url, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("gif-cell"));
    setCursor(Qt::PointingHandCursor);
    // The image view stays hidden and serves as the loader; the cell paints the picture itself to
    // crop it and round its corners, and repaints whenever the view's state changes.
    image_ = new ImageView(this);
    image_->hide();
    image_->setSource(QUrl(url), QSize(400, 400));
    connect(image_, &ImageView::stateChanged, this, [this] { update(); });
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Both this flag and the heightForWidth override are needed for a layout to keep the shape of
    // the cell: 140 px wide gives 100 px high.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return int(w / 1.4); }
  QSize sizeHint() const override { return QSize(112, 80); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 6, 6);
    p.setClipPath(clip);
    p.fillRect(rect(), QorColors::surfaceLight());
    if (image_->state() == ImageView::State::loaded && !image_->image().isNull()) {
      const QImage& img = image_->image();
      // The larger of the two scales fills the cell and lets the rest run over. A 200 x 100 image
      // in a 140 x 100 cell has scale max(0.7, 1.0) = 1, is drawn at x = (140 - 200) / 2 = -30,
      // and so loses 30 px on each side to the clip.
      const double scale = std::max(double(width()) / img.width(), double(height()) / img.height());
      const QSizeF drawn(img.width() * scale, img.height() * scale);
      p.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), img);
    } else if (image_->state() == ImageView::State::broken) {
      drawMaterialIcon(p, QRectF(rect()), kIconBroken, 24, QorColors::textMuted());
    } else {
      p.setPen(QPen(QorColors::textMuted(), 1.5));
      // Qt measures arcs in sixteenths of a degree: this one starts at the top and runs three
      // quarters of a circle clockwise, as the sign of a picture still to come.
      p.drawArc(QRectF(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16), 90 * 16, -270 * 16);
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The cell that got the press also gets the release, even outside its bounds, so the test lets
    // the user cancel by dragging away.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
  ImageView* image_ = nullptr;
};

}  // namespace

GifTab::GifTab(std::function<void(QString)> onPicked, GifSearchClient::Config config, QWidget* parent)
    : QWidget(parent), onPicked_(std::move(onPicked)), client_(std::make_shared<GifSearchClient>(std::move(config))) {
  setObjectName(QStringLiteral("gif-tab"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* top = new QHBoxLayout();
  top->setContentsMargins(12, 10, 12, 8);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("gif-search"));
  field_->setPlaceholderText(QStringLiteral("Search GIFs…"));
  field_->addAction(glyph(kIconSearch, 18, QorColors::textMuted()), QLineEdit::LeadingPosition);
  top->addWidget(field_, 1);
  clear_ = new QToolButton(this);
  clear_->setObjectName(QStringLiteral("gif-search-clear"));
  clear_->setIcon(glyph(kIconClear, 18, QorColors::textMuted()));
  clear_->setToolTip(QStringLiteral("Clear"));
  clear_->setAccessibleName(QStringLiteral("Clear"));
  clear_->setAutoRaise(true);
  clear_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  clear_->hide();
  top->addWidget(clear_);
  column->addLayout(top);
  // Typing only shows or hides the clear button; a search starts on Return, so there is no request
  // for each letter.
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) { clear_->setVisible(!t.isEmpty()); });
  connect(field_, &QLineEdit::returnPressed, this, [this] { submit(field_->text()); });
  connect(clear_, &QToolButton::clicked, this, [this] { clearSearch(); });

  auto* credit = new QHBoxLayout();
  credit->setContentsMargins(0, 0, 0, 6);
  credit->addStretch(1);
  auto* powered = new QorTextLine(QStringLiteral("Powered by "), this);
  powered->setTextFont(QorType::font(12));
  powered->setColor(QorColors::textMuted());
  credit->addWidget(powered);
  auto* name = new QorTextLine(client_->serviceName(), this);
  name->setObjectName(QStringLiteral("gif-service-name"));
  name->setTextFont(QorType::font(12, 700));
  name->setColor(QorColors::primary());
  credit->addWidget(name);
  credit->addStretch(1);
  column->addLayout(credit);

  body_ = new QWidget();
  body_->setObjectName(QStringLiteral("gif-body"));
  // The layout is installed on body_ here because rebuildBody expects to find one and reuses it.
  new QVBoxLayout(body_);
  column->addWidget(ui::seeThroughScroll(body_, this), 1);
  rebuildBody();
}

// The first request waits until the tab is shown, so a tab that is built but not opened causes no
// traffic. Later shows keep what is there.
void GifTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  submit(QString());
}

// An empty query, or one of blanks only, asks for the trending GIFs. loading_ is set before the
// rebuild so that the ring appears before the request starts.
void GifTab::submit(const QString& query) {
  loading_ = true;
  rebuildBody();
  startDetached(load(QPointer<GifTab>(this), query.trimmed()));
}

void GifTab::clearSearch() {
  // Emptying the field hides the clear button through textChanged but starts no request, hence the
  // submit that follows.
  field_->clear();
  submit(QString());
}

void GifTab::pick(const QString& url) {
  if (onPicked_) onPicked_(url);
}

// Takes a QPointer, which turns null when the tab is deleted, and must be tested again after the
// await before the tab is touched.
QCoro::Task<> GifTab::load(QPointer<GifTab> self, QString query) {
  if (!self) co_return;
  // This copy keeps the client alive until the request ends, even if the tab and its own pointer
  // are gone by then.
  std::shared_ptr<GifSearchClient> client = self->client_;
  QStringList found;
  bool ok = false;
  try {
    QCoro::Task<QStringList> request = query.isEmpty() ? client->trending() : client->search(query);
    found = co_await std::move(request);
    ok = true;
  } catch (...) {
    // Nothing is said about it (and nothing logged: the address holds the key).
  }
  if (!self) co_return;  // the tab has gone: the answer is dropped
  // After a failure gifs_ keeps the earlier results, which are shown again; with none, the empty
  // message appears.
  if (ok) self->gifs_ = found;
  self->loading_ = false;
  self->rebuildBody();
}

void GifTab::rebuildBody() {
  QLayout* old = body_->layout();
  // The old widgets are deleted along with their layout items, since deleting an item alone would
  // leave its widget on body_. A stretch has no widget, and deleting null does nothing.
  while (QLayoutItem* item = old->takeAt(0)) {
    delete item->widget();
    delete item->layout();
    delete item;
  }
  auto* column = static_cast<QVBoxLayout*>(old);
  column->setContentsMargins(8, 0, 8, 8);
  if (loading_) {
    auto* ring = new QorProgressRing(28, 2, QorColors::primary(), body_);
    ring->setObjectName(QStringLiteral("gif-loading"));
    // Equal stretches above and below keep the ring in the middle of the height.
    column->addStretch(1);
    column->addWidget(ring, 0, Qt::AlignCenter);
    column->addStretch(1);
    return;
  }
  if (gifs_.isEmpty()) {
    auto* none = new QorTextLine(QStringLiteral("No GIFs found"), body_);
    none->setObjectName(QStringLiteral("gif-empty"));
    none->setTextFont(QorType::bodyStyle().font);
    none->setColor(QorColors::textMuted());
    column->addStretch(1);
    column->addWidget(none, 0, Qt::AlignCenter);
    column->addStretch(1);
    return;
  }
  auto* grid = new QWidget(body_);
  grid->setObjectName(QStringLiteral("gif-grid"));
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setSpacing(4);
  for (int i = 0; i < gifs_.size(); ++i) {
    // The callback of the cell holds its own copy of the address, as it runs long after this loop
    // has ended.
    const QString url = gifs_[i];
    cells->addWidget(new GifCell(
                         url, [this, url] { pick(url); }, grid),
                     i / 3, i % 3);
  }
  column->addWidget(grid);
  // The stretch takes up the spare height, so that a few results stay at the top.
  column->addStretch(1);
}

}  // namespace qor
