/*
 * Shows whether a season can open its pre-season, lists what still blocks it, and runs the opening
 * after a confirmation. The host pushes data in through setSeason and setReadiness; both go to
 * rebuildState, which replaces the status lines and blocker rows and ends in refresh. refresh
 * alone updates the button, hold box, progress bar and message, and is enough when just busy_, the
 * message or the theme changes. open is a coroutine that may outlast the widget, so it tests its
 * QPointer after its waits.
 */
#include "app/features/season_admin/views/open_step.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/season_admin/services/season_builder_api.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCancelIcon = 0xe5c9;
constexpr char16_t kFlagIcon = 0xe153;
constexpr int kIcon = 18;
constexpr int kPad = 6;

// Shared by the step and the confirmation dialog, so both describe the same consequences.
const QString kOpenText = QStringLiteral(
    "The season becomes \"pre-season\", with one post in #league-announcements. Within about 10 minutes the riders "
    "of the teams that race each published stage get one Mail per stage (no Discord DM, no push). Line-ups, results "
    "and standings start only when you activate the season.");

QorStateText* text(const QString& value, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  return qorParagraph(value, font, std::move(color), key);
}

QorStateText* heading(const QString& value) {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  return text(value, font, &QorColors::textMuted);
}

// The height the text needs when wrapped at this width. The 100000 is just a height no text here
// should reach, and the width is kept at 1 or more because a very narrow row can make textWidth
// negative. Empty text takes no height, so a missing detail adds no blank line.
int wrapped(const QFont& font, const QString& s, int width) {
  if (s.isEmpty()) return 0;
  return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, s).height();
}

// One blocker: its icon, label and detail, and the step that fixes it on the
// right; a button to that step when it has one.
class OpenTodoRow : public QAbstractButton {
 public:
  // Clickable only when the check names a step and the host gave a handler; otherwise the row is
  // disabled and skipped by the keyboard, and reads as plain information. The handler and step are
  // captured by value, so the connection does not depend on the caller's reference.
  OpenTodoRow(SeasonReadinessCheck check, const std::function<void(BuilderStep)>& onGo) : check_(std::move(check)) {
    setObjectName(QStringLiteral("open-todo-") + check_.key);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label and detail are painted by hand, so screen readers get them from here.
    setAccessibleName(check_.label());
    setAccessibleDescription(check_.detail);
    if (check_.step && onGo) {
      setCursor(Qt::PointingHandCursor);
      const BuilderStep step = *check_.step;
      connect(this, &QAbstractButton::clicked, this, [onGo, step] { onGo(step); });
    } else {
      setEnabled(false);
      setFocusPolicy(Qt::NoFocus);
    }
  }
  bool hasHeightForWidth() const override { return true; }
  // The taller of the icon and the two texts, plus the padding. A label 17 high with a detail 15
  // high gives max(18, 32) + 12 = 44; a label of 14 with no detail gives 18 + 12 = 30. paintEvent
  // wraps with the same fonts and width; change them together or text is cut.
  int heightForWidth(int width) const override {
    const int w = textWidth(width);
    return std::max(kIcon,
                    wrapped(QorType::font(14, 600), check_.label(), w) + wrapped(QorType::font(12), check_.detail, w)) +
           2 * kPad;
  }
  QSize sizeHint() const override { return {320, heightForWidth(320)}; }
  QSize minimumSizeHint() const override { return {80, kIcon + 2 * kPad}; }

