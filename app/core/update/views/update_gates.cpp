/*
 * Builds the full-window pages and the sheet that tell the user about an update. BlockingPage
 * covers its window and uses an event filter to stay the right size and on top. The two gates are
 * plain widgets that put a centred column of labels and a button together; one passes clicks to a
 * callback, the other awaits a restart action and redraws itself from its own state. The sheet
 * works through a coroutine that waits for the modal's answer and then runs the matching callback.
 */
#include "app/core/update/views/update_gates.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/base/unhandled.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
const QString kAppName = QStringLiteral("Qorvane Dizuro");
constexpr char16_t kSystemUpdateIcon = 0xe62a;  // system_update

// Returns the inner column, not the page around it. Callers reach the page through
// column->parentWidget() and cast column->layout() to QVBoxLayout, so the parent link and the
// layout type must both stay as they are.
QWidget* centredColumn(QWidget* parent, const QString& key) {
  auto* page = new QWidget(parent);
  page->setObjectName(key);
  auto* outer = new QVBoxLayout(page);
  outer->addStretch(1);
  auto* column = new QWidget(page);
  column->setMaximumWidth(480);
  // With a Maximum vertical policy the column grows no taller than its size hint, so the stretches
  // above and below share the spare height and centre it.
  column->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  // Stretch 1:4:1 gives the column about two thirds of the width until its maximum applies: a 600
  // px row gives about 400, a 900 px row stops at 480.
  row->addWidget(column, 4);
  row->addStretch(1);
  outer->addLayout(row);
  outer->addStretch(1);
  auto* layout = new QVBoxLayout(column);
  layout->setSpacing(12);
  return column;
}
}  // namespace

// The window must not be null, as it is used at once. Adding the content to the layout makes it a
// child of this page, so it is deleted together with the page.
BlockingPage::BlockingPage(QWidget* window, QWidget* content) : QWidget(window) {
  setObjectName(QStringLiteral("update-blocking-page"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addWidget(content);
  setGeometry(window->rect());
  // The page is sized by hand, so it learns of a new window size only through this filter.
  window->installEventFilter(this);
  setFocusPolicy(Qt::StrongFocus);
  // A child made after its window is visible stays hidden until show(). raise() then puts it over
  // its siblings, and setFocus() takes the keyboard from the widget underneath.
  show();
  raise();
  setFocus();
}

BlockingPage::~BlockingPage() {
  // Completing in the destructor covers every way the page can go, including the window being
  // destroyed with its children.
  gone_.complete();
}

bool BlockingPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // Anything the window adds later stays below the gate, except the
    // message bar: the gate's own "Update now" may have to say it failed.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
      // The page goes up first and the message bars after it; the other way round would bury them.
      // At ChildAdded a new child may not have its name or property yet, so the work is repeated
      // at ChildPolished.
      raise();
      for (QWidget* child : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->objectName().startsWith(QLatin1String("snack-bar")) || child->property("qorSnackBar").toBool())
          child->raise();
    }
  }
  // The base class returns false, so the window still handles its own events.
  return QWidget::eventFilter(watched, event);
}

// Keys that the content ignores travel up to this page; accepting them stops them before they
// reach the window.
void BlockingPage::keyPressEvent(QKeyEvent* event) {
  // Escape and Back do not leave a gate.
  event->accept();
}

void BlockingPage::paintEvent(QPaintEvent*) {
  // A plain child widget has no fill of its own, so without this the window's widgets would show
  // through.
  QPainter(this).fillRect(rect(), QorColors::background());
}

ForcedUpdateGate::ForcedUpdateGate(const UpdateManifest& manifest, std::function<void()> onUpdate, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("update-required-gate"));
  auto* outer = new QVBoxLayout(this);
  QWidget* column = centredColumn(this, QStringLiteral("update-required-column"));
  outer->addWidget(column->parentWidget());
  auto* layout = static_cast<QVBoxLayout*>(column->layout());
  auto* icon = new QorIconGlyph(kSystemUpdateIcon, 48, QorColors::accent());
  icon->setObjectName(QStringLiteral("update-required-icon"));
  layout->addWidget(icon);
  layout->addWidget(qorPlainLabel(QStringLiteral("Update required"), QorType::headingStyle(),
                                  QStringLiteral("update-required-title")));
  // A manifest version of "2.4.0" reads "Update to v2.4.0 to continue."
  layout->addWidget(qorFlowLabel(QStringLiteral("This version is no longer supported. Update to v") +
                                     manifest.version + QStringLiteral(" to continue."),
                                 QorType::bodyStyle(), QStringLiteral("update-required-text")));
  if (manifest.notes)
    layout->addWidget(qorFlowLabel(*manifest.notes, QorType::bodyStyle(QorColors::textMuted()),
                                   QStringLiteral("update-required-notes")));
  QPushButton* now = qorButton(QStringLiteral("Update now"), QStringLiteral("update-required-now"),
                               QorButtonKind::filled);
  // The click leaves the gate in place, so pressing again calls onUpdate again. An empty function
  // is ignored.
  connect(now, &QPushButton::clicked, this, [onUpdate] {
    if (onUpdate) onUpdate();
  });
  layout->addWidget(now, 0, Qt::AlignLeft);
}

