#include "app/features/zrl/views/zrl_round_form.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_stepper.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/zrl/views/zrl_league_fields.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kEventIcon = 0xE878;  // event
constexpr char16_t kHowToReg = 0xE174;   // how_to_reg
constexpr char16_t kAlarm = 0xE855;      // alarm

struct FormatChoice {
  const char* key;
  const char* chip;
  const char* help;  // none for "other"
};
constexpr FormatChoice kFormats[] = {
    {"race_of_truth", "Race of Truth",
     "Race 1 of each round: mass start with drafting off, scored like a points race. No TT bikes."},
    {"scratch", "Scratch", "Points at the finish."},
    {"points", "Points", "Points at the intermediate segments and the finish."},
    {"ttt", "TTT", "The team's time is taken on the 4th rider."},
    {"other", "Other", nullptr},
};

QLineEdit* field(const QString& key, const QString& hint, int maxLength,
                 Qt::InputMethodHints hints = Qt::ImhNone) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setPlaceholderText(hint);
  edit->setMaxLength(maxLength);
  edit->setInputMethodHints(hints);
  edit->setMinimumHeight(QorSize::control);
  edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return edit;
}

ui::Item labelled(const QString& label, QWidget* control) {
  using namespace ui;
  auto* caption = new QorTextLine(label);
  caption->setTextFont(QorType::font(12, 600));
  caption->setColor(&QorColors::textSecondary);
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return Column{gap(QorSpace::s4), caption, control};
}

QorStateText* muted(const QString& text, const QString& key) {
  return qorParagraph(text, QorType::font(12), &QorColors::textMuted, key);
}

}  // namespace

QString zrlFormWhen(const QDateTime& local) {
  return formatDateAndTime(local);
}

