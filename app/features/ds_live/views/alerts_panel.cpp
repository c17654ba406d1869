/*
 * Builds the alerts panel in one go from the controller's current snapshot: the constructor makes
 * the chip, the alert cards or the calm line, and the log rows, and puts them in a scroll area
 * inside a titled panel. Nothing here listens for changes, so new data needs a new panel. The
 * static log() functions merge alerts and race calls into one list, apart from any widget, and
 * each entry becomes a LogLine.
 */
#include "app/features/ds_live/views/alerts_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/live_alert_card.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/ui/layout/layout_builder.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {
namespace {

constexpr char16_t kCall = 0xef49;  // campaign, as on the alert card
constexpr char16_t kCheckCircle = 0xe86c;

QorTextLine* textLine(const QString& text, const QorTextStyle& style) {
  auto* line = new QorTextLine(text);
  line->setTextFont(style.font);
  line->setColor(style.color);
  return line;
}

}  // namespace

// ---- LogLine ---------------------------------------------------------------

LogLine::LogLine(const LiveLogEntry& entry, QWidget* parent) : QWidget(parent), entry_(entry) {
  setAccessibleName(entry_.text);
  QorTextLine* time = textLine(timeText(), LiveStyle::number(12, QorColors::textMuted(), std::nullopt, 500));
  time->setTabular(true);
  QColor tone = entry_.color;
  // Scales the alpha the colour already has: 0.5 becomes 0.4.
  tone.setAlphaF(float(tone.alphaF() * 0.8));
  QorTextLine* text = textLine(entry_.text, QorType::captionStyle(QorColors::textSecondary(), 500));
  // The text's own width is ignored, so a long entry takes the space left in the row instead of
  // widening the panel.
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  using namespace ui;
  Row{gap(6), time, new QorIconGlyph(entry_.icon, 13, tone), grow(text, 1)}.into(this);
}

QString LogLine::timeText() const {
  return LiveAlertCard::timeText(entry_.at);
}

// ---- LiveAlertsPanel -------------------------------------------------------

QList<LiveLogEntry> LiveAlertsPanel::log(const QList<LiveAlert>& alerts, const RaceCallFeedState& calls) {
  QList<LiveLogEntry> entries;
  for (const LiveAlert& a : alerts)
    entries.append({a.at, LiveStyle::severity(a.severity), liveAlertSymbol(a.kind), a.text});
  for (const RaceCallEvent& e : calls.events())
    if (!e.handover() && e.at) entries.append({*e.at, QorColors::textPrimary(), kCall, e.text});
  // Stable: of two entries at one moment, alerts stay ahead of calls.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LiveLogEntry& a, const LiveLogEntry& b) { return a.at > b.at; });
  // Cut after sorting, so the oldest entries go: of 20, the 8 oldest are dropped.
  if (entries.size() > kLogSize) entries.resize(kLogSize);
  return entries;
}

QList<LiveLogEntry> LiveAlertsPanel::log(const LiveRaceController& controller) {
  return log(controller.snapshot().alerts, controller.calls().state());
}

LiveAlertsPanel::LiveAlertsPanel(LiveRaceController& controller, LiveAlertsOptions options, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("ds-live-alerts"));
  const QList<LiveAlert> open = controller.snapshot().active();
  // The limit is raised to 0 because mid() takes a length of -1 as "all the rest".
  const QList<LiveAlert> kept = open.mid(0, std::max(0, options.maxAlerts));
  if (!kept.isEmpty()) {
    // Counts all open alerts, not just the cards: with 5 open and 3 kept it says "5 open". Its
    // colour is that of the first card.
    chip_ = new LiveChip(QStringLiteral("%1 open").arg(open.size()), LiveStyle::severity(kept.front().severity), true);
    chip_->setObjectName(QStringLiteral("ds-live-alerts-open"));
  }

  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // Asks for open alerts, not kept ones. With a card limit of 0 and an alert open, the panel shows
  // neither a card nor "All calm".
  if (open.isEmpty()) {
    calm_ = true;
    auto* calm = new QWidget;
    calm->setObjectName(QStringLiteral("ds-live-all-calm"));
    using namespace ui;
    Row{gap(8), new QorIconGlyph(kCheckCircle, 18, QorColors::success()),
        textLine(QStringLiteral("All calm"), QorType::bodyStyle(QorColors::textSecondary())), Stretch{}}
        .into(calm);
    column->addWidget(calm);
  }
  for (int i = 0; i < kept.size(); ++i) {
    LiveAlertCardOptions card;
    // An alert is fresh unless an earlier view showed it or its first-seen time is negative. An id
    // without a recorded time counts as 0 and so as fresh.
    card.fresh = !options.settled.contains(kept[i].id) &&
                 controller.alertFirstSeen().value(kept[i].id, Micros{0}) >= Micros{0};
    card.enterHint = i == 0;
    card.onSuggest = options.onSuggest;
    auto* view = new LiveAlertCard(kept[i], controller, card);
    cards_.append(view);
    column->addWidget(view);
  }
  if (options.showLog) {
    // 8 px above the heading (the list's gap), 4 px under it.
    auto* logBox = new QWidget;
    logBox->setObjectName(QStringLiteral("ds-live-race-log"));
    auto* logColumn = new QVBoxLayout(logBox);
    logColumn->setContentsMargins(0, 0, 0, 0);
    logColumn->setSpacing(2);
    logColumn->addWidget(textLine(QStringLiteral("RACE LOG"), LiveStyle::label()));
    logColumn->addSpacing(2);
    for (const LiveLogEntry& entry : log(controller)) {
      auto* line = new LogLine(entry);
      logLines_.append(line);
      logColumn->addWidget(line);
    }
    column->addWidget(logBox);
  }
  // The list is stretched to the viewport when it is shorter; this takes the spare height so the
  // cards stay at the top.
  column->addStretch(1);

  // Clipped, and it stops at its ends: the widget scroll area never bounces.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("ds-live-alerts-scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The list follows the viewport's width, which is why no horizontal scroll bar is needed.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(list);
  scroll->viewport()->setAutoFillBackground(false);
  // Has to come after setWidget(), which switches the fill on for the widget it is given.
  list->setAutoFillBackground(false);

  panel_ = new LivePanel(QStringLiteral("Alerts"), scroll, chip_, true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel_);
}

}  // namespace qor
