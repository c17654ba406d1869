/*
 * Fills a rider's sheet with blocks that each fetch their own data and add their content once it
 * has arrived: pictures, milestones, team history and attributes. RiderSheetBlock holds the shared
 * path: a section's constructor calls start, load awaits that section's read, and showItems hands
 * the rows to its build and lays out the widget that comes back. The rows stay plain JSON objects
 * until build, so absent or mistyped fields are dealt with there and in its helpers. Separately,
 * CompareRadarPainter draws the ratings of one or more series over a shared seven-axis grid, with
 * the axis labels doubling as the keys of the values.
 */
#include "app/features/peloton/v2/rider_sheet_sections.h"

#include "app/core/widgets/rider_blocks/rider_attribute_groups_block.h"
#include "app/core/widgets/rider_blocks/rider_attribute_radar.h"
#include "app/core/widgets/rider_blocks/rider_capacities_block.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/image/image_view.h"
#include "lib/ui/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

constexpr int kBlockGap = 18;

// Anything but an array reads as an empty list, because toArray then gives an empty array, and
// entries that are not objects are dropped. The build methods can therefore take every item as an
// object, though not its fields as present.
QList<QJsonObject> objectsOf(const QJsonValue& answer) {
  QList<QJsonObject> out;
  for (const QJsonValue& v : answer.toArray())
    if (v.isObject()) out.append(v.toObject());
  return out;
}

// Upper-cases the text itself, so callers pass it in normal case.
QLabel* heading(const QString& text) {
  QLabel* label = qorPlainLabel(text.toUpper(), QorTextStyle{QorType::font(11, 700), QorColors::textMuted(), {}});
  label->setWordWrap(false);
  return label;
}

// Gives no time for null, for a value that is not a string and for text that neither ISO format
// can parse. Callers must treat that as "not known".
std::optional<QDateTime> readTime(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
  if (!t.isValid()) t = QDateTime::fromString(v.toString(), Qt::ISODate);
  if (!t.isValid()) return std::nullopt;
  return t;
}

// The reads, made outside the coroutines that run them.
backend::RestQuery galleryQuery(const QString& riderId) {
  // Highest display_order first, and among equal ones the latest created_at; rows without a value
  // go last in both orders. At most 20 rows come back, so the strip never holds more pictures than
  // that.
  return SupabaseService::client()
      .from(QStringLiteral("rider_gallery"))
      .select(QStringLiteral("id, image_url, caption"))
      .eq(QStringLiteral("rider_id"), riderId)
      .order(QStringLiteral("display_order"), backend::Order::Desc, backend::Nulls::Last)
      .order(QStringLiteral("created_at"), backend::Order::Desc, backend::Nulls::Last)
      .limit(20);
}

// Asks for one row at most, since the radar section builds from the first row only. A rider
// without a row gives an empty list and so no section.
backend::RestQuery attributesQuery(const QString& riderId) {
  return SupabaseService::client()
      .from(QStringLiteral("rider_attributes"))
      .select(QStringLiteral("sprint, climbing, time_trial, endurance, acceleration, recovery, "
                             "technical_descent, long_tt_ability, resistance"))
      .eq(QStringLiteral("rider_id"), riderId)
      .limit(1);
}

struct RpcCall {
  QString name;
  QJsonObject args;
};

// The parameter name is an argument because the two functions called here name theirs differently:
// "p_rider" for the palmares, "p_rider_id" for the team history.
RpcCall rpcCall(const char* name, const char* parameter, const QString& riderId) {
  return {QString::fromLatin1(name), QJsonObject{{QString::fromLatin1(parameter), riderId}}};
}

// A box in the surface colour with a subtle border, painted.
class BorderBox : public QWidget {
 public:
  BorderBox(QColor fill, qreal radius, QWidget* parent = nullptr) : QWidget(parent), fill_(fill), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(fill_);
    // The inset of half a pixel puts the middle of the 1 px pen on pixel centres. Drawn on rect()
    // itself, half of the line would fall outside the widget and be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  QColor fill_;
  qreal radius_;
};

