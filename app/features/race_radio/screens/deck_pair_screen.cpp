/*
 * Runs pairing as a small state machine kept in four members: busy_, error_, preview_ and result_.
 * User actions and answers change those members and then call sync(), which derives the visible
 * widgets from them, so no handler shows or hides parts by itself. The path is check(), which
 * starts checkOf() and fills preview_, then pair(), which starts pairOf() and fills result_; one
 * request runs at a time because ready() is false while busy_. An edited code throws the preview
 * away, so what is confirmed is the code that was previewed.
 */
#include "app/features/race_radio/screens/deck_pair_screen.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/race_day_card.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace qor {

namespace {

constexpr int kMaxWidth = 560;
constexpr int kLabelMax = 40;
constexpr char16_t kArrowForward = 0xe5c8;
constexpr char16_t kLink = 0xe157;
constexpr char16_t kTouch = 0xe913;
constexpr char16_t kCheckCircle = 0xe86c;

const QString kDeckTest = QStringLiteral("/settings/race-radio/deck-test");

// The colour is passed as a function, not as a value, and handed on that way to raceDayText().
QorStateText* text(const QString& t, const QFont& font, QColor (*color)(), const QString& key = {}) {
  return raceDayText(t, font, color, key);
}

QFont bodyFont(int weight = 400) {
  QFont f = QorType::bodyStyle().font;
  f.setWeight(QFont::Weight(weight));
  return f;
}

QFont headingFont() {
  return QorType::headingStyle().font;
}

QorTextLine* caption(const QString& t) {
  return raceDayLine(t, raceDayCaption(700, 1.2), &QorColors::textSecondary);
}

QLineEdit* field(const QString& key, const QString& hint) {
  auto* f = new QLineEdit;
  f->setObjectName(key);
  f->setPlaceholderText(hint);
  f->setMinimumHeight(44);
  return f;
}

QorTextLine* counter(const QString& key) {
  QorTextLine* line = raceDayLine(QString(), raceDayCaption(400), &QorColors::textMuted, key);
  line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->setTabular(true);
  return line;
}

// A filled button with its icon, and the spinner that stands in for it while busy.
QPushButton* filled(const QString& label, const QString& key, char16_t icon) {
  QPushButton* b = qorButton(label, key, QorButtonKind::filled, QorButtonTone::accent, icon);
  b->setMinimumSize(132, 44);
  return b;
}

QorSpinner* spinner(const QString& key) {
  auto* s = new QorSpinner(16);
  s->setObjectName(key);
  s->hide();
  return s;
}

// What a failed answer shows: the backend's words, else the failure text.
QString reasonOf(const std::optional<QString>& reason) {
  // Covers both a missing reason and an empty one, so that a failure does not end as a visible but
  // blank error line.
  return reason && !reason->isEmpty() ? *reason : deckPairFailureText();
}

// A confirm whose outcome the app does not know: the answer was lost or
// could not be read, so the deck may be paired all the same.
bool outcomeUnknown(const DeckPairResult& r) {
  return !r.ok && r.code == QStringLiteral("error");
}

}  // namespace

QString deckCodeAge(qint64 seconds) {
  // Clamped first, so -5 reads "0 seconds ago". Whole minutes are cut, not rounded: 59 gives "59
  // seconds ago", 60 and 119 give "1 minute ago", 120 gives "2 minutes ago".
  const qint64 s = std::max<qint64>(0, seconds);
  if (s < 60) return s == 1 ? QStringLiteral("1 second ago") : QString::number(s) + QStringLiteral(" seconds ago");
  const qint64 m = s / 60;
  return m == 1 ? QStringLiteral("1 minute ago") : QString::number(m) + QStringLiteral(" minutes ago");
}

