/*
 * Builds the card for game sounds, volume and vibration, and the diagnostics row with the
 * photoreal state and the running patch. The card draws its widgets from the values in
 * QorFeelSettings: a switch or the slider writes there, and a change notifier leads back to
 * rebuild() or rebuildVolume(), which make the widgets anew. Volume has its own box and its own
 * rebuild, so a new volume leaves the switches in place. The diagnostics row shows its text at
 * once and again after a detached coroutine has read the patch number.
 */
#include "app/features/settings/views/sound_feel_card.h"

#include "app/core/audio/audio_player.h"
#include "app/core/moments/qor_feedback.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/update/patch_service.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_switch.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// The slider counts whole steps while the settings hold a fraction: step 7 is stored as 7 / 20 =
// 0.35 and shown as 35.
constexpr int kVolumeSteps = 20;  // 0.05 each

// Returns a row without a parent; it gets one when the caller adds it to a layout, and the toggle
// passed in becomes a child of the row. The title doubles as the switch's accessible name, since
// the visible label is a separate widget.
QWidget* switchRow(QorSwitch* toggle, const QString& title, const QString& subtitle) {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, QorSpace::s4, 0, QorSpace::s4);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(qorFlowLabel(title, QorType::bodyStyle(std::nullopt, 600)));
  texts->addWidget(qorFlowLabel(subtitle, QorType::captionStyle()));
  h->addLayout(texts, 1);
  toggle->setAccessibleName(title);
  h->addWidget(toggle, 0, Qt::AlignVCenter);
  return row;
}

// Rounds instead of cutting off: 0.29 * 100 comes out just under 29 in a double, and a plain cast
// would show 28.
int percentOf(double volume) {
  return static_cast<int>(std::lround(volume * 100));
}

}  // namespace

