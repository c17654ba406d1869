/*
 * Builds the radio panel in one pass, inside the constructor: a count chip, a badge and first name
 * per roster rider, a freshness line, optional buttons and the line on where calls go. Nothing
 * here listens for changes, so a panel keeps the state it was built with and a new state needs a
 * new panel. Names with colours, the muted count and the route line are also stored as plain
 * values, which lets the cockpit compare two panels without reading their labels.
 */
#include "app/features/ds_live/views/comms_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/ds_live/views/radio_badge.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {
namespace {

constexpr char16_t kHeadset = 0xf01f;      // headset_mic
constexpr char16_t kRecordVoice = 0xe91f;  // record_voice_over

// Muted and deafened riders are still in the room, so their names take the primary text colour,
// not the dimmer one of riders outside it.
bool inRoom(RadioState state) {
  return state == RadioState::onRadio || state == RadioState::muted || state == RadioState::deafened;
}

QorTextLine* textLine(const QString& text, const QorTextStyle& style) {
  auto* line = new QorTextLine(text);
  line->setTextFont(style.font);
  line->setColor(style.color);
  return line;
}

// An empty `run` gives a disabled button without a connection, so the button keeps its place in
// the row.
QPushButton* radioButton(const QString& label, const QString& key, QorButtonKind kind, char16_t icon,
                         const std::function<void()>& run) {
  QPushButton* button = qorButton(label, key, kind, QorButtonTone::accent, icon);
  button->setMinimumSize(44, 44);
  button->setEnabled(static_cast<bool>(run));
  // The lambda keeps its own copy of `run`, as the reference may not outlive this call.
  if (run) QObject::connect(button, &QPushButton::clicked, button, [run] { run(); });
  return button;
}

}  // namespace

int liveSilentCount(const LiveRadioState& radio) {
  int n = 0;
  for (const RadioMemberState& m : radio.members)
    if (m.state == RadioState::muted || m.state == RadioState::deafened) ++n;
  return n;
}

QString liveCallRouteLine(bool practice, bool discord) {
  // Practice is tested first, so it decides the text even when `discord` is true.
  if (practice) return QStringLiteral("Practice: calls stay on this device");
  return discord ? QStringLiteral("Calls post in Team Radio on Discord and here")
                 : QStringLiteral("Calls reach the app only");
}

LiveCommsPanel::LiveCommsPanel(LiveRaceController& controller, LiveCommsOptions options, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("ds-live-comms"));
  const LiveRadioState& radio = controller.radio().presence().value();
  const QList<LiveRosterRider>& riders = controller.roster().riders;

  // Without radio data chip_ stays null, and the panel below is built without a chip.
  if (radio.available) {
    const int on = radio.onAirCount();
    // With eight riders, five on air give "5 of 8 on" in the warning colour and eight give the
    // success colour. An empty roster counts as complete, since 0 >= 0.
    const QColor tone = on >= riders.size() ? QorColors::success() : QorColors::warning();
    chip_ = new LiveChip(QStringLiteral("%1 of %2 on").arg(on).arg(riders.size()), tone, true, kHeadset);
    chip_->setObjectName(QStringLiteral("ds-live-radio-count"));
  }

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  auto* memberBox = new QWidget;
  auto* flow = new ui::FlowLayout(memberBox);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(12, 6);
  for (const LiveRosterRider& rider : riders) {
    // Empty for a rider the radio knows nothing about: the name then stays in the muted colour.
    // Being on air is tested before being in the room, so it wins when both hold.
    const std::optional<RadioMemberState> state = radio.of(rider.rk);
    QColor color = QorColors::textMuted();
    if (state && state->onAir)
      color = QorColors::success();
    else if (state && inRoom(state->state))
      color = QorColors::textPrimary();
    // The text before the first space: "Anna Berg" gives "Anna", and a name without a space is
    // kept whole.
    const QString first = rider.name.section(QLatin1Char(' '), 0, 0);
    members_.append({first, color});
    auto* entry = new QWidget;
    entry->setObjectName(QStringLiteral("ds-live-radio-") + rider.rk);
    QorTextStyle nameStyle = QorType::captionStyle(color, 700);
    nameStyle.font.setPixelSize(12);
    using namespace ui;
    Row{gap(4), new RadioBadge(state, 15), textLine(first, nameStyle)}.into(entry);
    flow->addWidget(entry);
  }
  column->addWidget(memberBox);

  auto* status = new QHBoxLayout;
  status->setContentsMargins(0, 0, 0, 0);
  status->addWidget(new RadioFreshness(radio, controller.now()));
  status->addStretch(1);
  // At zero silentText_ stays empty and no label is added.
  if (const int silent = liveSilentCount(radio); silent > 0) {
    silentText_ = QStringLiteral("%1 muted").arg(silent);
    status->addWidget(textLine(silentText_, QorType::captionStyle(QorColors::warning(), 600)));
  }
  column->addLayout(status);

  if (!options.compact) {
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    QPushButton* join = radioButton(QStringLiteral("Join Team Radio"), QStringLiteral("ds-live-join-radio"),
                                    QorButtonKind::filled, kHeadset, options.onJoinRadio);
    // Ignoring the label's preferred width lets the stretch below give this button the room the
    // 1:1 button leaves.
    join->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QPushButton* one = radioButton(QStringLiteral("1:1"), QStringLiteral("ds-live-one-to-one"), QorButtonKind::outlined,
                                   kRecordVoice, options.onOneToOne);
    buttons->addWidget(join, 1);
    buttons->addWidget(one);
    column->addLayout(buttons);
  }

  const std::optional<RaceCallContext>& context = controller.calls().context();
  // A missing call context counts as not being on Discord.
  routeText_ = liveCallRouteLine(controller.practice() != nullptr, context && context->discord);
  QorTextLine* route = textLine(routeText_, QorType::captionStyle(QorColors::textMuted(), 500));
  route->setObjectName(QStringLiteral("ds-live-call-route"));
  column->addWidget(route);

  panel_ = new LivePanel(QStringLiteral("Team radio"), content, chip_, false);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel_);
  // As high as its members need once they wrap at the panel's width.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

}  // namespace qor