DeckPairScreen::DeckPairScreen(std::optional<QString> initialCode, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("deck-pair-screen"));
  auto* title = new QorTextLine(QStringLiteral("Pair a Stream Deck"));
  title->setTextFont(QorType::headingStyle().font);
  title->setColor(&QorColors::textPrimary);
  title->setObjectName(QStringLiteral("deck-pair-title"));
  // The title's own width is left out of the layout's sums, so a narrow window can squeeze it
  // instead of being held open by it.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  // Both halves are built before the first sync(), which dereferences the widgets of the form and
  // of the done card alike. They share one column, and sync() shows exactly one of them.
  form_ = buildForm();
  done_ = new RaceDayCard(buildDone(), QStringLiteral("deck-pair-done"), true);
  QWidget* list =
      Column{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s12), form_, done_, Stretch{}}.widget();
  list->setObjectName(QStringLiteral("deck-pair"));
  QScrollArea* scroll = seeThroughScroll(new QorPage(list, kMaxWidth));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Column{new QorAppBar(title), grow(scroll)}.into(this);

  // The route's code goes through the same normalising as a typed one, since ready() and the
  // requests read it straight from the field.
  const QString code = normalizeDeckCode(initialCode.value_or(QString()));
  // setText() emits textChanged, which would run codeEdited(); writing_ marks the change as the
  // program's own so that it is ignored there.
  writing_ = true;
  code_->setText(code);
  writing_ = false;
  // An empty code is typed first; a code the app brought along is left to be checked.
  if (code.isEmpty())
    QMetaObject::invokeMethod(
        this, [this] { code_->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
  sync();
}

DeckPairScreen::~DeckPairScreen() = default;

QWidget* DeckPairScreen::buildForm() {
  using namespace ui;
  QFont codeFont = QorType::titleStyle().font;
  codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 8);
  // The field has no length limit of its own, so pasted text reaches normalizeDeckCode() whole
  // rather than cut off before it is normalised.
  code_ = field(QStringLiteral("deck-pair-code"), QStringLiteral("\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7"));
  code_->setFont(codeFont);
  // These hints only steer on-screen keyboards. Whatever a hardware keyboard or a paste brings in
  // is put in order by codeEdited().
  code_->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  code_->setAccessibleName(QStringLiteral("Code"));
  connect(code_, &QLineEdit::textChanged, this, [this](const QString& t) { codeEdited(t); });
  // Return in the code field moves on to the name instead of checking, so the user passes the name
  // before the request goes out.
  connect(code_, &QLineEdit::returnPressed, this, [this] { label_->setFocus(Qt::TabFocusReason); });
  codeCounter_ = counter(QStringLiteral("deck-pair-code-counter"));

  label_ = field(QStringLiteral("deck-pair-label"), QStringLiteral("Stream Deck XL at home"));
  label_->setMaxLength(kLabelMax);
  // Set before textChanged is connected below: the signal would otherwise call sync() while form_,
  // labelCounter_ and the later widgets are still null.
  label_->setText(QStringLiteral("Stream Deck"));
  label_->setAccessibleName(QStringLiteral("Name of this deck"));
  connect(label_, &QLineEdit::textChanged, this, [this] { sync(); });
  connect(label_, &QLineEdit::returnPressed, this, [this] {
    // Return starts the check only while there is no preview. Once the preview is up it does
    // nothing, so pairing takes a press on the confirm button and cannot happen by hitting Return
    // twice.
    if (!preview_) check();
  });
  labelCounter_ = counter(QStringLiteral("deck-pair-label-counter"));

  errorLine_ = text(QString(), bodyFont(), &QorColors::error, QStringLiteral("deck-pair-error"));

  submit_ = filled(QStringLiteral("Next"), QStringLiteral("deck-pair-submit"), kArrowForward);
  connect(submit_, &QPushButton::clicked, this, [this] { check(); });
  submitSpinner_ = spinner(QStringLiteral("deck-pair-submit-busy"));
  submitRow_ = Row{Stretch{}, align(submitSpinner_, Qt::AlignVCenter), submit_}.widget();

  previewModel_ = text(QString(), bodyFont(600), &QorColors::textPrimary, QStringLiteral("deck-pair-preview-model"));
  previewAge_ = text(QString(), bodyFont(), &QorColors::textPrimary, QStringLiteral("deck-pair-preview-age"));
  cancel_ = qorButton(QStringLiteral("Not my deck"), QStringLiteral("deck-pair-cancel"), QorButtonKind::outlined);
  cancel_->setMinimumHeight(44);
  connect(cancel_, &QPushButton::clicked, this, [this] { notMine(); });
  confirm_ = filled(QStringLiteral("Pair this deck"), QStringLiteral("deck-pair-confirm"), kLink);
  connect(confirm_, &QPushButton::clicked, this, [this] { pair(); });
  confirmSpinner_ = spinner(QStringLiteral("deck-pair-confirm-busy"));
  QWidget* previewBody = Column{
      gap(QorSpace::s8),
      text(QStringLiteral("Is this your Stream Deck?"), headingFont(), &QorColors::textPrimary,
           QStringLiteral("deck-pair-preview-title")),
      previewModel_,
      previewAge_,
      text(QStringLiteral("Pairing lets this Stream Deck send race calls as you to your team and see your team's race "
                          "line-up. Only pair a deck that is in front of you and shows this code. Never type a code "
                          "that someone sent you."),
           bodyFont(), &QorColors::textSecondary, QStringLiteral("deck-pair-preview-warning")),
      Row{gap(QorSpace::s8), Stretch{}, cancel_, align(confirmSpinner_, Qt::AlignVCenter),
          confirm_}}.widget();
  previewCard_ = new RaceDayCard(previewBody, QStringLiteral("deck-pair-preview"), true);

  QWidget* body =
      Column{gap(QorSpace::s12),
             text(QStringLiteral("Type the code your Stream Deck shows"), headingFont(), &QorColors::textPrimary,
                  QStringLiteral("deck-pair-heading")),
             text(QStringLiteral(
                      "After the QOR plugin is installed, your Stream Deck shows 6 letters and digits across its "
                      "keys. Type them here \u2014 on the computer with the Stream Deck, or on your phone or "
                      "iPad. The code works for 10 minutes."),
                  bodyFont(), &QorColors::textSecondary, QStringLiteral("deck-pair-intro")),
             Column{gap(QorSpace::s4), caption(QStringLiteral("CODE")), code_, codeCounter_},
             Column{gap(QorSpace::s4), caption(QStringLiteral("NAME OF THIS DECK")), label_, labelCounter_},
             errorLine_,
             submitRow_,
             previewCard_}
          .widget();
  return new RaceDayCard(body, QStringLiteral("deck-pair-form"));
}

