/*
 * Loads one rider's events through an RPC and lays them out as rows of icon, title, subtitle and
 * date. The constructor stores the options and then calls start(); fetchData() gets the list from
 * loadActivity() and drops the kinds that were not asked for. From the load state and the options,
 * buildContent() returns nothing, a spinner, or the title over the error, the empty text or the
 * rows. activityRow() leaves out a subtitle or date that the JSON lacks.
 */
#include "app/core/widgets/rider_blocks/rider_activity_feed.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/json_readers.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>

#include <cmath>

namespace qor {

namespace {

constexpr int kIconSize = 18;

struct KindLook {
  char16_t icon;
  QColor color;
};

// Matches the kind exactly; an unknown or empty kind falls through to the muted dot, so its row
// still shows.
KindLook lookOf(const QString& kind) {
  if (kind == u"race") return {0xe153, QorColors::jerseyYellow()};         // flag
  if (kind == u"joined_team") return {0xe7f0, QorColors::success()};       // group_add
  if (kind == u"left_team") return {0xe9ba, QorColors::textMuted()};       // logout
  if (kind == u"milestone")                                                // emoji_events
    return {0xea65, QorColors::legible(QColor::fromRgba(0xFFA855F7))};
  return {0xe061, QorColors::textMuted()};  // fiber_manual_record
}

// Empty when the key is missing, null or holds anything but a string: a number 7 under "title"
// reads as no text, not as "7".
QString textOf(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1String(key));
  return v.isString() ? v.toString() : QString();
}

// An event's icon in its kind's colour.
class ActivityIcon : public QWidget {
 public:
  ActivityIcon(KindLook look, QWidget* parent = nullptr) : QWidget(parent), look_(look) {
    setFixedSize(kIconSize, kIconSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The dot is drawn at 10 px, the other icons at 18; the widget stays 18 px square either way,
    // so the titles line up from row to row.
    drawMaterialIcon(p, rect(), look_.icon, look_.icon == 0xe061 ? 10 : kIconSize, look_.color);
  }

 private:
  KindLook look_;
};

// The event's title on at most two lines, the second cut with an ellipsis.
class ActivityTitle : public QLabel {
 public:
  explicit ActivityTitle(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QorType::bodyStyle(QorColors::textPrimary()).applyTo(this);
    // Room for two lines plus one pixel: a line spacing of 17 gives 34 + 1 = 35. The style is
    // applied first, since the metrics are those of the label's current font.
    setMaximumHeight(int(std::ceil(fontMetrics().lineSpacing() * 2)) + 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    QTextLayout layout(text(), font());
    layout.beginLayout();
    const QFontMetricsF m(font());
    qreal y = 0;
    for (int n = 0; n < 2; ++n) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width());
      // Only the second line can be cut, and only if text remains after it. In a text of 90
      // characters, a second line that starts at 40 and holds 38 ends at 78 and is elided; one
      // that holds 50 ends at 90 and is drawn whole.
      const bool last = n == 1 && line.textStart() + line.textLength() < text().size();
      if (last) {
        // The elision gets everything from the second line's start on; the part that wrapped onto
        // the line could fit the width by itself and would then show no ellipsis.
        const QString rest = text().mid(line.textStart());
        p.drawText(QPointF(0, y + m.ascent()), m.elidedText(rest, Qt::ElideRight, width()));
      } else {
        p.drawText(QPointF(0, y + m.ascent()), text().mid(line.textStart(), line.textLength()).trimmed());
      }
      y += m.lineSpacing();
    }
    layout.endLayout();
  }
};

QWidget* activityRow(const QJsonObject& row, const QDate& today) {
  using namespace ui;
  const QString kind = textOf(row, "kind");
  auto* title = new ActivityTitle(textOf(row, "title"));
  title->setObjectName(QStringLiteral("activity-title"));
  std::vector<Item> texts{title};
  const QString subtitle = textOf(row, "subtitle");
  if (!subtitle.isEmpty()) {
    auto* sub = new QorTextLine(subtitle);
    sub->setObjectName(QStringLiteral("activity-subtitle"));
    sub->setTextFont(QorType::captionStyle().font);
    sub->setColor(&QorColors::textMuted);
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts.push_back(sub);
  }
  std::vector<Item> items{align(new ActivityIcon(lookOf(kind)), Qt::AlignTop), Space{10},
                          grow(Column{texts}.widget())};
  // When no time can be read from "at", both the date and the gap before it are left out.
  if (const std::optional<QDateTime> at = readLocalDateTime(row.value(QStringLiteral("at")))) {
    auto* date = qorPlainLabel(activityShortDate(*at, today), QorType::captionStyle(QorColors::textMuted()),
                               QStringLiteral("activity-date"));
    date->setWordWrap(false);
    items.push_back(Space{8});
    items.push_back(align(date, Qt::AlignTop));
  }
  QWidget* w = Row{padding(0, 4), items}.widget();
  w->setObjectName(QStringLiteral("activity-row"));
  w->setProperty("activityKind", kind);
  return w;
}

}  // namespace