class Dot : public QWidget {
 public:
  Dot(QColor color, QWidget* parent = nullptr) : QWidget(parent), color_(color) { setFixedSize(8, 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(rect());
  }

 private:
  QColor color_;
};

class IconGlyph : public QWidget {
 public:
  // The size serves both as the widget's fixed side and as the size the icon is drawn at, so the
  // glyph fills its box.
  IconGlyph(char16_t icon, int size, QColor color, QWidget* parent = nullptr)
      : QWidget(parent), icon_(icon), size_(size), color_(color) {
    setFixedSize(size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, rect(), icon_, size_, color_);
  }

 private:
  char16_t icon_;
  int size_;
  QColor color_;
};

// Shared by ImageView, as its broken painter, and by BrokenPicture, so a picture that fails to
// load and one that is never requested look the same. The corner radius of 6 matches the one set
// on the gallery pictures. The painter's pen, brush and render hint are left changed.
void paintBroken(QPainter& p, const QRect& r) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(r, 6, 6);
  drawMaterialIcon(p, r, 0xe3ad, 24, QorColors::textMuted());
}

// The box a picture that cannot be shown leaves in its place.
class BrokenPicture : public QWidget {
 public:
  // The same 96 by 72 as a gallery picture, so a broken cell keeps the strip's rhythm.
  explicit BrokenPicture(QWidget* parent) : QWidget(parent) { setFixedSize(96, 72); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintBroken(p, rect());
  }
};

}  // namespace

// --- the reading block ------------------------------------------------------