QWidget* DeckPairScreen::buildDone() {
  using namespace ui;
  doneText_ = text(QString(), bodyFont(), &QorColors::textSecondary, QStringLiteral("deck-pair-done-text"));
  auto* test = filled(QStringLiteral("Test my deck"), QStringLiteral("deck-pair-test"), kTouch);
  connect(test, &QPushButton::clicked, this, [this] {
    // The push is started and not waited for; without a router above this widget the button does
    // nothing.
    if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(kDeckTest));
  });
  auto* another =
      qorButton(QStringLiteral("Pair another"), QStringLiteral("deck-pair-another"), QorButtonKind::outlined);
  another->setMinimumHeight(44);
  connect(another, &QPushButton::clicked, this, [this] { pairAnother(); });
  auto* close = qorButton(QStringLiteral("Done"), QStringLiteral("deck-pair-close"), QorButtonKind::outlined);
  close->setMinimumHeight(44);
  connect(close, &QPushButton::clicked, this, [this] {
    routing::Router* router = routing::Router::of(this);
    // Goes back only when there is a page to go back to, so a screen that is the first on its
    // router is not popped away.
    if (router && router->canPop()) startDetached(router->pop());
  });
  return Column{gap(QorSpace::s12),
                Row{gap(QorSpace::s12), align(new QorIconGlyph(kCheckCircle, 32, QorColors::success()), Qt::AlignTop),
                    grow(text(QStringLiteral("Paired \u2014 press ACCEPT on your Stream Deck to finish"), headingFont(),
                              &QorColors::textPrimary, QStringLiteral("deck-pair-done-title")))},
                doneText_, Wrap{gap(QorSpace::s8), test, another, close}}
      .widget();
}

bool DeckPairScreen::ready() const {
  // The one gate for both requests and both buttons. check() and pair() test it again themselves,
  // because Return in the name field reaches check() without passing the button's enabled state. A
  // name of blanks counts as empty.
  return isDeckCode(code_->text()) && !label_->text().trimmed().isEmpty() && !busy_;
}

