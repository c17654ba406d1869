/*
 * Turns the three typed texts into a place, writes it to the backend and reports how that ended.
 * save() reads the texts into a PlaceEntry or a refusal line; an accepted entry goes to the
 * detached coroutine send(), which writes it, runs the page's refresh and closes the modal with an
 * Outcome. showEnterPlaceSheet() waits for that outcome and makes its own answer of it. saving_
 * and error_ carry the state between these steps, and refreshView() has to follow a change of
 * either for the widgets to show it.
 */
#include "app/features/team_stats/standings/enter_place_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/standings/standings_text.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace qor {

namespace {

// A whole number as typed; one too long for an int reads as the largest,
// so that it is refused by the bounds rather than taken as left out.
std::optional<int> wholeNumber(const QString& text) {
  // toInt() fails alike for "12a" and for a number that is too long; the pattern tells them apart,
  // so that only the first reads as nothing. "+7" passes and gives 7.
  static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?\\d+")));
  const QString t = text.trimmed();
  if (!digits.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const int value = t.toInt(&ok);
  if (ok) return value;
  // Only an overflow gets here: "-99999999999" becomes the smallest int, which the place check
  // refuses as below 1.
  return t.startsWith(QLatin1Char('-')) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// The text is parsed in the C locale whatever the user's own is, so "12,5" and "12.5" both give
// 12.5. With two separators, as in "1,234.5", the text becomes "1.234.5" and reads as nothing.
std::optional<double> realNumber(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The field is made without a parent; the layout that takes it in the constructor gives it one.
QLineEdit* numberField(const QString& key, const QString& text, Qt::InputMethodHints hints) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setText(text);
  edit->setMaxLength(12);
  // Hints only steer an on-screen keyboard. Other characters can still be typed or pasted, and
  // readPlaceEntry() deals with those.
  edit->setInputMethodHints(hints);
  edit->setMinimumHeight(QorSize::control);
  edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return edit;
}

QorTextLine* fieldLabel(const QString& label) {
  auto* line = new QorTextLine(label);
  line->setTextFont(QorType::font(12, 600));
  line->setColor(&QorColors::textSecondary);
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return line;
}

// An unknown number becomes an empty field, which wholeNumber() reads back as nothing, so leaving
// it untouched keeps it unknown.
QString optionalNumber(std::optional<int> value) {
  return value ? QString::number(*value) : QString();
}

}  // namespace

// Only the place can cause a refusal. "3" of "10" is accepted and "11" of "10" is refused; "3"
// with no number of teams is accepted, as there is nothing to compare it with.
std::variant<PlaceEntry, QString> readPlaceEntry(const QString& place, const QString& of, const QString& points) {
  PlaceEntry entry;
  const std::optional<int> p = wholeNumber(place);
  entry.of = wholeNumber(of);
  entry.points = realNumber(points);
  // No upper bound here: the backend decides, and the chart and the table
  // clamp what they draw.
  if (!p || *p < 1 || (entry.of && *entry.of < *p))
    return QStringLiteral("Type a place from 1 to the number of teams.");
  entry.place = *p;
  return entry;
}

// The modal is held through a QPointer because a write can outlast it. A null `api` falls back to
// the shared instance.
EnterPlaceSheet::EnterPlaceSheet(StandingsRace race, std::optional<int> of, StandingsRefresh refresh,
                                 QorModal& modal, TeamStatsApi* api, QWidget* parent)
    : QWidget(parent),
      race_(std::move(race)),
      refresh_(std::move(refresh)),
      modal_(&modal),
      api_(api ? api : &TeamStatsApi::instance()) {
  using namespace ui;
  setObjectName(QStringLiteral("enter-place-sheet"));
  QFont headingFont = QorType::headingStyle().font;
  headingFont.setWeight(QFont::Bold);
  auto* heading = qorParagraph(
      QStringLiteral("Our place after race %1").arg(race_.raceNumber ? QString::number(*race_.raceNumber) : QString()),
      headingFont, &QorColors::textPrimary, QStringLiteral("enter-place-heading"));
  place_ = numberField(QStringLiteral("enter-place-place"), optionalNumber(race_.placeAfter), Qt::ImhDigitsOnly);
  // The race's own number of teams wins; `of` fills the field only when the race has none.
  of_ = numberField(QStringLiteral("enter-place-of"), optionalNumber(race_.of ? race_.of : of), Qt::ImhDigitsOnly);
  // The stored points as written: a rounded figure would be written back
  // over them when only the place is corrected.
  points_ = numberField(QStringLiteral("enter-place-points"), storedNumberText(race_.pointsTotal),
                        Qt::ImhFormattedNumbersOnly);
  errorLine_ = qorParagraph(QString(), QorType::captionStyle().font, &QorColors::error,
                            QStringLiteral("enter-place-error"));
  saveButton_ = qorButton(QStringLiteral("Save our place"), QStringLiteral("enter-place-save"), QorButtonKind::filled);
  saveButton_->setMinimumSize(44, 44);
  saveButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QPointer<EnterPlaceSheet> self(this);
  connect(saveButton_, &QPushButton::clicked, this, [self] {
    if (self) self->save();
  });
  for (QLineEdit* edit : {place_, of_, points_})
    connect(edit, &QLineEdit::returnPressed, this, [self] {
      if (self) self->save();
    });

  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         heading,
         taSmall(QStringLiteral("From your own team page on WTRL. Only our squad: the other teams stay on WTRL.")),
         Row{gap(QorSpace::s12), grow(Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("Place")), place_}),
             grow(Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("Of teams")), of_}),
             grow(Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("Points")), points_})},
         errorLine_,
         saveButton_}
      .into(this);
  setMinimumWidth(300);
  refreshView();
}