ZrlRoundFormView::ZrlRoundFormView(std::optional<ZrlRound> existing, std::optional<ZrlBoard> board, QorModal& modal,
                           ZrlApi* api, CalendarService* calendar, QWidget* parent)
    : QWidget(parent), modal_(&modal) {
  using namespace ui;
  setObjectName(QStringLiteral("zrl-round-form"));
  state_ = new ZrlRoundFormState(std::move(existing), std::move(board), std::nullopt, api, calendar, this);
  QPointer<ZrlRoundFormView> self(this);
  const bool editing = state_->isEditing();

  QFont headingFont = QorType::headingStyle().font;
  headingFont.setWeight(QFont::Bold);
  auto* heading = qorParagraph(editing ? QStringLiteral("Edit ZRL round") : QStringLiteral("New ZRL round"),
                               headingFont, &QorColors::textPrimary, QStringLiteral("zrl-form-heading"));
  QWidget* forTeam = nullptr;
  const std::optional<QString> teamName = state_->board() ? state_->board()->teamName : std::nullopt;
  if (teamName && !teamName->trimmed().isEmpty())
    forTeam = muted(QStringLiteral("For ") + *teamName, QStringLiteral("zrl-form-team"));

  // Each text field writes straight into the state, so a refusal keeps what was typed.
  auto bind = [this](QLineEdit* edit, QString ZrlRoundFormState::*member) {
    edit->setText(state_->*member);
    connect(edit, &QLineEdit::textChanged, this, [this, member](const QString& t) { state_->*member = t; });
    fields_.append(edit);
    return edit;
  };
  QLineEdit* season = bind(field(QStringLiteral("zrl-form-season"), QStringLiteral("e.g. ZRL 2026/27"), 40),
                           &ZrlRoundFormState::seasonText);
  QLineEdit* round =
      bind(field(QStringLiteral("zrl-form-round"), QString(), 4, Qt::ImhDigitsOnly), &ZrlRoundFormState::roundText);
  QLineEdit* race =
      bind(field(QStringLiteral("zrl-form-race"), QString(), 4, Qt::ImhDigitsOnly), &ZrlRoundFormState::raceText);
  divisionField_ = bind(field(QStringLiteral("zrl-form-division"), QStringLiteral("e.g. B2 · EMEA-E"), 40),
                        &ZrlRoundFormState::divisionText);
  QLineEdit* squad = bind(field(QStringLiteral("zrl-form-squad"), QStringLiteral("A, B … for a club with several squads"), 20),
                          &ZrlRoundFormState::squadText);
  QLineEdit* world = bind(field(QStringLiteral("zrl-form-world"), QString(), 60), &ZrlRoundFormState::worldText);
  QLineEdit* route = bind(field(QStringLiteral("zrl-form-route"), QString(), 120), &ZrlRoundFormState::routeText);
  QLineEdit* wtrl = bind(field(QStringLiteral("zrl-form-wtrl"), QString(), 300, Qt::ImhUrlCharactersOnly),
                         &ZrlRoundFormState::wtrlUrlText);

  leagueFields_ = new ZrlLeagueFields(
      state_->league,
      [this](ZrlLeagueValue next) {
        state_->league = next;
        leagueFields_->setValue(std::move(next));
      },
      QStringLiteral("zrl"));

  std::vector<Item> chips;
  for (const FormatChoice& f : kFormats) {
    const QString key = QLatin1String(f.key);
    auto* chip = new QorChoiceChip(QLatin1String(f.chip), QStringLiteral("zrl-format-") + key);
    connect(chip, &QorChoiceChip::clicked, this, [this, key] {
      if (busy()) return;
      // Tapping the chosen format again clears it.
      if (state_->format == key)
        state_->format.reset();
      else
        state_->format = key;
      refresh();
    });
    formatChips_.append({key, chip});
    chips.emplace_back(chip);
  }
  formatHelp_ = muted(QString(), QStringLiteral("zrl-format-help"));

  QWidget* starters = stepper(QStringLiteral("Starters per race"), QStringLiteral("zrl-starters"), 1, 8,
                              &state_->startersWanted);
  QWidget* reserves = stepper(QStringLiteral("Reserves"), QStringLiteral("zrl-reserves"), 0, 6, &state_->reservesMax);

  start_ = qorButton(QString(), QStringLiteral("zrl-form-start"), QorButtonKind::outlined, QorButtonTone::accent,
                     kEventIcon);
  answerBy_ = qorButton(QString(), QStringLiteral("zrl-form-answer-by"), QorButtonKind::outlined,
                        QorButtonTone::accent, kHowToReg);
  wtrlDeadline_ = qorButton(QString(), QStringLiteral("zrl-form-wtrl-deadline"), QorButtonKind::outlined,
                            QorButtonTone::accent, kAlarm);
  wtrlClear_ = qorButton(QStringLiteral("No WTRL deadline"), QStringLiteral("zrl-form-wtrl-deadline-clear"),
                         QorButtonKind::text);
  connect(start_, &QPushButton::clicked, this, [self] { startDetached(pick(self, Pick::start)); });
  connect(answerBy_, &QPushButton::clicked, this, [self] { startDetached(pick(self, Pick::answerBy)); });
  connect(wtrlDeadline_, &QPushButton::clicked, this, [self] { startDetached(pick(self, Pick::wtrlDeadline)); });
  connect(wtrlClear_, &QPushButton::clicked, this, [this] {
    if (!busy()) state_->clearWtrlDeadline();
  });
  leagueTime_ = muted(QString(), QStringLiteral("zrl-form-league-time"));

  errorLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("zrl-form-error"));
  saveButton_ = qorButton(editing ? QStringLiteral("Save changes") : QStringLiteral("Create round"),
                          QStringLiteral("zrl-form-save"), QorButtonKind::filled);
  saveButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(saveButton_, &QPushButton::clicked, this, [self] { startDetached(save(self)); });
  if (editing) {
    deleteButton_ = qorButton(QStringLiteral("Delete round"), QStringLiteral("zrl-form-delete"), QorButtonKind::text,
                              QorButtonTone::danger);
    connect(deleteButton_, &QPushButton::clicked, this, [self] { startDetached(remove(self)); });
  }
  connect(state_, &ZrlRoundFormState::changed, this, [this] { refresh(); });

  division_ = new QWidget;
  Column{labelled(QStringLiteral("Division as typed before (kept)"), divisionField_)}.into(division_);

  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         heading,
         when(forTeam != nullptr, forTeam),
         labelled(QStringLiteral("ZRL season"), season),
         Row{gap(QorSpace::s12), grow(labelled(QStringLiteral("Round"), round)),
             grow(labelled(QStringLiteral("Race (optional)"), race))},
         leagueFields_,
         division_,
         labelled(QStringLiteral("Squad (optional)"), squad),
         Column{gap(QorSpace::s4), qorParagraph(QStringLiteral("Format"), QorType::font(12, 600), &QorColors::textSecondary),
                Wrap{gap(QorSpace::s8), std::move(chips)}, formatHelp_},
         labelled(QStringLiteral("World"), world),
         labelled(QStringLiteral("Route"), route),
         starters,
         muted(QStringLiteral("WTRL: four or more starters, at most five race."), QStringLiteral("zrl-starters-note")),
         reserves,
         Wrap{gap(QorSpace::s8), start_, answerBy_, wtrlDeadline_, wtrlClear_},
         leagueTime_,
         Column{gap(QorSpace::s4), labelled(QStringLiteral("WTRL link"), wtrl),
                muted(QStringLiteral("Your team's page on ") + QLatin1String(kWtrlHost),
                      QStringLiteral("zrl-form-wtrl-support"))},
         errorLine_,
         saveButton_,
         when(deleteButton_ != nullptr, deleteButton_)}
      .into(this);
  setMinimumWidth(320);
  refresh();
}