// Keeps the field in normal form and ties the preview to the code on show. Any edit by the user
// drops preview_ and error_, so the Pair button disappears until the new code has been checked.
// Editing the name leaves the preview alone, as the name plays no part in it.
void DeckPairScreen::codeEdited(const QString& typed) {
  if (writing_) return;
  const QString normal = normalizeDeckCode(typed);
  if (normal != typed) {
    // Writing the normal form back emits textChanged again from inside this handler; the flag ends
    // that nested call at its first line.
    writing_ = true;
    code_->setText(normal);
    // After a correction the cursor stands at the end, even when the edit was made in the middle
    // of the code.
    code_->setCursorPosition(static_cast<int>(normal.size()));
    writing_ = false;
  }
  error_.reset();
  preview_.reset();
  sync();
}

void DeckPairScreen::check() {
  if (!ready()) return;
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  // Set before sync() and before the task starts: from here ready() is false, the button gives way
  // to its spinner and the code turns read-only, so a second Return or click sends nothing.
  busy_ = true;
  error_.reset();
  sync();
  startDetached(checkOf(QPointer<DeckPairScreen>(this), code_->text()));
}

// Static, with its arguments taken by value: the coroutine outlives the call that started it and
// may outlive the screen, so it holds its own copy of the code and reaches the screen only through
// the QPointer, which turns null when the screen is destroyed.
QCoro::Task<> DeckPairScreen::checkOf(QPointer<DeckPairScreen> self, QString code) {
  DeckPairPreview answer = DeckPairPreview::failed();
  // A thrown error becomes an ordinary failed answer. The task therefore always gets to the code
  // below that clears busy_; otherwise the form would stay locked behind its spinner.
  try {
    answer = co_await DeckApi::instance().preview(code);
  } catch (...) {
    answer = DeckPairPreview::failed();
  }
  // The screen may have gone during the wait, so this test has to come before the first use of
  // self.
  if (!self) co_return;
  self->busy_ = false;
  if (answer.ok) {
    self->preview_ = answer;
  } else {
    self->error_ = reasonOf(answer.reason);
  }
  self->sync();
}

void DeckPairScreen::pair() {
  // Needs a preview as well as a ready form, so a code is not confirmed before the user has seen
  // which deck it belongs to.
  if (!ready() || !preview_) return;
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  busy_ = true;
  error_.reset();
  sync();
  // The name is trimmed here, at sending; the field itself keeps what was typed.
  startDetached(pairOf(QPointer<DeckPairScreen>(this), code_->text(), label_->text().trimmed()));
}

// Confirms the code, then settles the case of a lost answer. Success fills result_ and sync()
// turns to the done card. A clear refusal shows its reason and leads back to the Next button. With
// an unknown outcome the same code is previewed once more, and that answer picks the state the
// form ends in.
QCoro::Task<> DeckPairScreen::pairOf(QPointer<DeckPairScreen> self, QString code, QString label) {
  DeckPairResult answer = DeckPairResult::failed();
  try {
    answer = co_await DeckApi::instance().confirm(code, label);
  } catch (...) {
    answer = DeckPairResult::failed();
  }
  if (!self) co_return;
  self->busy_ = false;
  if (answer.ok) {
    self->result_ = answer;
    self->sync();
    co_return;
  }
  // Dropped on every failure, so Pair cannot be pressed again on the strength of the old preview;
  // it returns only with a new one.
  self->preview_.reset();
  self->error_ = reasonOf(answer.reason);
  self->sync();
  // Only an unknown outcome is looked into further, and only while the field still holds the code
  // that was sent.
  if (!outcomeUnknown(answer) || self->code_->text() != code) co_return;
  // The deck may be paired all the same: what the backend now says of the
  // code (used, run out, still waiting) decides whether Pair is offered.
  self->busy_ = true;
  // With preview_ empty and busy_ set, this shows the spinner of the Next row during the second
  // request, while the first failure's words stay on the error line.
  self->sync();
  DeckPairPreview again = DeckPairPreview::failed();
  try {
    again = co_await DeckApi::instance().preview(code);
  } catch (...) {
    again = DeckPairPreview::failed();
  }
  if (!self) co_return;
  self->busy_ = false;
  // Three ends: an accepted preview brings the Pair button back, with the first failure's words
  // still above it; a clear refusal, such as for a used code, replaces those words; a second lost
  // answer changes nothing, and the user can press Next.
  if (self->code_->text() == code) {
    if (again.ok)
      self->preview_ = again;
    else if (again.code != QStringLiteral("error"))
      self->error_ = reasonOf(again.reason);
  }
  self->sync();
}