// The sheet has no parent yet, so the caller must take ownership. `answer` is called without a
// check and must not be empty.
QWidget* UpdateAvailableSheet::build(const UpdateManifest& manifest, std::function<void(bool update)> answer) {
  auto* sheet = new QWidget;
  sheet->setObjectName(QStringLiteral("update-sheet"));
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(12);
  layout->addWidget(qorPlainLabel(QStringLiteral("Update available \u2014 v") + manifest.version,
                                  QorType::headingStyle(), QStringLiteral("update-sheet-title")));
  if (manifest.notes)
    layout->addWidget(qorFlowLabel(*manifest.notes, QorType::bodyStyle(), QStringLiteral("update-sheet-notes")));
  layout->addWidget(qorFlowLabel(QStringLiteral("Free during beta \u00B7 it will become a paid service later, "
                                                "announced in advance"),
                                 QorType::captionStyle(QorColors::textMuted()), QStringLiteral("update-sheet-beta")));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* later = qorButton(QStringLiteral("Later"), QStringLiteral("update-sheet-later"), QorButtonKind::text);
  QPushButton* update = qorButton(QStringLiteral("Update"), QStringLiteral("update-sheet-update"),
                                  QorButtonKind::filled);
  // Using the sheet as context ends both connections when it is destroyed, so `answer` cannot be
  // called after that.
  QObject::connect(later, &QPushButton::clicked, sheet, [answer] { answer(false); });
  QObject::connect(update, &QPushButton::clicked, sheet, [answer] { answer(true); });
  buttons->addWidget(later);
  buttons->addWidget(update);
  layout->addLayout(buttons);
  return sheet;
}

// The manifest and callbacks are taken by value because the coroutine is still using them after
// its caller has moved on.
QCoro::Task<> UpdateAvailableSheet::show(QWidget* context, UpdateManifest manifest, std::function<void()> onUpdate,
                                         std::function<void()> onLater) {
  // Every argument of an awaited call is a local first: temporaries with
  // state inside a co_await expression are not safe with every compiler.
  QorModal::Builder builder = [manifest](QorModal& modal) {
    // The modal is captured by reference, so this callback may run only while the modal exists.
    // The bool given to close() is the answer awaited below.
    return build(manifest, [&modal](bool update) { modal.close(update); });
  };
  QCoro::Task<std::optional<bool>> shown = showQorSheet<bool>(context, std::move(builder));
  const std::optional<bool> answer = co_await std::move(shown);
  // The sheet has gone before the answer acts.
  if (!answer) co_return;
  // true runs onUpdate and false runs onLater; a sheet closed without an answer has already
  // returned above and runs neither.
  if (*answer) {
    if (onUpdate) onUpdate();
  } else if (onLater) {
    onLater();
  }
}

RestartRequiredGate::RestartRequiredGate(QString platform, std::optional<RestartAction> restart, QWidget* parent)
    : QWidget(parent), platform_(std::move(platform)), restart_(std::move(restart)) {
  setObjectName(QStringLiteral("restart-required-gate"));
  auto* outer = new QVBoxLayout(this);
  QWidget* column = centredColumn(this, QStringLiteral("restart-required-column"));
  outer->addWidget(column->parentWidget());
  auto* layout = static_cast<QVBoxLayout*>(column->layout());
  layout->addWidget(qorPlainLabel(QStringLiteral("Restart ") + kAppName + QStringLiteral(" to continue"),
                                  QorType::headingStyle(), QStringLiteral("restart-required-title")));
  text_ = qorFlowLabel(QString(), QorType::bodyStyle(), QStringLiteral("restart-required-text"));
  layout->addWidget(text_);
  button_ = qorButton(QStringLiteral("Restart ") + kAppName, QStringLiteral("restart-required-button"),
                      QorButtonKind::filled);
  // The restart can outlast the gate, so the coroutine gets a QPointer that turns null instead of
  // a plain `this`.
  QPointer<RestartRequiredGate> self(this);
  connect(button_, &QPushButton::clicked, this, [self] { startDetached(press(self)); });
  layout->addWidget(button_, 0, Qt::AlignLeft);
  // The text label was created empty; this first call fills it and hides the button when there is
  // no restart action.
  refresh();
}

// Works out the text and button from restart_, failed_ and busy_ alone, so it must run after each
// change to them.
void RestartRequiredGate::refresh() {
  const bool manual = !restart_ || failed_;
  text_->setText(QStringLiteral("An important update has been downloaded. ") +
                 (manual ? QString(kAppName + QStringLiteral(" couldn't restart itself. Close it and open it again."))
                         : QString(QStringLiteral("Restart ") + kAppName + QStringLiteral(" to start using it."))));
  button_->setVisible(!manual);
  button_->setEnabled(!busy_);
}

QCoro::Task<> RestartRequiredGate::press(QPointer<RestartRequiredGate> self) {
  // A second press during a restart is dropped here, and the restart_ check protects the
  // dereference below.
  if (!self || self->busy_ || !self->restart_) co_return;
  self->busy_ = true;
  self->refresh();
  // The local copy keeps the callable and its captures alive during the await, even if the gate is
  // deleted meanwhile.
  const RestartAction action = *self->restart_;
  RestartOutcome outcome = RestartOutcome::failed;
  try {
    outcome = co_await action();
  } catch (...) {
    outcome = RestartOutcome::failed;
  }
  // The gate may have gone during the await, so no member may be touched before this check.
  if (!self) co_return;
  self->busy_ = false;
  // failed_ is never cleared, so one failure keeps the manual instruction up. Other outcomes bring
  // the button back for another try.
  if (outcome == RestartOutcome::failed) self->failed_ = true;
  self->refresh();
}

}  // namespace qor
