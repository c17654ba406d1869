/*
 * Guides staff through registering a line-up on WTRL's site and lets them record that it was done.
 * The widgets are built once from the hand-off; after that the actions change only the note, the
 * busy flag and the marked flag, and refresh() carries these over to the note line and the mark
 * button. Copying and opening finish within the click, while marking runs on as a coroutine and
 * closes the modal with true on success. The functions at the end open the sheet and turn that
 * value into the caller's result.
 */
#include "app/features/zrl/views/wtrl_handoff_sheet.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/core/zrl/zrl_season_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCopyIcon = 0xe14d;   // content_copy
constexpr char16_t kCheckIcon = 0xe5ca;  // check

// The step's number in a small round badge.
class StepNumber : public QWidget {
 public:
  explicit StepNumber(int number) : number_(number) {
    setFixedSize(24, 24);
    // The number is painted and not held as text, so it is given to assistive tools here.
    setAccessibleName(QString::number(number));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::primary());
    p.drawEllipse(QRectF(rect()));
    // The disc was drawn without a pen to have no outline, but text is drawn with the pen, so one
    // has to be set again.
    p.setPen(QorColors::onPrimary());
    p.setFont(QorType::font(12, 700));
    p.drawText(rect(), Qt::AlignCenter, QString::number(number_));
  }

 private:
  int number_;
};

QWidget* stepRow(const WtrlHandoffStep& step) {
  using namespace ui;
  const QString key = QStringLiteral("wtrl-step-%1").arg(step.number);
  auto* title = qorParagraph(step.title, QorType::font(14, 600), &QorColors::textPrimary, key + QStringLiteral("-title"));
  auto* subtitle = qorParagraph(step.subtitle, QorType::font(13), &QorColors::textMuted, key + QStringLiteral("-subtitle"));
  QWidget* row = Row{gap(QorSpace::s12), align(new StepNumber(step.number), Qt::AlignTop),
                     grow(Column{gap(QorSpace::s4), title, subtitle}.widget())}
                     .widget();
  row->setObjectName(key);
  return row;
}

}  // namespace

QUrl wtrlOpenUrl(const WtrlHandoff& handoff) {
  // Only an https page on WTRL's own host leaves the app from here.
  return QUrl(isWtrlUrl(handoff.link) ? handoff.link.trimmed() : wtrlHomeUrl());
}

// Without an api the shared instance is used. The hand-off is moved into its member, so the body
// below has to read handoff_ and not the parameter.
WtrlHandoffSheet::WtrlHandoffSheet(WtrlHandoff handoff, QorModal& modal, ZrlSeasonApi* api, QWidget* parent)
    : QWidget(parent), handoff_(std::move(handoff)), modal_(&modal), api_(api ? api : &ZrlSeasonApi::instance()) {
  using namespace ui;
  setObjectName(QStringLiteral("wtrl-handoff-sheet"));
  QPointer<WtrlHandoffSheet> self(this);

  QFont headingFont = QorType::headingStyle().font;
  headingFont.setWeight(QFont::Bold);
  auto* heading =
      qorParagraph(WtrlHandoff::heading(), headingFont, &QorColors::textPrimary, QStringLiteral("wtrl-heading"));
  auto* intro =
      qorParagraph(WtrlHandoff::intro(), QorType::font(13), &QorColors::textMuted, QStringLiteral("wtrl-intro"));

  auto* steps = new QWidget;
  steps->setObjectName(QStringLiteral("wtrl-steps"));
  auto* stepsLayout = new QVBoxLayout(steps);
  stepsLayout->setContentsMargins(0, 0, 0, 0);
  stepsLayout->setSpacing(QorSpace::s12);
  for (const WtrlHandoffStep& step : handoff_.steps()) stepsLayout->addWidget(stepRow(step));

  QWidget* draft = nullptr;
  if (const std::optional<QString> text = handoff_.draftNote())
    draft = qorParagraph(*text, QorType::font(13, 600), [] { return QorColors::legible(QorColors::warning()); },
                         QStringLiteral("wtrl-draft-note"));
  // Made empty; refresh() at the end of the constructor hides it until a copy or a failed mark
  // leaves a note.
  noteLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::textSecondary, QStringLiteral("wtrl-note"));

  QPushButton* copyButton = qorButton(QStringLiteral("Copy list"), QStringLiteral("wtrl-copy"), QorButtonKind::outlined,
                                      QorButtonTone::accent, kCopyIcon, 18);
  copyButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(copyButton, &QPushButton::clicked, this, [self] {
    if (self) self->copyList();
  });
  QPushButton* openButton = qorButton(QStringLiteral("Open WTRL →"), QStringLiteral("wtrl-open"), QorButtonKind::filled);
  openButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(openButton, &QPushButton::clicked, this, [self] {
    if (self) self->openWtrl();
  });

  QWidget* registered = nullptr;
  // Staff who may not mark see neither the line nor the button. For the others a registered round
  // shows its line, and the button comes only without that line, so the two never appear together.
  if (handoff_.canMark) {
    if (const std::optional<QString> line = handoff_.registeredLine(clock().nowDateTime())) {
      registered = qorParagraph(*line, QorType::font(13, 600), [] { return QorColors::legible(QorColors::success()); },
                                QStringLiteral("wtrl-registered"));
    } else if (handoff_.offersMark()) {
      markButton_ = qorButton(QStringLiteral("Mark as registered on WTRL"), QStringLiteral("wtrl-mark-registered"),
                              QorButtonKind::outlined, QorButtonTone::accent, kCheckIcon, 18);
      markButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      connect(markButton_, &QPushButton::clicked, this, [self] {
        if (self) self->markRegistered();
      });
      registered = markButton_;
    }
  }

  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         heading,
         intro,
         Space{QorSpace::s4},
         steps,
         draft,
         noteLine_,
         copyButton,
         openButton,
         registered}
      .into(this);
  setMinimumWidth(320);
  refresh();
}

