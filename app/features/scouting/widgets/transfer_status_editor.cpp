/*
 * Loads a rider's transfer preferences, lets them be edited in a form and writes them back when
 * asked. The edited values live in prefs_: each setter replaces it and then calls sync, which
 * copies the state into whatever widgets exist. A change of view, to the spinner, the error or the
 * form, goes through present, which throws the old body away and builds a new one. Reads and
 * writes run as detached coroutines that hold the editor weakly and check that it still exists
 * before they touch it.
 */
#include "app/features/scouting/widgets/transfer_status_editor.h"

#include "app/core/feedback/qor_icon_button.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_pill.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/scouting/services/scouting_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kRemoveIcon = 0xe15b;  // remove
constexpr char16_t kAddIcon = 0xe145;     // add

// The order is that of the segments on screen, and sync pairs the pill at an index with the status
// at the same index. kAmbitions works the same way for its chips.
const QList<RiderTransferStatus> kStatuses{RiderTransferStatus::settled, RiderTransferStatus::open,
                                           RiderTransferStatus::wantsOut};
const QList<Ambition> kAmbitions{Ambition::climb, Ambition::stayLevel, Ambition::any};
// These are the words kept in the preferences; the combo box shows them capitalised and carries
// the plain word as item data.
const QStringList kCommitments{QStringLiteral("casual"), QStringLiteral("regular"), QStringLiteral("hardcore")};

QLabel* sectionLabel(const QString& text) {
  QLabel* label = qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 800));
  label->setWordWrap(false);
  return label;
}

QString capitalised(const QString& word) {
  return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

}  // namespace

