#include "app/core/gallery/views/team_gallery_view.h"

#include "app/core/errors/error_texts.h"
#include "app/core/gallery/team_gallery_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_spinner.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kImageIcon = 0xe3f4;  // image
constexpr char16_t kVideoIcon = 0xe04b;  // videocam
constexpr int kGap = QorSpace::s8;

TeamGalleryViews::Builder& installed() {
  static TeamGalleryViews::Builder builder;
  return builder;
}

QLabel* emptyLine(const QString& text, const char* key) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label->setObjectName(QString::fromLatin1(key));
  QorTextStyle{QorType::font(12), QorColors::textMuted()}.applyTo(label);
  return label;
}

}  // namespace

void TeamGalleryViews::install(Builder builder) {
  installed() = std::move(builder);
}

bool TeamGalleryViews::isInstalled() {
  return static_cast<bool>(installed());
}

QWidget* TeamGalleryViews::make(std::optional<QString> teamId, int tileWidth, int rows) {
  if (const Builder& b = installed()) return b(std::move(teamId), tileWidth, rows);
  return new TeamGalleryPreview(std::move(teamId), tileWidth, rows);
}

TeamGalleryPreview::TeamGalleryPreview(std::optional<QString> teamId, int tileWidth, int rows, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), tileWidth_(tileWidth), rows_(rows), loading_(teamId_.has_value()) {
  setObjectName(QStringLiteral("team-gallery"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void TeamGalleryPreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  startDetached(load());
}

QCoro::Task<> TeamGalleryPreview::load() {
  started_ = true;
  if (!teamId_) co_return;
  const LoadTicket ticket = loads_.take();
  loading_ = true;
  failed_ = false;
  rebuild();
  QPointer<TeamGalleryPreview> self(this);
  const QString teamId = *teamId_;
  std::optional<QList<QJsonObject>> rows;
  try {
    rows = co_await TeamGalleryService::instance().list(teamId);
  } catch (...) {
    log(u"GalleryView", u"could not load the gallery: " + errorText(std::current_exception()));
  }
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  self->failed_ = !rows;
  if (rows) self->items_ = std::move(*rows);
  self->rebuild();
  Q_EMIT self->settled();
}

void TeamGalleryPreview::rebuild() {
  using namespace ui;
  QLayout* list = layout();
  while (QLayoutItem* item = list->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  if (!teamId_) {
    list->addWidget(emptyLine(QStringLiteral("Join a team to see its gallery."), "gallery-no-team"));
    return;
  }
  if (loading_ && items_.isEmpty()) {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("gallery-loading"));
    strip->setFixedHeight(32);
    auto* l = new QVBoxLayout(strip);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QorSpinner(16), 0, Qt::AlignCenter);
    list->addWidget(strip);
    return;
  }
  if (failed_ && items_.isEmpty()) {
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("gallery-retry"));
    qorSetButtonKind(retry, QorButtonKind::outlined);
    retry->setMinimumHeight(QorSize::tapTarget);
    connect(retry, &QPushButton::clicked, this, [this] { startDetached(load()); });
    auto* box = new QWidget;
    Column{gap(QorSpace::s8), emptyLine(QStringLiteral("Could not load the gallery."), "gallery-error"),
           align(retry, Qt::AlignHCenter)}
        .into(box);
    list->addWidget(box);
    return;
  }
  if (items_.isEmpty()) {
    list->addWidget(emptyLine(QStringLiteral("No photos yet."), "gallery-empty"));
    return;
  }
  list->addWidget(new GalleryTileGrid(items_, tileWidth_, rows_));
}

GalleryTileGrid::GalleryTileGrid(QList<QJsonObject> items, int tileWidth, int rows, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), tileWidth_(std::max(1, tileWidth)), rows_(std::max(1, rows)) {
  setObjectName(QStringLiteral("gallery-tiles"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int GalleryTileGrid::columnsFor(int width) const {
  return std::clamp(int(std::lround(double(width) / tileWidth_)), 2, 8);
}

int GalleryTileGrid::shownFor(int width) const {
  return std::min(int(items_.size()), columnsFor(width) * rows_);
}

int GalleryTileGrid::heightForWidth(int width) const {
  const int columns = columnsFor(width);
  const int rows = (shownFor(width) + columns - 1) / columns;
  const int tile = (width - (columns - 1) * kGap) / columns;
  return rows <= 0 ? 0 : rows * tile + (rows - 1) * kGap;
}

void GalleryTileGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int columns = columnsFor(width());
  const qreal tile = (width() - (columns - 1) * kGap) / qreal(columns);
  const QFont captionFont = QorType::font(11);
  const QFontMetrics cm(captionFont);
  for (int i = 0; i < shownFor(width()); ++i) {
    const QJsonObject& item = items_[i];
    const QRectF box(i % columns * (tile + kGap), i / columns * (tile + kGap), tile, tile);
    QPainterPath path;
    path.addRoundedRect(box, QorRadius::md, QorRadius::md);
    p.fillPath(path, QorColors::surfaceLight());
    drawMaterialIcon(p, box.adjusted(0, 0, 0, -cm.height()),
                     item.value(u"media_type").toString() == u"video" ? kVideoIcon : kImageIcon, 32,
                     QorColors::textMuted());
    const QString caption = item.value(u"caption").toString();
    if (!caption.isEmpty()) {
      p.setFont(captionFont);
      p.setPen(QorColors::textSecondary());
      const QRectF line(box.left() + 6, box.bottom() - cm.height() - 6, box.width() - 12, cm.height());
      p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, cm.elidedText(caption, Qt::ElideRight, int(line.width())));
    }
  }
}

}  // namespace qor