QCoro::Task<QList<QJsonObject>> loadActivity(QString riderId) {
  QJsonObject args{{QStringLiteral("p_rider_id"), riderId}};
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_activity_feed"), std::move(args));
  if (!answer.isArray()) throw Error(QStringLiteral("StateError"), QStringLiteral("fn_rider_activity_feed: the answer is not a list"));
  QList<QJsonObject> rows;
  for (const QJsonValue& v : answer.toArray()) {
    // One bad row fails the whole answer; the rows read before it are not returned.
    if (!v.isObject()) throw Error(QStringLiteral("StateError"), QStringLiteral("fn_rider_activity_feed: a row is not an object"));
    rows.append(v.toObject());
  }
  co_return rows;
}

QString activityShortDate(const QDateTime& at, const QDate& today) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Converted to local time first, so the day can differ from the stored one: 23:30 UTC on 4 March
  // is already 5 March at UTC+1 and gives "Mar 5".
  const QDate date = at.toLocalTime().date();
  // An invalid date has month 0, which would index the table at -1.
  if (!date.isValid()) return {};
  const QString month = QString::fromLatin1(kMonths[date.month() - 1]);
  if (date.year() == today.year()) return month + u' ' + QString::number(date.day());
  return month + u' ' + QString::number(date.year());
}

// The base is initialised before options_, so the padding is read before the options are moved
// from. After that only options_ holds the values, which is why the body takes the key from it.
// start() comes last because loading and building read options_.
RiderActivityFeed::RiderActivityFeed(QString riderId, Options options, QWidget* parent)
    : SelfLoadingBlock(std::move(riderId), options.padding, nullptr, parent), options_(std::move(options)) {
  setObjectName(options_.key.isEmpty() ? QStringLiteral("rider-activity-feed") : options_.key);
  start();
}

QList<QJsonObject> RiderActivityFeed::rows() const {
  if (failure() || !data()) return {};
  return *data();
}

// The kinds are copied and the id is read before the wait; afterwards only locals are used, so the
// coroutine does not touch the widget once it resumes. An unset filter keeps every row, a set but
// empty one keeps none.
QCoro::Task<QList<QJsonObject>> RiderActivityFeed::fetchData() {
  const std::optional<QSet<QString>> kinds = options_.kinds;
  QList<QJsonObject> answered = co_await loadActivity(itemId());
  if (!kinds) co_return answered;
  QList<QJsonObject> kept;
  for (const QJsonObject& row : answered)
    if (kinds->contains(textOf(row, "kind"))) kept.append(row);
  co_return kept;
}

QWidget* RiderActivityFeed::failureLine() {
  using namespace ui;
  const std::exception_ptr error = failure();
  auto* text = qorFlowLabel(loadErrorText(error, QStringLiteral("Could not load this.")),
                            QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("activity-feed-error"));
  auto* retry = new QPushButton(QStringLiteral("Retry"));
  retry->setObjectName(QStringLiteral("activity-feed-retry"));
  qorSetButtonKind(retry, QorButtonKind::outlined);
  retry->setMinimumSize(44, 44);
  QObject::connect(retry, &QPushButton::clicked, this, [this] { this->retry(); });
  return Row{gap(8), grow(text), retry}.widget();
}

// Loading and failure are tested apart from emptiness, because rows() is empty in those cases too
// and they would pass for a rider without events.
QWidget* RiderActivityFeed::buildContent() {
  using namespace ui;
  if (!isLoaded()) {
    if (!options_.emptyText) return nullptr;
    auto* spinner = new QorSpinner(16);
    spinner->setObjectName(QStringLiteral("activity-feed-spinner"));
    return Row{Stretch{}, spinner, Stretch{}}.widget();
  }
  const QList<QJsonObject> kept = rows();
  if (!options_.emptyText && (failure() || kept.isEmpty())) return nullptr;
  std::vector<Item> items{qorPlainLabel(options_.title, QorType::captionStyle(QorColors::textMuted()),
                                        QStringLiteral("activity-feed-title")),
                          Space{6}};
  if (failure()) {
    items.push_back(failureLine());
  } else if (kept.isEmpty()) {
    // emptyText has a value here: the return above took the case of no rows without one.
    items.push_back(qorFlowLabel(*options_.emptyText, QorType::bodyStyle(QorColors::textMuted()),
                                 QStringLiteral("activity-feed-empty")));
  } else {
    // Read once per build, so the rows are all compared with the same date, even around midnight.
    const QDate today = clock().nowDateTime().toLocalTime().date();
    // The limit counts rows after the kind filter: with 20 rows kept and a limit of 15, the first
    // 15 are shown. A limit of 0 leaves the title alone.
    for (qsizetype i = 0; i < kept.size() && i < options_.limit; ++i) items.push_back(activityRow(kept[i], today));
  }
  QWidget* column = Column{items}.widget();
  return column;
}

}  // namespace qor