// The layout has to exist before reload, because present adds the body to it. The service is held
// by a plain pointer and must outlive the editor.
TransferStatusEditor::TransferStatusEditor(QString riderId, ScoutingService& service, QWidget* parent)
    : QWidget(parent), riderId_(std::move(riderId)), service_(&service) {
  setObjectName(QStringLiteral("transfer-status-editor"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Built with the palette's colours: a new palette builds the view anew, edits kept.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { present(); });
  reload();
}

// Shows the spinner at once, while prefs_ keeps its old values until the read succeeds and
// replaces them, unsaved edits included. Taking a new ticket makes the reads still under way
// outdated.
void TransferStatusEditor::reload() {
  loading_ = true;
  loadError_ = nullptr;
  present();
  startDetached(runLoad(this, tickets_.take(), service_, riderId_));
}

// Static, with its own copies of what it needs, because the editor may be destroyed while the read
// is waiting.
QCoro::Task<> TransferStatusEditor::runLoad(QPointer<TransferStatusEditor> self, LoadTicket ticket,
                                            ScoutingService* service, QString riderId) {
  Settled<RiderTransferPrefs> read = co_await settle(service->transferPrefs(riderId));
  // Drops the answer if the editor has gone or a newer reload has begun. With two reads under way,
  // the older one may finish last; it must not overwrite the newer values or end the newer
  // spinner.
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (read.failure) {
    log("Scouting", QStringLiteral("transfer preferences did not load: ") + errorText(read.failure));
    self->loadError_ = read.failure;
  } else {
    self->prefs_ = std::move(*read.value);
  }
  self->present();
  // Sent after a failed read too, once the new view is in place. A read that was overtaken sends
  // nothing.
  Q_EMIT self->loaded();
}

void TransferStatusEditor::present() {
  // The old body may be the sender of the click that led here, as with the error view's retry, so
  // it is deleted later and not on the spot. Hiding it first keeps it from showing beside the new
  // one.
  if (QWidget* old = body_) {
    old->hide();
    old->deleteLater();
  }
  // These pointers lead into the old body and must be cleared before the new one is built. While
  // the spinner or the error is shown they stay empty, and sync passes over them.
  statusPills_.clear();
  ambitionPills_.clear();
  commitment_ = nullptr;
  minSeasons_ = nullptr;
  minus_ = nullptr;
  plus_ = nullptr;
  save_ = nullptr;
  QWidget* body = nullptr;
  if (loading_) {
    auto* spinner = new QorSpinner(28);
    spinner->setObjectName(QStringLiteral("transfer-status-loading"));
    body = ui::Column{ui::padding(QorSpace::s24), ui::align(spinner, Qt::AlignCenter)}.widget();
  } else if (loadError_) {
    QPointer<TransferStatusEditor> self(this);
    body = new LoadErrorView(loadError_, QStringLiteral("your transfer status"), [self] {
      if (self) self->reload();
    });
    body->setObjectName(QStringLiteral("transfer-status-error"));
  } else {
    body = buildForm();
  }
  body_ = body;
  layout()->addWidget(body);
  // buildForm creates the controls without their values, so sync has to follow. It is also what
  // brings back unsaved edits after a palette change.
  sync();
}

// Creates the controls and wires each to a setter, leaving selection, number and enabled state to
// sync. The handlers hold the editor weakly.
QWidget* TransferStatusEditor::buildForm() {
  using namespace ui;
  QPointer<TransferStatusEditor> self(this);
  std::vector<Item> segments;
  for (RiderTransferStatus status : kStatuses) {
    auto* pill = new QorPill(transferStatusLabel(status), QStringLiteral("transfer-status-") + transferStatusWord(status));
    pill->setAccessibleName(transferStatusLabel(status));
    // Three equal segments across the form, exactly one selected.
    pill->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(pill, &QAbstractButton::clicked, this, [self, status] {
      if (self) self->setStatus(status);
    });
    statusPills_.append(pill);
    segments.push_back(grow(pill));
  }
  std::vector<Item> chips;
  for (Ambition ambition : kAmbitions) {
    auto* pill = new QorPill(ambitionLabel(ambition), QStringLiteral("transfer-ambition-") + ambitionWord(ambition));
    pill->setAccessibleName(ambitionLabel(ambition));
    connect(pill, &QAbstractButton::clicked, this, [self, ambition] {
      if (self) self->setAmbition(ambition);
    });
    ambitionPills_.append(pill);
    chips.push_back(pill);
  }
  // Takes up the rest of the row, so the ambition chips keep their natural width, unlike the
  // status segments above.
  chips.push_back(Stretch{});

  commitment_ = new QComboBox;
  commitment_->setObjectName(QStringLiteral("transfer-commitment"));
  commitment_->setAccessibleName(QStringLiteral("Preferred team style"));
  commitment_->setPlaceholderText(QStringLiteral("Any"));
  // The item for "Any" carries no word; the handler below turns that into no preference.
  commitment_->addItem(QStringLiteral("Any"), QString());
  for (const QString& word : kCommitments) commitment_->addItem(capitalised(word), word);
  // A stored style the editor does not offer is shown as it is and kept.
  if (prefs_.preferredCommitment && !kCommitments.contains(*prefs_.preferredCommitment))
    commitment_->addItem(capitalised(*prefs_.preferredCommitment), *prefs_.preferredCommitment);
  // activated is sent for a choice made by the user and not for setCurrentIndex, so sync can set
  // the index without it coming back as an edit.
  connect(commitment_, &QComboBox::activated, this, [self](int index) {
    if (!self || !self->commitment_) return;
    const QString word = self->commitment_->itemData(index).toString();
    self->setPreferredCommitment(word.isEmpty() ? std::nullopt : std::optional<QString>(word));
  });

  auto* minus = new QorIconButton(kRemoveIcon, 20, QorColors::textPrimary(), QStringLiteral("Fewer seasons"));
  minus->setObjectName(QStringLiteral("transfer-min-seasons-minus"));
  connect(minus, &QAbstractButton::clicked, this, [self] {
    if (self) self->stepMinSeasons(-1);
  });
  auto* plus = new QorIconButton(kAddIcon, 20, QorColors::textPrimary(), QStringLiteral("More seasons"));
  plus->setObjectName(QStringLiteral("transfer-min-seasons-plus"));
  connect(plus, &QAbstractButton::clicked, this, [self] {
    if (self) self->stepMinSeasons(1);
  });
  minus_ = minus;
  plus_ = plus;
  minSeasons_ = qorPlainLabel(QString(), QorType::titleStyle(QorColors::textPrimary(), 800),
                              QStringLiteral("transfer-min-seasons"));
  minSeasons_->setWordWrap(false);
  minSeasons_->setAlignment(Qt::AlignCenter);
  // Keeps the plus button in place when the number changes, as long as its text fits in 40 px.
  minSeasons_->setMinimumWidth(40);

  auto* hint = qorPlainLabel(QStringLiteral("Your status is visible to clubs scouting the transfer market."),
                             QorType::captionStyle(QorColors::textMuted()), QStringLiteral("transfer-status-hint"));
  save_ = new QPushButton(QStringLiteral("Save transfer status"));
  save_->setObjectName(QStringLiteral("transfer-status-save"));
  qorSetButtonKind(save_, QorButtonKind::filled);
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) self->save();
  });

  auto* form = Column{padding(0, QorSpace::s16), gap(QorSpace::s12),
                      sectionLabel(QStringLiteral("TRANSFER STATUS")),
                      Row{gap(QorSpace::s6), std::move(segments)},
                      sectionLabel(QStringLiteral("AMBITION")),
                      Row{gap(QorSpace::s6), std::move(chips)},
                      sectionLabel(QStringLiteral("PREFERRED TEAM STYLE")),
                      commitment_,
                      sectionLabel(QStringLiteral("MINIMUM CONTRACT (SEASONS)")),
                      Row{gap(QorSpace::s8), minus, minSeasons_, plus, Stretch{}},
                      hint,
                      save_,
                      Stretch{}}
                   .widget();
  form->setObjectName(QStringLiteral("transfer-status-form"));
  return form;
}