 protected:
  void enterEvent(QEnterEvent* e) override {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hover, press and focus are drawn for clickable rows only, so a disabled row does not look
    // like a button.
    if (isEnabled()) paintQorPressInk(p, QRectF(rect()), hovered_, isDown(), hasFocus());
    drawMaterialIcon(p, QRectF(kPad, kPad, kIcon, kIcon), kCancelIcon, kIcon, QorColors::error());
    const int x = kPad + kIcon + QorSpace::s8;
    const int w = textWidth(width());
    const QFont title = QorType::font(14, 600);
    // Measured with the same helper as heightForWidth, so the detail starts right below the last
    // line of a wrapped label.
    const int th = wrapped(title, check_.label(), w);
    p.setFont(title);
    p.setPen(QorColors::textPrimary());
    p.drawText(QRect(x, kPad, w, th), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, check_.label());
    p.setFont(QorType::font(12));
    p.setPen(QorColors::textMuted());
    p.drawText(QRect(x, kPad + th, w, height() - th - kPad), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               check_.detail);
    if (check_.step) {
      p.setFont(QorType::font(12, 700));
      p.setPen(QorColors::accent());
      p.drawText(QRect(width() - kPad - stepWidth(), kPad, stepWidth(), kIcon), Qt::AlignRight | Qt::AlignVCenter,
                 stepText());
    }
  }

 private:
  QString stepText() const {
    return check_.step ? QStringLiteral("Step ") + QString::number(builderStepNumber(*check_.step)) : QString();
  }
  // Includes a gap towards the text. It is 0 without a step, so the label and detail then use that
  // space too.
  int stepWidth() const {
    return check_.step ? QFontMetrics(QorType::font(12, 700)).horizontalAdvance(stepText()) + QorSpace::s8 : 0;
  }
  // What remains between the icon and the step text. Both the measuring and the painting go
  // through this.
  int textWidth(int width) const { return width - 2 * kPad - kIcon - QorSpace::s8 - stepWidth(); }

  SeasonReadinessCheck check_;
  bool hovered_ = false;
};

// A box tinted with the warning colour (12 %) and outlined with it (40 %).
class WarningTint : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::warning();
    fill.setAlphaF(0.12);
    QColor border = QorColors::warning();
    border.setAlphaF(0.40);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // Inset by half a pixel so the 1 wide outline lies wholly inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

// Not a coroutine itself: it passes on the task of confirmInDialog, which gives true for "Open
// pre-season".
QCoro::Task<bool> confirmOpen(QWidget* context, QString seasonName) {
  return confirmInDialog(context, {.dialogKey = QStringLiteral("open-confirm-dialog"),
                                   .heading = QStringLiteral("Open pre-season for ") + seasonName + QStringLiteral("?"),
                                   .headingKey = QStringLiteral("open-confirm-title"),
                                   .text = kOpenText,
                                   .yes = QStringLiteral("Open pre-season"),
                                   .yesKey = QStringLiteral("open-confirm"),
                                   .no = QStringLiteral("Not yet"),
                                   .noKey = QStringLiteral("open-not-yet")});
}

}  // namespace