RiderSheetBlock::RiderSheetBlock(QString riderId, QWidget* parent) : QWidget(parent), riderId_(std::move(riderId)) {
  // No margins and no spacing: until showItems adds something, the layout asks for no room in the
  // sheet.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

// Called at the end of each section's constructor rather than in this class's own, because load
// calls read and build, and during the base constructor those calls would not reach the section's
// overrides.
void RiderSheetBlock::start() { startDetached(load(QPointer<RiderSheetBlock>(this))); }

// Works through a QPointer instead of `this`, since the sheet can be closed while the read is
// still running. The pointer must be checked again after each co_await before any member is
// touched.
QCoro::Task<> RiderSheetBlock::load(QPointer<RiderSheetBlock> self) {
  if (!self) co_return;
  Settled<QList<QJsonObject>> answer = co_await settle(self->read(self->riderId_));
  if (!self) co_return;
  // Set for a failed read as well as a good one: it says that the read has ended, not that there
  // is something to show.
  self->loaded_ = true;
  if (answer.failure) {
    // A failure is passed on as an empty list only when the section asks for that; otherwise the
    // block simply stays as it is.
    if (self->failureReadsAsEmpty()) self->showItems({});
    co_return;
  }
  self->showItems(*answer.value);
}

// The gap is added together with the content, so a block whose build returns null takes up neither
// content nor gap. Each call appends to the layout without removing earlier content, so it is
// meant to run once per block, as load does.
void RiderSheetBlock::showItems(const QList<QJsonObject>& items) {
  QWidget* content = build(items);
  if (!content) return;
  content->setParent(this);
  layout_->addWidget(content);
  layout_->addSpacing(kBlockGap);
  updateGeometry();
}

// --- gallery ------------------------------------------------------------------

RiderGalleryStrip::RiderGalleryStrip(QString riderId, QWidget* parent) : RiderSheetBlock(std::move(riderId), parent) {
  setObjectName(QStringLiteral("rider-gallery"));
  start();
}

// Needs a valid https URL with a host and a path below the public storage folder; plain http, a
// relative path or another folder gives false. The test looks at the text alone and requests
// nothing.
bool RiderGalleryStrip::isLoadable(const QString& imageUrl) {
  const QUrl url(imageUrl);
  return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty() &&
         url.path().startsWith(u"/storage/v1/object/public/");
}

// The id is taken by value so that the coroutine frame has its own copy across the await. Nothing
// after the await may use a member, as the block can be gone by then; the other sections' reads
// keep to the same rule. The query is a local for a similar reason: it lives in the frame while
// execute() is suspended.
QCoro::Task<QList<QJsonObject>> RiderGalleryStrip::read(QString riderId) {
  const backend::RestQuery query = galleryQuery(riderId);
  const auto result = co_await query.execute();
  co_return objectsOf(result.data);
}

QWidget* RiderGalleryStrip::build(const QList<QJsonObject>& items) {
  if (items.isEmpty()) return nullptr;
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(heading(QStringLiteral("Gallery")));
  auto* strip = new QWidget;
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  for (const QJsonObject& item : items) {
    const QString url = item.value(u"image_url").toString();
    if (url.isEmpty()) continue;  // a row without a picture takes no room
    auto* cell = new QWidget(strip);
    cell->setObjectName(QStringLiteral("rider-gallery-item"));
    auto* cellColumn = new QVBoxLayout(cell);
    cellColumn->setContentsMargins(0, 0, 0, 0);
    cellColumn->setSpacing(2);
    // Anything but a public storage object over https stays the broken box.
    if (isLoadable(url)) {
      auto* picture = new ImageView(cell);
      picture->setObjectName(QStringLiteral("rider-gallery-picture"));
      picture->setFixedSize(96, 72);
      picture->setCornerRadius(6);
      picture->setBrokenPainter(&paintBroken);
      // The requested size is twice the 96 by 72 box in each direction, which keeps the picture
      // sharp on screens with two device pixels per logical one.
      picture->setSource(QUrl(url), QSize(192, 144));
      cellColumn->addWidget(picture);
    } else {
      auto* broken = new BrokenPicture(cell);
      broken->setObjectName(QStringLiteral("rider-gallery-broken"));
      cellColumn->addWidget(broken);
    }
    const QString caption = item.value(u"caption").toString();
    if (!caption.isEmpty()) {
      // Created without text because the caption is cut to 96 px with the label's own font
      // metrics, which exist only once the label does. The fixed width keeps a long caption from
      // widening its cell beyond the picture.
      QLabel* label = qorPlainLabel(QString(), QorTextStyle{QorType::font(11), QorColors::textMuted(), {}},
                                    QStringLiteral("rider-gallery-caption"));
      label->setWordWrap(false);
      label->setFixedWidth(96);
      label->setText(label->fontMetrics().elidedText(caption, Qt::ElideRight, 96));
      label->setToolTip(QString());
      cellColumn->addWidget(label);
    }
    // Pushes picture and caption to the top, so cells with and without a caption line up.
    cellColumn->addStretch(1);
    row->addWidget(cell);
  }
  row->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the strip widen to the visible area when there are few pictures, where the stretch at the
  // row's end keeps them to the left. With more pictures than fit, the strip scrolls sideways.
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for the 72 px picture, the 2 px spacing and 22 px more for the caption line. Changing the
  // picture's height means changing this too.
  scroll->setFixedHeight(96);
  scroll->setWidget(strip);
  column->addWidget(scroll);
  return box;
}

// --- palmares -----------------------------------------------------------------

RiderPalmaresSection::RiderPalmaresSection(QString riderId, QWidget* parent)
    : RiderSheetBlock(std::move(riderId), parent) {
  setObjectName(QStringLiteral("rider-palmares"));
  start();
}

// Looks the key up in a fixed table and otherwise makes a label from the key itself, so a
// milestone this code does not know still gets a readable chip. For example "first_solo_win"
// becomes "First solo win" with the general icon.
MilestoneMeta RiderPalmaresSection::metaFor(const QString& key) {
  struct Known {
    const char* key;
    char16_t icon;
    const char* label;
  };
  static constexpr std::array<Known, 10> kKnown{{
      {"onboarding_completed", 0xe85d, "Onboarded"},
      {"first_team_join", 0xe7ef, "First team"},
      {"first_race_completed", 0xe153, "First race"},
      {"ten_races_completed", 0xe52f, "10 races"},
      {"first_contract_signed", 0xe3c9, "First contract"},
      {"first_podium", 0xea23, "First podium"},
      {"first_stage_win", 0xea3f, "First stage win"},
      {"first_jersey_lead", 0xf19e, "First jersey lead"},
      {"first_renewal", 0xe863, "First renewal"},
      {"first_promotion", 0xe8e5, "Moved up a division"},
  }};
  for (const Known& k : kKnown)
    if (key == QLatin1String(k.key)) return {k.icon, QString::fromUtf8(k.label)};
  QString words = key;
  words.replace(u'_', u' ');
  // The check matters for an item without a "key": the text is then empty and words[0] would be
  // out of range. Such an item gets a chip with the icon and an empty label.
  if (!words.isEmpty()) words[0] = words[0].toUpper();
  return {0xe83a, words};
}

QCoro::Task<QList<QJsonObject>> RiderPalmaresSection::read(QString riderId) {
  const RpcCall c = rpcCall("fn_rider_palmares", "p_rider", riderId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(c.name, c.args);
  co_return objectsOf(answer);
}

QWidget* RiderPalmaresSection::build(const QList<QJsonObject>& items) {
  if (items.isEmpty()) return nullptr;
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(heading(QStringLiteral("Palmares")));
  auto* chips = new QWidget;
  auto* flow = new ui::FlowLayout(chips);
  // The chips wrap onto further lines when the sheet is narrow, with 8 px between them in both
  // directions.
  flow->setSpacings(8, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const QJsonObject& item : items) {
    const MilestoneMeta meta = metaFor(item.value(u"key").toString());
    auto* chip = new BorderBox(QorColors::surfaceLight(), 6, chips);
    chip->setObjectName(QStringLiteral("rider-palmares-chip"));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(6);
    row->addWidget(new IconGlyph(meta.icon, 14, QorColors::jerseyYellow(), chip));
    QLabel* label = qorPlainLabel(meta.label, QorTextStyle{QorType::font(12, 700), QorColors::textPrimary(), {}},
                                  QStringLiteral("rider-palmares-label"));
    label->setWordWrap(false);
    row->addWidget(label);
    flow->addWidget(chip);
  }
  column->addWidget(chips);
  return box;
}

// --- team history -------------------------------------------------------------

RiderTeamHistorySection::RiderTeamHistorySection(QString riderId, QWidget* parent)
    : RiderSheetBlock(std::move(riderId), parent) {
  setObjectName(QStringLiteral("rider-team-history"));
  start();
}

// Month and year with fixed English names, whatever the system's locale. The date is read in the
// time's own zone, without conversion to local time, so 2024-03-31T23:30Z gives "Mar 2024"
// everywhere.
QString RiderTeamHistorySection::shortDate(const QDateTime& time) {
  static const std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDate d = time.date();
  // An invalid date has month 0, so the clamp keeps the index within the twelve names.
  return QString::fromLatin1(kMonths[std::clamp(d.month(), 1, 12) - 1]) + u' ' + QString::number(d.year());
}

// Turns one entry into title, subtitle and dot colour. Joined 2023-01-05, left 2024-06-30 with
// reason "transferred" gives "Jan 2023 → Jun 2024 · TRANSFERRED"; an active entry without an end
// gives "Jan 2023 → Present".
TeamHistoryLine RiderTeamHistorySection::historyLine(const QJsonObject& entry) {
  const QJsonValue nameValue = entry.value(u"team_name");
  // Only a missing or non-string name gets the substitute; an empty string is kept as it is.
  const QString name = nameValue.isString() ? nameValue.toString() : QStringLiteral("Unknown team");
  const QString tag = entry.value(u"team_tag").toString();
  const QJsonValue reasonValue = entry.value(u"reason");
  // A missing or null reason counts as active. An empty string does not: it adds nothing to the
  // subtitle and gets the muted dot.
  const QString reason = reasonValue.isString() ? reasonValue.toString() : QStringLiteral("active");
  const std::optional<QDateTime> joined = readTime(entry.value(u"joined_at"));
  const std::optional<QDateTime> left = readTime(entry.value(u"left_at"));
  QString dates;
  // Without a readable joining time there are no dates at all, even when the leaving time is
  // known. A leaving time that is absent or cannot be parsed reads as "Present".
  if (joined)
    dates = shortDate(*joined) + QStringLiteral(" → ") + (left ? shortDate(*left) : QStringLiteral("Present"));
  QStringList parts;
  if (!dates.isEmpty()) parts << dates;
  // "active" is left out of the text because the dot's colour already shows it.
  if (reason != u"active" && !reason.isEmpty()) parts << reason.toUpper();
  TeamHistoryLine line;
  line.title = tag.isEmpty() ? name : name + QStringLiteral(" (") + tag + u')';
  line.subtitle = parts.join(QStringLiteral(" · "));
  if (reason == u"active") {
    line.dot = QorColors::success();
  } else if (reason == u"transferred") {
    line.dot = QorColors::legible(QColor::fromRgba(0xFFA855F7));
  } else if (reason == u"dissolved") {
    line.dot = QorColors::error();
  } else {
    line.dot = QorColors::textMuted();
  }
  return line;
}

QCoro::Task<QList<QJsonObject>> RiderTeamHistorySection::read(QString riderId) {
  const RpcCall c = rpcCall("fn_rider_team_history", "p_rider_id", riderId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(c.name, c.args);
  co_return objectsOf(answer);
}

QWidget* RiderTeamHistorySection::build(const QList<QJsonObject>& items) {
  if (items.isEmpty()) return nullptr;
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(heading(QStringLiteral("Team history")));
  column->addSpacing(4);
  for (const QJsonObject& item : items) {
    const TeamHistoryLine line = historyLine(item);
    auto* row = new BorderBox(QorColors::surface(), 8);
    row->setObjectName(QStringLiteral("rider-team-history-row"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(10, 10, 10, 10);
    h->setSpacing(10);
    h->addWidget(new Dot(line.dot, row), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(qorFlowLabel(line.title, QorTextStyle{QorType::font(14, 700), QorColors::textPrimary(), {}},
                                  QStringLiteral("rider-team-history-title")));
    // Skipped when empty, so that an entry with neither dates nor a reason to show does not keep a
    // blank second line.
    if (!line.subtitle.isEmpty())
      texts->addWidget(qorFlowLabel(line.subtitle, QorTextStyle{QorType::font(12), QorColors::textMuted(), {}},
                                    QStringLiteral("rider-team-history-subtitle")));
    h->addLayout(texts, 1);
    // Every row brings 4 px above and 4 px below. Two rows are thus 8 px apart, and the first is 8
    // px below the heading together with the 4 px added there.
    column->addSpacing(4);
    column->addWidget(row);
    column->addSpacing(4);
  }
  return box;
}

// --- radar --------------------------------------------------------------------

RiderRadarSection::RiderRadarSection(QString riderId, QWidget* parent) : RiderSheetBlock(std::move(riderId), parent) {
  setObjectName(QStringLiteral("rider-radar"));
  start();
}

QCoro::Task<QList<QJsonObject>> RiderRadarSection::read(QString riderId) {
  const backend::RestQuery query = attributesQuery(riderId);
  const auto result = co_await query.execute();
  co_return objectsOf(result.data);
}

QWidget* RiderRadarSection::build(const QList<QJsonObject>& items) {
  if (items.isEmpty()) return nullptr;
  // One set of attributes feeds the chart and both blocks below it, so the three cannot show
  // different numbers.
  const RiderAttributes attributes = RiderAttributes::fromMap(items.first());
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(heading(QStringLiteral("Attributes")));
  auto* radar = new RiderAttributeRadar(attributes, 220, QColor::fromRgba(0xFFF5D20A), box);
  radar->setObjectName(QStringLiteral("rider-radar-chart"));
  column->addWidget(radar, 0, Qt::AlignHCenter);
  column->addWidget(new RiderAttributeGroupsBlock(attributes, box));
  column->addWidget(new RiderCapacitiesBlock(attributes, 7, box));
  return box;
}

// The keys must be the same strings as CompareRadarPainter::axes(), since paint looks the values
// up by them; a key that does not match is drawn as rating 30, at the centre. The long time trial
// and resistance attributes have no axis here.
QHash<QString, int> radarValues(const RiderAttributes& a) {
  return {{QStringLiteral("SPR"), a.sprint},    {QStringLiteral("CLM"), a.climbing},
          {QStringLiteral("TT"), a.timeTrial},  {QStringLiteral("END"), a.endurance},
          {QStringLiteral("ACC"), a.acceleration}, {QStringLiteral("REC"), a.recovery},
          {QStringLiteral("DSC"), a.technicalDescent}};
}

// --- radar painter ------------------------------------------------------------

const QStringList& CompareRadarPainter::axes() {
  static const QStringList kAxes{QStringLiteral("SPR"), QStringLiteral("CLM"), QStringLiteral("TT"),
                                 QStringLiteral("END"), QStringLiteral("ACC"), QStringLiteral("REC"),
                                 QStringLiteral("DSC")};
  return kAxes;
}

CompareRadarPainter::CompareRadarPainter(QList<CompareRadarSeries> series, QColor gridColor, QColor labelColor,
                                         std::optional<QString> fontFamily)
    : series_(std::move(series)), gridColor_(gridColor), labelColor_(labelColor), fontFamily_(std::move(fontFamily)) {}

// The point on axis `index` at share `t` of the radius: 0 is the centre, 1 the outer ring, and
// more than 1 lies outside it, where the labels go. The shorter side must be above 56, or no
// radius is left.
QPointF CompareRadarPainter::at(QSizeF size, int index, double t) {
  const QPointF c(size.width() / 2, size.height() / 2);
  // The 28 keeps room for the labels. At 220 by 220 the radius is 110 - 28 = 82, and a label at
  // 1.16 sits about 95 from the centre, still inside the half side of 110.
  const double r = std::min(size.width(), size.height()) / 2 - 28;
  // The quarter turn taken off puts axis 0 straight up. As y grows downwards on screen, higher
  // indexes go clockwise.
  const double theta = 2 * std::numbers::pi * index / 7 - std::numbers::pi / 2;
  return c + QPointF(std::cos(theta), std::sin(theta)) * r * t;
}

// Maps ratings 30 to 90 onto 0 to 1: 45 gives 0.25, 60 gives 0.5, and anything below 30 or above
// 90 stops at the centre or the outer ring. Dividing by 60.0 rather than 60 avoids integer
// division.
double CompareRadarPainter::fraction(int rating) { return std::clamp((rating - 30) / 60.0, 0.0, 1.0); }

// Draws the grid first, then axes with labels, then the series in list order, so a later series
// lies over an earlier one. The save and restore around it hand the painter back to the caller
// unchanged.
void CompareRadarPainter::paint(QPainter& p, QSizeF size) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPen grid(gridColor_, 1);
  p.setPen(grid);
  p.setBrush(Qt::NoBrush);
  // By the scale of fraction(), the four rings stand for ratings 45, 60, 75 and 90.
  for (double t : {0.25, 0.5, 0.75, 1.0}) {
    QPolygonF ring;
    for (int i = 0; i < 7; ++i) ring << at(size, i, t);
    p.drawPolygon(ring);
  }
  QFont font = QorType::font(12, 800);
  if (fontFamily_) font.setFamily(*fontFamily_);
  for (int i = 0; i < 7; ++i) {
    // Set again on each pass because the label drawn at the end of the previous one left its own
    // colour in the pen.
    p.setPen(grid);
    p.drawLine(at(size, i, 0), at(size, i, 1.0));
    p.setPen(labelColor_);
    p.setFont(font);
    const QPointF centre = at(size, i, 1.16);
    const QRectF box(centre.x() - 30, centre.y() - 10, 60, 20);
    p.drawText(box, Qt::AlignCenter, axes()[i]);
  }
  for (const CompareRadarSeries& s : series_) {
    QPolygonF shape;
    // A rating that a series lacks counts as 30, which is the centre, so the shape always has
    // seven corners.
    for (int i = 0; i < 7; ++i) shape << at(size, i, fraction(s.values.value(axes()[i], 30)));
    QColor fill = s.color;
    // The thin fill lets the grid and the series below show through; outline and dots are drawn
    // afterwards in the full colour, so they are not dulled by it.
    fill.setAlphaF(0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(shape);
    p.setPen(QPen(s.color, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(s.color);
    for (const QPointF& pt : std::as_const(shape)) p.drawEllipse(pt, 3, 3);
  }
  p.restore();
}

}  // namespace qor