QWidget* ZrlRoundFormView::stepper(const QString& label, const QString& prefix, qint64 min, qint64 max, qint64* value) {
  auto* stepper = new QorStepper(label, int(min), int(max), int(*value), prefix);
  connect(stepper, &QorStepper::valueChanged, this, [this, value](int v) {
    if (busy()) return;
    *value = v;
    refresh();
  });
  steppers_.append({value, stepper});
  return stepper;
}

bool ZrlRoundFormView::busy() const {
  return state_->saving() || closing_;
}

std::optional<QString> ZrlRoundFormView::leagueLine() const {
  const QString zone = state_->board() ? state_->board()->timezone : QStringLiteral("Europe/Copenhagen");
  const std::optional<QString> race = leagueTimeEcho(state_->startsAt, zone);
  if (!race) return std::nullopt;
  QString line = QStringLiteral("Race ") + *race;
  if (state_->answerBy)
    if (const std::optional<QString> answers = leagueTimeEcho(*state_->answerBy, zone))
      line += QStringLiteral(" · answers ") + *answers;
  return line;
}

void ZrlRoundFormView::refresh() {
  const bool held = busy();
  division_->setVisible(state_->showDivision);
  for (auto& [key, chip] : formatChips_) {
    chip->setSelected(state_->format == key);
    chip->setEnabled(!held);
  }
  QString help;
  for (const FormatChoice& f : kFormats)
    if (state_->format == QLatin1String(f.key) && f.help) help = QLatin1String(f.help);
  formatHelp_->setText(help);
  formatHelp_->setVisible(!help.isEmpty());
  for (const Stepper& s : steppers_) {
    s.stepper->setValue(int(*s.value));
    s.stepper->setLocked(held);
  }
  start_->setText(QStringLiteral("Race ") + zrlFormWhen(state_->startsAt));
  answerBy_->setText(state_->answerBy ? QStringLiteral("Answer by ") + zrlFormWhen(*state_->answerBy)
                                      : QStringLiteral("Answer by (optional)"));
  wtrlDeadline_->setText(state_->wtrlDeadline ? QStringLiteral("Register on WTRL by ") + zrlFormWhen(*state_->wtrlDeadline)
                                              : QStringLiteral("WTRL registration by (optional)"));
  wtrlClear_->setVisible(state_->wtrlDeadline.has_value());
  const std::optional<QString> echo = leagueLine();
  leagueTime_->setText(echo.value_or(QString()));
  leagueTime_->setVisible(echo.has_value());
  errorLine_->setText(state_->error().value_or(QString()));
  errorLine_->setVisible(state_->error().has_value());
  for (QLineEdit* edit : fields_) edit->setReadOnly(held);
  leagueFields_->setEnabled(!held);
  for (QPushButton* b : {start_, answerBy_, wtrlDeadline_, wtrlClear_, saveButton_}) b->setEnabled(!held);
  if (deleteButton_) deleteButton_->setEnabled(!held);
}