SoundFeelCard::SoundFeelCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("settings-feel-card"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(QorSpace::s4);
  QorFeelSettings& feel = QorFeelSettings::instance();
  // Another window of this device may have answered the sound invite since.
  feel.followDeviceAnswer();
  // The card is the context object of these connections, so they end with it although the settings
  // instance does not belong to it.
  connect(&feel.sounds(), &Notifier::changed, this, [this] { rebuild(); });
  connect(&feel.haptics(), &Notifier::changed, this, [this] { rebuild(); });
  connect(&feel.volume(), &Notifier::changed, this, [this] { rebuildVolume(); });
  // Known once the first sound asked the audio library: said under the switch.
  connect(&soundUnavailable(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void SoundFeelCard::rebuild() {
  // takeAt() hands the item over, so it is deleted here. The widget goes through deleteLater()
  // because a click on one of these switches can lead to this rebuild, and the switch has to
  // outlive its own signal.
  while (QLayoutItem* item = column_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  QorFeelSettings& feel = QorFeelSettings::instance();
  auto* sounds = new QorSwitch;
  sounds->setObjectName(QStringLiteral("settings-feel-sounds"));
  sounds->setChecked(feel.sounds().value());
  connect(sounds, &QorSwitch::clicked, this, [](bool on) {
    QorFeelSettings& f = QorFeelSettings::instance();
    startDetached(f.setSounds(on));
    QorFeedback::instance().selection();
    // Switching off ends here. Turning the sounds on in the settings also answers the sound
    // invite, so it is marked as shown if it was not yet.
    if (!on) return;
    QorFeedback::instance().sound(QorSoundId::toggle);
    if (!f.soundInviteShown().value()) startDetached(f.markSoundInviteShown());
  });
  column_->addWidget(switchRow(sounds, QStringLiteral("Game sounds"),
                               QStringLiteral("Quiet sounds for big moments. Your music and Zwift keep playing.")));
  if (const QString& silent = soundUnavailable().value(); !silent.isEmpty())
    column_->addWidget(qorFlowLabel(silent, QorType::captionStyle(), QStringLiteral("settings-feel-no-sound")));
  // A new box replaces the one just scheduled for deletion, and volume_ has to point to the new
  // box's layout before rebuildVolume() fills it.
  volumeBox_ = new QWidget;
  volume_ = new QVBoxLayout(volumeBox_);
  volume_->setContentsMargins(0, 0, 0, 0);
  column_->addWidget(volumeBox_);
  rebuildVolume();

  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("color: %1; background: %1;").arg(QorColors::borderSubtle().name()));
  column_->addWidget(line);
  if (qorHapticsSupported()) {
    auto* haptics = new QorSwitch;
    haptics->setObjectName(QStringLiteral("settings-feel-vibration"));
    haptics->setChecked(feel.haptics().value());
    connect(haptics, &QorSwitch::clicked, this, [](bool on) {
      startDetached(QorFeelSettings::instance().setHaptics(on));
      QorFeedback::instance().selection();
    });
    column_->addWidget(
        switchRow(haptics, QStringLiteral("Vibration"), QStringLiteral("A short buzz when something important happens")));
  } else {
    column_->addWidget(qorFlowLabel(QStringLiteral("Vibration works on Android phones. This device has none."),
                                    QorType::captionStyle(), QStringLiteral("settings-feel-no-vibration")));
  }
}

void SoundFeelCard::rebuildVolume() {
  // volume_ is a raw pointer to the layout of this box, so the test guards both: the QPointer is
  // null before the first rebuild and after the box is destroyed.
  if (!volumeBox_) return;
  while (QLayoutItem* item = volume_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  QorFeelSettings& feel = QorFeelSettings::instance();
  // With the sounds off the box stays in the column, hidden and already emptied by the loop above.
  volumeBox_->setVisible(feel.sounds().value());
  if (!feel.sounds().value()) return;
  const int percent = percentOf(feel.volume().value());
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(QStringLiteral("settings-feel-volume"));
  slider->setRange(0, kVolumeSteps);
  slider->setPageStep(1);
  // The value is set before valueChanged is connected, so placing the slider writes nothing back.
  // Otherwise a stored 0.29 would land on step 6 (5.8 rounded) and be saved as 0.30.
  slider->setValue(static_cast<int>(std::lround(feel.volume().value() * kVolumeSteps)));
  slider->setAccessibleName(QStringLiteral("Volume ") + QString::number(percent));
  slider->setToolTip(QString::number(percent));
  connect(slider, &QSlider::valueChanged, this, [](int step) {
    // The cast to double matters: 7 / 20 in integers would be 0.
    startDetached(QorFeelSettings::instance().setVolume(step / double(kVolumeSteps)));
  });
  connect(slider, &QSlider::sliderReleased, this, [] { QorFeedback::instance().testSound(); });
  h->addWidget(slider, 1);
  h->addWidget(qorPlainLabel(QString::number(percent), QorType::bodyStyle(std::nullopt, 600),
                             QStringLiteral("settings-feel-volume-value")));
  volume_->addWidget(row);
  QPushButton* test = qorButton(QStringLiteral("Play test sound"), QStringLiteral("settings-feel-test-sound"),
                                QorButtonKind::text, QorButtonTone::accent, 0xe037);
  test->setMinimumSize(44, 44);
  connect(test, &QPushButton::clicked, this, [] { QorFeedback::instance().testSound(); });
  volume_->addWidget(test, 0, Qt::AlignLeft);
}

// The label has to exist before refresh() writes into it, and the first text already stands there
// while the patch number is being read.
PhotorealDiagnosticsRow::PhotorealDiagnosticsRow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("about-diagnostics"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, QorSpace::s8, 0, QorSpace::s8);
  column->setSpacing(QorSpace::s4);
  column->addWidget(qorPlainLabel(QStringLiteral("Diagnostics"), QorType::captionStyle(QorColors::textSecondary(), 600)));
  lines_ = qorFlowLabel(QString(), QorType::captionStyle(), QStringLiteral("about-diagnostics-text"));
  lines_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  column->addWidget(lines_);
  refresh();
  startDetached(readPatch(this));
}

QString PhotorealDiagnosticsRow::text() const {
  // A patch number of 0 or below reads as "none", just like a missing one; patch 3 gives "Running
  // patch: 3" on the second line.
  return QStringLiteral("Photoreal: ") + PhotorealStatus::instance().summary() + QStringLiteral("\nRunning patch: ") +
         (patch_ && *patch_ > 0 ? QString::number(*patch_) : QStringLiteral("none"));
}

void PhotorealDiagnosticsRow::refresh() {
  lines_->setText(text());
}

// Static and given a QPointer by value, so the coroutine keeps its own guarded pointer across the
// wait and can tell when the row is gone.
QCoro::Task<> PhotorealDiagnosticsRow::readPatch(QPointer<PhotorealDiagnosticsRow> self) {
  std::optional<int> patch;
  try {
    patch = co_await defaultPatchService().currentPatchNumber();
  } catch (...) {
    patch = std::nullopt;
  }
  if (!self) co_return;
  self->patch_ = patch;
  self->refresh();
}

}  // namespace qor