void WtrlHandoffSheet::refresh() {
  noteLine_->setText(note_.value_or(QString()));
  noteLine_->setVisible(note_.has_value());
  // Off while a mark runs and for good once it went through. After a failure busy_ is false and
  // marked_ was never set, so the button can be pressed again.
  if (markButton_) markButton_->setEnabled(!busy_ && !marked_);
}

void WtrlHandoffSheet::copy(const QString& text, const QString& note) {
  clipboard().setText(text);
  note_ = note;
  refresh();
}

void WtrlHandoffSheet::copyList() {
  copy(handoff_.checklist, QStringLiteral("List copied"));
}

void WtrlHandoffSheet::openWtrl() {
  const QUrl url = wtrlOpenUrl(handoff_);
  bool opened = false;
  // An exception counts like a plain false: either way the link goes to the clipboard and the note
  // says so.
  try {
    opened = launchUrl(url);
  } catch (...) {
    opened = false;
  }
  if (!opened) copy(url.toString(), QStringLiteral("Could not open the browser — the link is copied"));
}

void WtrlHandoffSheet::markRegistered() {
  // The method is public, so it can't rely on the button being disabled. A second call during the
  // first would send the mark twice, and without a button the mark is not on offer.
  if (!markButton_ || busy_ || marked_) return;
  startDetached(tick(this));
}

// Uses self unchecked up to the first wait: markRegistered() passes a live sheet and a QCoro task
// runs at once until it has to wait. After the wait the sheet may be gone.
QCoro::Task<> WtrlHandoffSheet::tick(QPointer<WtrlHandoffSheet> self) {
  // Held while the mark runs: closing now would hide whether it went through.
  OverlayHold hold = OverlayHold::of(self);
  self->busy_ = true;
  self->refresh();
  // A copy in the coroutine's frame, so the id does not depend on the sheet while the request
  // runs.
  const QString eventId = self->handoff_.round.eventId;
  const Settled<void> done = co_await settle(self->api_->markRegistered(eventId, true));
  if (!self) co_return;
  // Released before close() below, since the hold is there to keep the sheet open.
  hold.release();
  self->busy_ = false;
  if (!done.failure) {
    self->marked_ = true;
    self->refresh();
    if (self->modal_) self->modal_->close(QVariant(true));
    co_return;
  }
  log("WtrlHandoff", QStringLiteral("mark as registered failed"));
  // The sheet stays open after a failure, so the message has a place to show and the mark can be
  // tried again.
  self->note_ = teamEventErrorText(done.failure);
  self->refresh();
}

QCoro::Task<std::optional<bool>> showWtrlHandoffSheet(QWidget* context, WtrlHandoff handoff, ZrlSeasonApi* api) {
  auto sheet = showQorSheet<bool>(context, [handoff, api](QorModal& modal) -> QWidget* {
    return new WtrlHandoffSheet(handoff, modal, api);
  });
  const std::optional<bool> closed = co_await std::move(sheet);
  // No value and false both become nullopt, so a caller only has to test whether there is a
  // result.
  if (!closed.value_or(false)) co_return std::nullopt;
  co_return true;
}

// Not a coroutine itself: the hand-off is made from the round and board before the call returns,
// so the two references are not kept in a coroutine's frame during the wait.
QCoro::Task<std::optional<bool>> showWtrlHandoffSheet(QWidget* context, const ZrlRound& round, const ZrlBoard& board) {
  return showWtrlHandoffSheet(context, WtrlHandoff::forRound(round, board));
}

}  // namespace qor