QCoro::Task<> ZrlRoundFormView::pick(QPointer<ZrlRoundFormView> self, Pick which) {
  if (!self || self->busy()) co_return;
  ZrlRoundFormState& s = *self->state_;
  const QDateTime initial = which == Pick::start      ? s.startsAt
                            : which == Pick::answerBy ? s.answerBy.value_or(s.startsAt.addDays(-2))
                                                      : s.wtrlDeadline.value_or(s.startsAt.addDays(-1));
  const QDateTime local = initial.toLocalTime();
  const QDate today = clock().nowDateTime().toLocalTime().date();
  auto dayPicker = pickQorDate(self, QString(), today.addDays(-30), today.addDays(400), local.date());
  const std::optional<QDate> day = co_await std::move(dayPicker);
  if (!day || !self || self->busy()) co_return;
  auto timePicker = pickQorTime(self, QString(), local.time());
  const std::optional<QTime> time = co_await std::move(timePicker);
  if (!time || !self || self->busy()) co_return;
  const QDateTime picked(*day, QTime(time->hour(), time->minute()), Qt::LocalTime);
  ZrlRoundFormState& state = *self->state_;
  if (which == Pick::start)
    state.startsAt = picked;
  else if (which == Pick::answerBy)
    state.answerBy = picked;
  else
    state.wtrlDeadline = picked;
  self->refresh();
}

QCoro::Task<> ZrlRoundFormView::save(QPointer<ZrlRoundFormView> self) {
  if (!self || self->busy()) co_return;
  // Held from the send to the answer: Escape, the scrim and Back do nothing.
  OverlayHold hold = OverlayHold::of(self);
  auto saving = self->state_->save();
  const std::optional<QString> saved = co_await std::move(saving);
  if (!self) co_return;
  hold.release();
  if (!saved) co_return;  // refused or failed: the state set the error line
  self->closing_ = true;
  self->refresh();
  if (self->modal_) self->modal_->close(QVariant(*saved));
}

QCoro::Task<> ZrlRoundFormView::remove(QPointer<ZrlRoundFormView> self) {
  if (!self || self->busy() || !self->state_->isEditing()) co_return;
  ConfirmSheetTexts texts{.sheetKey = QStringLiteral("zrl-form-delete-sheet"),
                          .heading = QStringLiteral("Delete this round?"),
                          .headingKey = QStringLiteral("zrl-form-delete-heading"),
                          .line = QStringLiteral("Answers and the line-up go with it."),
                          .lineKey = QStringLiteral("zrl-form-delete-line"),
                          .yes = QStringLiteral("Delete round"),
                          .yesKey = QStringLiteral("zrl-form-delete-confirm"),
                          .keepKey = QStringLiteral("zrl-form-delete-keep")};
  const bool yes = co_await confirmInSheet(self, std::move(texts));
  if (!yes || !self || self->busy()) co_return;
  OverlayHold hold = OverlayHold::of(self);
  auto removing = self->state_->remove();
  const bool gone = co_await std::move(removing);
  if (!self) co_return;
  hold.release();
  if (!gone) co_return;
  self->closing_ = true;
  self->refresh();
  if (self->modal_) self->modal_->close(QVariant(QString()));
}

QCoro::Task<std::optional<QString>> showZrlRoundFormSheet(QWidget* context, std::optional<ZrlBoard> board,
                                                          std::optional<ZrlRound> existing, ZrlApi* api,
                                                          CalendarService* calendar) {
  auto sheet = showQorSheet<QString>(context, [board, existing, api, calendar](QorModal& modal) -> QWidget* {
    auto* form = new ZrlRoundFormView(existing, board, modal, api, calendar);
    QScrollArea* scroll = ui::seeThroughScroll(form);
    scroll->setObjectName(QStringLiteral("zrl-round-form-scroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
  });
  co_return co_await std::move(sheet);
}

}  // namespace qor