// Safe to call in each of the three views, since it tests for the controls before using them. It
// reads the editor's state and changes none of it, so it may be called as often as needed.
void TransferStatusEditor::sync() {
  for (qsizetype i = 0; i < statusPills_.size(); ++i) statusPills_.at(i)->setSelected(kStatuses.at(i) == prefs_.status);
  for (qsizetype i = 0; i < ambitionPills_.size(); ++i)
    ambitionPills_.at(i)->setSelected(kAmbitions.at(i) == prefs_.ambition);
  if (commitment_) {
    // findData gives -1 for a word that is not in the list, and the max turns that into index 0,
    // "Any".
    const int index = commitment_->findData(prefs_.preferredCommitment.value_or(QString()));
    commitment_->setCurrentIndex(std::max(index, 0));
  }
  if (minSeasons_) minSeasons_->setText(QString::number(prefs_.minSeasons));
  if (minus_) minus_->setEnabled(prefs_.minSeasons > kMinSeasonsLow);
  if (plus_) plus_->setEnabled(prefs_.minSeasons < kMinSeasonsHigh);
  // saving_ belongs to the editor and not to the button, so a form rebuilt during a write shows
  // its button disabled with the "Saving" text again.
  if (save_) {
    save_->setText(saving_ ? QStringLiteral("Saving\u2026") : QStringLiteral("Save transfer status"));
    save_->setEnabled(!saving_);
  }
}

void TransferStatusEditor::setStatus(RiderTransferStatus status) {
  prefs_ = prefs_.copyWith({.status = status});
  sync();
}

void TransferStatusEditor::setAmbition(Ambition ambition) {
  prefs_ = prefs_.copyWith({.ambition = ambition});
  sync();
}

// Removing the preference is asked for by a flag of its own, not by passing an empty value to
// copyWith.
void TransferStatusEditor::setPreferredCommitment(std::optional<QString> commitment) {
  prefs_ = commitment ? prefs_.copyWith({.preferredCommitment = commitment})
                      : prefs_.copyWith({.clearPreferredCommitment = true});
  sync();
}

// The limits are checked against the value before the step, so delta is meant to be 1 or -1, as
// the buttons pass. At kMinSeasonsLow a step of -1 changes nothing, while a step of 1 goes
// through.
void TransferStatusEditor::stepMinSeasons(int delta) {
  const int next = prefs_.minSeasons + delta;
  if (delta < 0 && prefs_.minSeasons <= kMinSeasonsLow) return;
  if (delta > 0 && prefs_.minSeasons >= kMinSeasonsHigh) return;
  prefs_ = prefs_.copyWith({.minSeasons = next});
  sync();
}

void TransferStatusEditor::save() {
  // Only a form that shows what was read can be saved, and one write at a time.
  if (loading_ || loadError_ || saving_) return;
  // Set before sync so that the button is disabled before the write starts.
  saving_ = true;
  sync();
  // The write gets its own copy of the preferences. The other controls stay usable meanwhile, and
  // an edit made during the write remains in prefs_ for the next save.
  startDetached(runSave(this, service_, riderId_, prefs_));
}

QCoro::Task<> TransferStatusEditor::runSave(QPointer<TransferStatusEditor> self, ScoutingService* service,
                                            QString riderId, RiderTransferPrefs prefs) {
  // Held weakly, since the window may go while the write runs; the message then falls back to the
  // editor itself.
  QPointer<QWidget> messenger = self->window();
  Settled<void> written = co_await settle(service->setTransferPrefs(riderId, prefs));
  // With the editor gone there is nobody to tell, so no message is shown and no signal sent.
  if (!self) co_return;
  QWidget* bar = messenger ? messenger.data() : self.data();
  if (written.failure) {
    log("Scouting", QStringLiteral("transfer preferences were not saved: ") + errorText(written.failure));
    showSnackBar(bar, QStringLiteral("Could not save \u2014 try again"));
  } else {
    QorMomentLine::show(self, moment::saved, QStringLiteral("Transfer status saved"), bar);
  }
  // Reached after success and failure alike, so the button works again either way. A failed write
  // leaves prefs_ as it was, and the user can retry without entering the edits again. Listeners to
  // saveEnded find the button already enabled.
  self->saving_ = false;
  self->sync();
  Q_EMIT self->saveEnded(!written.failure);
}

}  // namespace qor
