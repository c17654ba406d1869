/*
 * Lets the rider load, edit and save his time zone and race hours. reload() and loadFor() fill
 * saved_ and the three choices timeZone_, from_ and to_; present() then swaps the shown widget for
 * the form, a progress bar or an error line. The boxes write only to the choices, and save() sends
 * these and stores the reply in saved_. A save does not rebuild the form: updateStatus() changes
 * its texts and button in place, so the boxes keep what the rider picked.
 */
#include "app/features/team_stats/my_squad/race_prefs_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/team_stats/my_squad/my_squad_texts.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

const QString kWhat = QStringLiteral("your race times");

QorTextLine* fieldLabel(const QString& text) {
  auto* line = new QorTextLine(text);
  line->setTextFont(QorType::font(12, 600));
  line->setColor(&QorColors::textSecondary);
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return line;
}

// The items are added in order from 0, so an item's index is its hour; form() relies on this when
// it stores the index itself. Without an hour the index is -1 and nothing is selected.
QComboBox* hourChoices(const QString& key, std::optional<int> hour) {
  QComboBox* box = qorDropDown(key, 6);
  for (int h = 0; h < 24; ++h) box->addItem(hourText(h), h);
  box->setCurrentIndex(hour ? hourOfDay(*hour) : -1);
  return box;
}

}  // namespace

RacePrefsCard::RacePrefsCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("race-prefs-card"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  reload();
}

void RacePrefsCard::reload() {
  // One load at a time: a call during a load is ignored, not queued.
  if (loading_) return;
  loading_ = true;
  loadFailure_ = nullptr;
  // Before the first success this shows the bar. After one, loaded_ stays true and the form is
  // built again from the current choices.
  present();
  startDetached(loadFor(QPointer<RacePrefsCard>(this)));
}

QCoro::Task<> RacePrefsCard::loadFor(QPointer<RacePrefsCard> self) {
  // self is read without a test because the task runs at once, inside reload(), up to the
  // co_await; from there on the card may be gone.
  const int ticket = ++self->loadTicket_;
  std::optional<RacePrefs> prefs;
  std::exception_ptr failure;
  try {
    prefs = co_await TeamStatsApi::instance().myRacePrefs();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || ticket != self->loadTicket_) co_return;
  self->loading_ = false;
  // A failed reload leaves loaded_, saved_ and the choices as they were, so an earlier form stays;
  // the error line appears only if no load has succeeded yet.
  if (failure) {
    log(u"TeamStats", QStringLiteral("could not load the race times: %1").arg(errorText(failure)));
    self->loadFailure_ = failure;
  } else {
    // A good load overwrites the choices too, so picks that were not saved are lost.
    self->saved_ = *prefs;
    self->timeZone_ = prefs->timeZone;
    // Both hours are read as hours of the day: a stored 24 is midnight.
    self->from_ = prefs->fromUtc ? std::optional<int>(hourOfDay(*prefs->fromUtc)) : std::nullopt;
    self->to_ = prefs->toUtc ? std::optional<int>(hourOfDay(*prefs->toUtc)) : std::nullopt;
    self->loaded_ = true;
  }
  self->present();
}

void RacePrefsCard::present() {
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
  }
  if (loaded_) {
    shown_ = form();
  } else if (loading_ || !loadFailure_) {
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("race-prefs-loading"));
    // An empty range makes Qt draw a busy bar without a known end.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    shown_ = bar;
  } else {
    // The card keeps this line until it is built anew; it offers no retry.
    shown_ = qorPlainLabel(loadFailedText(loadFailure_, kWhat),
                           QorTextStyle{QorType::captionStyle().font, QorColors::textMuted(), {}},
                           QStringLiteral("race-prefs-error"));
  }
  layout_->addWidget(shown_);
}