OpenStep::OpenStep(SeasonBasics season, std::optional<SeasonReadiness> readiness, std::function<QCoro::Task<>()> onOpen,
                   MakeButton publishButton, std::function<void(BuilderStep)> onGo, QWidget* parent)
    : QWidget(parent),
      season_(std::move(season)),
      readiness_(std::move(readiness)),
      onOpen_(std::move(onOpen)),
      onGo_(std::move(onGo)) {
  using namespace ui;
  setObjectName(QStringLiteral("open-step"));
  auto* stateHost = new QWidget;
  state_ = new QVBoxLayout(stateHost);
  state_->setContentsMargins(0, 0, 0, 0);
  state_->setSpacing(QorSpace::s4);
  publishedState_ =
      text(QString(), QorType::font(14), &QorColors::textSecondary, QStringLiteral("open-published-state"));
  // The race builder's button keeps its own key; its place here is "open-publish".
  QWidget* publish = nullptr;
  // Both the factory and the button it returns may be null; then publish stays null and the column
  // leaves that entry out.
  if (QWidget* button = publishButton ? publishButton(nullptr) : nullptr) {
    publish = new QWidget;
    publish->setObjectName(QStringLiteral("open-publish"));
    Row{button, Stretch{}}.into(publish);
  }
  holdBox_ = new WarningTint;
  holdBox_->setObjectName(QStringLiteral("open-hold"));
  Column{padding(QorSpace::s12),
         text(QStringLiteral("Seasons are on hold for development. You can build and publish everything now; opening "
                             "pre-season waits until the hold is lifted (Admin \u2192 Settings)."),
              QorType::font(12), &QorColors::textPrimary, QStringLiteral("open-hold-text"))}
      .into(holdBox_);
  openButton_ = qorButton(QStringLiteral("Open pre-season"), QStringLiteral("open-pre-season"), QorButtonKind::filled);
  QPointer<OpenStep> self(this);
  connect(openButton_, &QPushButton::clicked, this, [self] { startDetached(open(self)); });
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("open-progress"));
  // Equal minimum and maximum put a QProgressBar into its busy mode, as the request reports no
  // progress.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(4);
  messageLine_ = text(QString(), QorType::font(12), &QorColors::success, QStringLiteral("open-message"));

  Column{gap(QorSpace::s12),
         stateHost,
         Space{QorSpace::s8},
         heading(QStringLiteral("1 \u00b7 PUBLISH THE CALENDAR")),
         publishedState_,
         text(QStringLiteral("Publishing shows the stages in the app and the calendar feeds. It tells nobody yet while "
                             "the season is being built: riders are told when pre-season opens."),
              QorType::font(12), &QorColors::textMuted),
         when(publish != nullptr, Item(publish)),
         Space{QorSpace::s8},
         heading(QStringLiteral("2 \u00b7 OPEN PRE-SEASON")),
         text(kOpenText, QorType::font(12), &QorColors::textMuted),
         holdBox_,
         Row{openButton_, Stretch{}},
         progress_,
         messageLine_}
      .into(this);
  // refresh is enough for a theme change; the blocker rows read their colours when they paint.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { refresh(); });
  // Has to come last: it fills widgets made above and ends in refresh, which uses the button, hold
  // box, progress bar and message line.
  rebuildState();
}

OpenStep::~OpenStep() = default;

// Passing none takes the step back to "Checking readiness…" and disables the button until a result
// arrives.
void OpenStep::setReadiness(const std::optional<SeasonReadiness>& readiness) {
  readiness_ = readiness;
  rebuildState();
}

void OpenStep::setSeason(const SeasonBasics& season) {
  season_ = season;
  rebuildState();
}

// Finds the check about publishing, which gets its own line under the first heading. None means
// that there is no readiness yet or that it holds no such check.
std::optional<SeasonReadinessCheck> OpenStep::check() const {
  if (!readiness_) return std::nullopt;
  for (const SeasonReadinessCheck& c : readiness_->checks)
    if (c.key == u"published") return c;
  return std::nullopt;
}

// The failed checks of error level. "published" is left out because publishedState_ reports it, so
// an unpublished calendar can stand next to "Every stage is ready." A failed check below error
// level is not listed either.
QList<SeasonReadinessCheck> OpenStep::blocking() const {
  QList<SeasonReadinessCheck> out;
  if (!readiness_) return out;
  for (const SeasonReadinessCheck& c : readiness_->checks)
    if (!c.ok && c.isError() && c.key != u"published") out << c;
  return out;
}