// Brings the widgets in line with error_ and saving_. The fields are read-only during a write, so
// the texts on screen stay those that were sent.
void EnterPlaceSheet::refreshView() {
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  saveButton_->setText(saving_ ? QStringLiteral("Saving…") : QStringLiteral("Save our place"));
  saveButton_->setEnabled(!saving_);
  for (QLineEdit* edit : {place_, of_, points_}) edit->setReadOnly(saving_);
}

void EnterPlaceSheet::save() {
  // Return in a field comes here without passing the button, so disabling the button alone would
  // not stop a second write.
  if (saving_) return;
  const auto read = readPlaceEntry(place_->text(), of_->text(), points_->text());
  if (const QString* refusal = std::get_if<QString>(&read)) {
    error_ = *refusal;
    refreshView();
    return;
  }
  // Set before send() starts: a coroutine can run, and even fail, inside the call, and its reset
  // of saving_ must not be overwritten afterwards.
  saving_ = true;
  error_.reset();
  refreshView();
  startDetached(send(this, api_, race_.eventId, std::get<PlaceEntry>(read), refresh_));
}

// Static, with its arguments taken by value, so that the coroutine owns all it needs once the
// sheet is gone. `self` has to be tested again after each co_await, since the sheet may be deleted
// during any of them.
QCoro::Task<> EnterPlaceSheet::send(QPointer<EnterPlaceSheet> self, TeamStatsApi* api, QString eventId,
                                    PlaceEntry entry, StandingsRefresh refresh) {
  // Runs on when the sheet is dismissed: the place is the captain's to keep.
  const Settled<void> written = co_await settle(api->setDivisionPlace(eventId, entry.place, entry.of, entry.points));
  if (written.failure) {
    log(u"TeamStats", QStringLiteral("could not save the division place"));
    if (!self) co_return;
    // Unlocks the sheet with its texts untouched, so the same entry can be sent again.
    self->saving_ = false;
    self->error_ = friendlyErrorText(written.failure);
    self->refreshView();
    co_return;
  }
  // Stays false without a refresh function, and the sheet then closes with reloadFailed. saving_
  // is left set on this path, which keeps save() shut until the sheet closes.
  bool reloaded = false;
  if (refresh) {
    const Settled<bool> answer = co_await settle(refresh());
    reloaded = !answer.failure && answer.value.value_or(false);
  }
  // The backend holds the place now: the sheet never asks to send it again.
  if (self && self->modal_) self->modal_->close(QVariant(int(reloaded ? saved : reloadFailed)));
}

QCoro::Task<std::optional<bool>> showEnterPlaceSheet(QWidget* context, StandingsRace race, std::optional<int> of,
                                                     StandingsRefresh refresh, TeamStatsApi* api) {
  // Both are tracked from before the wait, as the page or its window may be deleted while the
  // sheet is open.
  QPointer<QWidget> page(context);
  QPointer<QWidget> window(context ? context->window() : nullptr);
  auto sheet = showQorSheet<int>(context, [race, of, refresh, api](QorModal& modal) -> QWidget* {
    return new EnterPlaceSheet(race, of, refresh, modal, api);
  });
  const std::optional<int> closed = co_await std::move(sheet);
  // A sheet dismissed during a write also ends here, with no answer, although send() carries on.
  if (!closed) co_return std::nullopt;
  if (*closed == EnterPlaceSheet::reloadFailed) {
    // The window stands in when the page itself has gone; with neither left, the message is
    // dropped and the answer is still true.
    if (QWidget* where = page ? page.data() : window.data())
      showSnackBar(where, QStringLiteral("Saved. Could not refresh the standings."));
  }
  co_return true;
}

}  // namespace qor