QWidget* RacePrefsCard::form() {
  using namespace ui;
  QComboBox* zone = qorDropDown(QStringLiteral("race-prefs-zone"), 14);
  // Built from the saved zone, which joins the list if it is not among the usual ones, so that the
  // lookup below can find it.
  const QStringList zones = raceTimeZoneChoices(saved_ ? saved_->timeZone : std::nullopt);
  zone->addItems(zones);
  zone->setCurrentIndex(timeZone_ ? int(zones.indexOf(*timeZone_)) : -1);
  QComboBox* from = hourChoices(QStringLiteral("race-prefs-from"), from_);
  QComboBox* to = hourChoices(QStringLiteral("race-prefs-to"), to_);
  // QComboBox sends activated on the user's choice only, so setting the index above does not write
  // back into the choices.
  connect(zone, &QComboBox::activated, this, [this, zone](int index) {
    timeZone_ = index >= 0 ? std::optional<QString>(zone->itemText(index)) : std::nullopt;
  });
  connect(from, &QComboBox::activated, this,
          [this](int index) { from_ = index >= 0 ? std::optional<int>(index) : std::nullopt; });
  connect(to, &QComboBox::activated, this,
          [this](int index) { to_ = index >= 0 ? std::optional<int>(index) : std::nullopt; });

  auto* savedLine = qobject_cast<QorStateText*>(taSmall(QString(), {}, std::nullopt, QStringLiteral("race-prefs-saved")));
  savedLine_ = savedLine;
  auto* messageLine = new QorTextLine;
  messageLine->setObjectName(QStringLiteral("race-prefs-message"));
  messageLine->setTextFont(QorType::captionStyle().font);
  messageLine->setColor(&QorColors::error);
  messageLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  messageLine_ = messageLine;
  QPushButton* save = qorButton(QStringLiteral("Save"), QStringLiteral("race-prefs-save"), QorButtonKind::filled);
  save->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(save, &QPushButton::clicked, this, [this] { this->save(); });
  saveButton_ = save;

  QWidget* view = Column{
      gap(QorSpace::s12),
      taSmall(QStringLiteral("Optional. Recruiting ideas use it to say whether you can make a league's race time; your "
                             "team staff see only \"fits\" or \"does not fit\".")),
      Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("My time zone")), zone},
      Row{gap(QorSpace::s12), grow(Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("From (UTC)")), from}),
          grow(Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("To (UTC)")), to})},
      savedLine,
      messageLine,
      Row{save, Stretch{}}}.widget();
  view->setObjectName(QStringLiteral("race-prefs"));
  // A form can be built while a save is running; without this call its new button would stand
  // enabled and read "Save".
  updateStatus();
  return view;
}

// The saved line is drawn from saved_, not from the choices, so it changes after a load or a save
// and not on a pick.
void RacePrefsCard::updateStatus() {
  const std::optional<QString> window = saved_ ? racePrefsWindowLabel(*saved_) : std::nullopt;
  if (savedLine_) {
    savedLine_->setText(window ? QStringLiteral("Saved: ") + *window : QString());
    savedLine_->setVisible(window.has_value());
  }
  if (messageLine_) {
    messageLine_->setText(message_.value_or(QString()));
    messageLine_->setVisible(message_.has_value());
  }
  if (saveButton_) {
    saveButton_->setText(saving_ ? QStringLiteral("Saving…") : QStringLiteral("Save"));
    saveButton_->setEnabled(loaded_ && !saving_);
  }
}

void RacePrefsCard::save() {
  if (!loaded_ || saving_) return;
  // One hour alone is no window: 18 without an end stops here with the message, while two unset
  // hours go through.
  if (from_.has_value() != to_.has_value()) {
    message_ = QStringLiteral("Pick both the first and the last hour, or neither.");
    updateStatus();
    return;
  }
  saving_ = true;
  message_.reset();
  updateStatus();
  startDetached(saveFor(QPointer<RacePrefsCard>(this)));
}

QCoro::Task<> RacePrefsCard::saveFor(QPointer<RacePrefsCard> self) {
  // The choices are copied before the wait, so what is sent is what stood there at the press.
  const std::optional<QString> zone = self->timeZone_;
  const std::optional<int> from = self->from_, to = self->to_;
  QPointer<QWidget> page(self->window());
  std::optional<RacePrefs> answer;
  std::exception_ptr failure;
  try {
    answer = co_await TeamStatsApi::instance().setMyRacePrefs(zone, from, to);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  self->saving_ = false;
  // On failure saved_ and the choices stay, so the rider can press Save again without picking
  // anew.
  if (failure) {
    self->message_ = friendlyErrorText(failure);
  } else {
    self->saved_ = *answer;
    if (page) showSnackBar(page, QStringLiteral("Saved."));
  }
  self->updateStatus();
}

}  // namespace qor