void DeckPairScreen::notMine() {
  preview_.reset();
  error_.reset();
  // Clearing under writing_ bypasses codeEdited(), which is why preview_ and error_ are reset by
  // hand and sync() is called at the end. The deck's name is kept.
  writing_ = true;
  code_->clear();
  writing_ = false;
  sync();
}

void DeckPairScreen::pairAnother() {
  // Without result_ the next sync() brings the form back. The preview has to go too, as a
  // successful pairing leaves it set; the name stays for the next deck.
  result_.reset();
  preview_.reset();
  error_.reset();
  writing_ = true;
  code_->clear();
  writing_ = false;
  sync();
}

// Redraws the whole screen from the state members and may be called at any time after
// construction. It changes no state, so a handler must finish its own changes first.
void DeckPairScreen::sync() {
  const bool paired = result_.has_value();
  form_->setVisible(!paired);
  done_->setVisible(paired);
  codeCounter_->setText(QString::number(code_->text().size()) + QStringLiteral(" / 6"));
  labelCounter_->setText(QString::number(label_->text().size()) + QStringLiteral(" / ") + QString::number(kLabelMax));
  // Locked during a request so that the answer still belongs to the code on show. The name stays
  // editable, since pairOf() has already taken its copy.
  code_->setReadOnly(busy_);
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());

  const bool previewing = preview_.has_value();
  // The Next row and the preview card replace each other, so only one way forward is offered at a
  // time.
  submitRow_->setVisible(!previewing);
  submit_->setVisible(!busy_);
  submit_->setEnabled(ready());
  submitSpinner_->setVisible(busy_);
  previewCard_->setVisible(previewing);
  if (previewing) {
    // Blank details are treated like missing ones. A model "Stream Deck XL" with version "1.2"
    // gives "Stream Deck XL · QOR plugin 1.2"; with neither the line is just "A Stream Deck".
    const QString model = preview_->model.value_or(QString()).trimmed();
    QString line = model.isEmpty() ? QStringLiteral("A Stream Deck") : model;
    const QString version = preview_->pluginVersion.value_or(QString()).trimmed();
    if (!version.isEmpty()) line += QStringLiteral(" \u00b7 QOR plugin ") + version;
    previewModel_->setText(line);
    // Without an age the line is hidden rather than left with an old text. An age of 75 ends it
    // with "appeared on it 1 minute ago."
    previewAge_->setVisible(preview_->ageSeconds.has_value());
    if (preview_->ageSeconds)
      previewAge_->setText(QStringLiteral("The code ") + code_->text() + QStringLiteral(" appeared on it ") +
                           deckCodeAge(*preview_->ageSeconds) + QLatin1Char('.'));
  }
  cancel_->setEnabled(!busy_);
  confirm_->setVisible(!busy_);
  confirm_->setEnabled(ready());
  // busy_ alone is not enough: it is also set during a check, when there is no preview and the
  // other spinner is the one to show.
  confirmSpinner_->setVisible(busy_ && previewing);

  if (paired) {
    // The name in the backend's answer wins over the field, which may have been edited while the
    // request ran.
    const QString label = result_->label.value_or(label_->text().trimmed());
    QString t = QStringLiteral("Your Stream Deck now shows your name and team: press ACCEPT on it to finish. ");
    // The model is named only when it tells more than the label: model "Stream Deck XL" and label
    // "Desk" give Stream Deck XL · "Desk", while equal texts are shown once.
    if (result_->model && *result_->model != label) t += *result_->model + QStringLiteral(" \u00b7 ");
    t += QLatin1Char('"') + label +
         QStringLiteral(
             "\" is now in Call keys as a paired Stream Deck. Revoke it there if the deck is lost or you "
             "sell it, or if you did not mean to pair it.");
    doneText_->setText(t);
  }
}

}  // namespace qor