void OpenStep::rebuildState() {
  // takeAt hands over the layout item but leaves its widget alive, so both need freeing. The
  // widget goes through deleteLater because a row's own click may have led here by way of the
  // host, and it must survive its signal.
  while (QLayoutItem* item = state_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  // The first match wins: unknown, already opened, nothing to do, then the list of blockers. An
  // opened season thus shows no blockers even if some checks fail.
  if (!readiness_) {
    state_->addWidget(text(QStringLiteral("Checking readiness\u2026"), QorType::font(14), &QorColors::textSecondary,
                           QStringLiteral("open-checking")));
  } else if (readiness_->opened()) {
    // Works on a copy, so the stored status keeps its underscores; "a_b" is shown as "a b".
    const QString status = QString(readiness_->status).replace(QLatin1Char('_'), QLatin1Char(' '));
    state_->addWidget(text(season_.name + QStringLiteral(" is ") + status + QStringLiteral("."), QorType::font(14, 700),
                           &QorColors::success, QStringLiteral("open-already")));
  } else if (const QList<SeasonReadinessCheck> todo = blocking(); todo.isEmpty()) {
    state_->addWidget(text(QStringLiteral("Every stage is ready."), QorType::font(14, 700), &QorColors::success,
                           QStringLiteral("open-ready")));
  } else {
    state_->addWidget(text(QStringLiteral("Still to do before pre-season can open:"), QorType::font(14, 700),
                           &QorColors::textPrimary, QStringLiteral("open-todo")));
    for (const SeasonReadinessCheck& c : todo) state_->addWidget(new OpenTodoRow(c, onGo_));
  }
  const std::optional<SeasonReadinessCheck> published = check();
  // The check's own detail is preferred; the general sentence about drafts covers the time before
  // a readiness is known.
  publishedState_->setText(published ? published->detail
                                     : QStringLiteral("Generated and new stages are drafts: only league admins see "
                                                      "them until the calendar is published."));
  publishedState_->setColor(published && !published->ok ? std::function<QColor()>(&QorColors::warning)
                                                        : std::function<QColor()>(&QorColors::textSecondary));
  refresh();
}

void OpenStep::refresh() {
  // An unknown readiness counts as not yet opened, so the button is visible but disabled while the
  // check runs, rather than appearing later.
  const bool inRegistration = !readiness_ || !readiness_->opened();
  // Shown just while the hold matters: once the season is opened the box goes, even if onHold is
  // still set.
  holdBox_->setVisible(readiness_ && readiness_->onHold && !readiness_->opened());
  openButton_->setVisible(inRegistration);
  openButton_->setEnabled(!busy_ && readiness_ && readiness_->canOpen);
  // Has to follow setEnabled, because the icon's colour is picked from the button's new state.
  setMaterialButtonIcon(openButton_, kFlagIcon, 18,
                        openButton_->isEnabled() ? QorColors::onPrimary() : QorColors::textMuted());
  progress_->setVisible(busy_);
  messageLine_->setText(message_.value_or(QString()));
  messageLine_->setColor(messageIsError_ ? std::function<QColor()>(&QorColors::error)
                                         : std::function<QColor()>(&QorColors::success));
  messageLine_->setVisible(message_.has_value());
}

// Asks first, then runs the host's onOpen and reports its outcome on the message line. A second
// call while one is running returns at once.
QCoro::Task<> OpenStep::open(QPointer<OpenStep> self) {
  if (!self || self->busy_) co_return;
  // Copied before the waits, so the message names the season the admin confirmed even if setSeason
  // is called meanwhile.
  const QString name = self->season_.name;
  const bool yes = co_await confirmOpen(self, name);
  // The step may have been destroyed, or another opening may have begun, while the dialog was
  // open.
  if (!yes || !self || self->busy_) co_return;
  self->busy_ = true;
  // Removes the outcome of an earlier try, so an old error does not stand beside the progress bar.
  self->message_.reset();
  self->refresh();
  // A copy in the coroutine, since the step and its member may be destroyed while the call runs.
  const std::function<QCoro::Task<>()> onOpen = self->onOpen_;
  std::exception_ptr failure;
  try {
    co_await onOpen();
  } catch (...) {
    // Kept rather than handled here, so the test of self comes before anything touches the widget.
    // If the step is gone, neither outcome is shown.
    failure = std::current_exception();
  }
  if (!self) co_return;
  self->busy_ = false;
  if (!failure) {
    // readiness_ is not changed here: the button and status lines show the opened season once the
    // host calls setReadiness.
    self->message_ = name + QStringLiteral(" is in pre-season");
    self->messageIsError_ = false;
  } else {
    // The refusal names the stages that are not ready: its words are shown as
    // they came, never smoothed into a generic line.
    try {
      // Thrown again to sort it by type: a BuilderRefusal keeps its own words, anything else
      // becomes a friendly text.
      std::rethrow_exception(failure);
    } catch (const BuilderRefusal& refusal) {
      self->message_ = refusal.message();
    } catch (...) {
      self->message_ = friendlyErrorText(std::current_exception());
    }
    self->messageIsError_ = true;
  }
  self->refresh();
}

}  // namespace qor
