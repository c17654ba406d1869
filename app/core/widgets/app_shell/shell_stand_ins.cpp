/*
 * Paints and wires small widgets for the app shell and holds two process-wide hooks. The painted
 * pieces read their colours from QorColors while painting, not once at construction. The banner
 * derives its visibility from two notifiers, and its button just starts a reload, leaving the
 * notifiers to hide it. In the dialog, the buttons, a press outside the panel and Escape all end
 * in DialogOverlay::finish, which disposes of the overlay and passes the answer on.
 */
#include "app/core/widgets/app_shell/shell_stand_ins.h"

#include "app/core/services/connection_status.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace qor {

void paintQorSpinner(QPainter& painter, const QRectF& rect, double t) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen track(QorColors::borderSubtle(), 3);
  painter.setPen(track);
  // The 3 px pen is centred on the outline and reaches 1.5 px beyond it, so the inset keeps the
  // stroke inside `rect`.
  const QRectF r = rect.adjusted(3, 3, -3, -3);
  painter.drawEllipse(r);
  QPen arc(QorColors::primary(), 3);
  arc.setCapStyle(Qt::RoundCap);
  painter.setPen(arc);
  // Qt measures arc angles in sixteenths of a degree, counter-clockwise when positive, so the
  // minus sign makes the quarter arc run clockwise. It turns twice per unit of `t`: 0.25 gives
  // -2880, half a turn, and 1 lands where 0 began, so a looping `t` shows no jump.
  painter.drawArc(r, int(-t * 360 * 16 * 2), 90 * 16);
  painter.restore();
}

ShellBetaPill::ShellBetaPill(QColor color, QWidget* parent) : QWidget(parent), color_(color) {
  setObjectName(QStringLiteral("beta-pill"));
  setToolTip(
      QStringLiteral("Qorvane Dizuro is in beta and free to use. It will become a paid service later. You will be "
                     "told at least 30 days before anything costs money, and nothing is ever charged without you "
                     "choosing it."));
  setFixedSize(sizeHint());
}

QSize ShellBetaPill::sizeHint() const {
  return {40, 16};
}

void ShellBetaPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = color_.isValid() ? color_ : QorColors::accent();
  QColor fill = c;
  fill.setAlphaF(0.15);
  p.setPen(QPen(c, 1));
  p.setBrush(fill);
  // The half-pixel inset centres the 1 px border on pixel centres, which keeps it crisp and
  // unclipped.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.setFont(QorType::font(9, 800));
  p.drawText(rect(), Qt::AlignCenter, QStringLiteral("BETA"));
}

ShellProfileLoadBanner::ShellProfileLoadBanner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("profile-load-banner"));
  auto* label = new QLabel(QStringLiteral("Couldn't load your profile"));
  label->setTextFormat(Qt::PlainText);
  QorType::captionStyle(QorColors::textPrimary()).applyTo(label);
  auto* retry = new QPushButton(QStringLiteral("Retry"));
  retry->setObjectName(QStringLiteral("profile-load-retry"));
  qorSetButtonKind(retry, QorButtonKind::text);
  retry->setMinimumSize(44, 44);
  using namespace ui;
  Row{padding(16, 0, 8, 0), gap(8), grow(label, 1), retry}.into(this);
  connect(retry, &QPushButton::clicked, this, [] {
    TeamContextService::LoadOptions options;
    options.forceRefresh = true;
    startDetached(TeamContextService::instance().load(options));
  });
  connect(&TeamContextService::instance().profileIncomplete(), &Notifier::changed, this, [this] { follow(); });
  connect(&ConnectionStatus::instance().offline(), &Notifier::changed, this, [this] { follow(); });
  // Sets the starting state, without waiting for either notifier to change.
  follow();
}

void ShellProfileLoadBanner::follow() {
  // Being offline hides the banner even while the profile is incomplete; coming back online runs
  // this again and can show it.
  setVisible(TeamContextService::instance().profileIncomplete().value() && !ConnectionStatus::instance().isOffline());
}

void ShellProfileLoadBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor fill = QorColors::error();
  fill.setAlphaF(0.12);
  p.fillRect(rect(), fill);
}

namespace {

// Covers its window; follows the window's size.
class DialogOverlay : public QWidget {
 public:
  DialogOverlay(QWidget* window, std::function<void(bool)> done) : QWidget(window), done_(std::move(done)) {
    setObjectName(QStringLiteral("qor-dialog"));
    window->installEventFilter(this);
    setGeometry(window->rect());
  }
  // The first answer wins and later calls return at once. Deletion is deferred because this runs
  // inside event handlers and click signals of the overlay and its children. The callback is moved
  // to a local and called last, so no member is touched after it.
  void finish(bool answer) {
    if (finished_) return;
    finished_ = true;
    auto done = std::move(done_);
    hide();
    deleteLater();
    if (done) done(answer);
  }
  QWidget* panel = nullptr;

 protected:
  // Returns false so that the window still handles its own events.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) {
      setGeometry(static_cast<QWidget*>(parent())->rect());
      placePanel();
    }
    return false;
  }
  void resizeEvent(QResizeEvent*) override { placePanel(); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 140));
  }
  // Presses on the panel's bare areas arrive here too, since a plain QWidget passes them to its
  // parent; hence the position test.
  void mousePressEvent(QMouseEvent* event) override {
    if (panel && !panel->geometry().contains(event->position().toPoint())) finish(false);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) return finish(false);
    QWidget::keyPressEvent(event);
  }

 private:
  // Keeps 24 px free on either side, up to 420 px: a 400 px window gives 352, an 800 px one gives
  // 420 at x = 190. The width is fixed before adjustSize so that the height fits the wrapped text.
  // `panel` is null until showShellDialog assigns it.
  void placePanel() {
    if (!panel) return;
    const int w = std::min(420, width() - 48);
    panel->setFixedWidth(std::max(0, w));
    panel->adjustSize();
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
  }
  std::function<void(bool)> done_;
  bool finished_ = false;
};

class DialogPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
};

}  // namespace

// Without a host, `done(false)` runs before this returns null. Otherwise the window owns the
// overlay, which deletes itself once answered, so a caller that keeps the pointer must track its
// lifetime.
QWidget* showShellDialog(QWidget* host, const ShellQuestion& question, std::function<void(bool)> done) {
  QWidget* window = host ? host->window() : nullptr;
  if (!window) {
    if (done) done(false);
    return nullptr;
  }
  auto* overlay = new DialogOverlay(window, std::move(done));
  auto* panel = new DialogPanel(overlay);
  overlay->panel = panel;
  auto* title = new QLabel(question.title);
  title->setTextFormat(Qt::PlainText);
  QorType::headingStyle(QorColors::textPrimary()).applyTo(title);
  auto* text = new QLabel(question.text);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  QorType::bodyStyle(QorColors::textSecondary()).applyTo(text);
  auto* cancel = new QPushButton(question.cancelLabel);
  cancel->setObjectName(question.cancelKey);
  qorSetButtonKind(cancel, QorButtonKind::text);
  auto* confirm = new QPushButton(question.confirmLabel);
  confirm->setObjectName(question.confirmKey);
  qorSetButtonKind(confirm, QorButtonKind::filled);
  using namespace ui;
  Column{padding(24), gap(12), title, text, Row{gap(8), Stretch{}, cancel, confirm}}.into(panel);
  QPointer<DialogOverlay> guard(overlay);
  QObject::connect(cancel, &QPushButton::clicked, overlay, [guard] {
    if (guard) guard->finish(false);
  });
  QObject::connect(confirm, &QPushButton::clicked, overlay, [guard] {
    if (guard) guard->finish(true);
  });
  overlay->setFocusPolicy(Qt::StrongFocus);
  overlay->resize(window->size());
  overlay->show();
  overlay->raise();
  // Moves the keyboard into the dialog; an Escape the button leaves unhandled then travels up
  // through the panel to the overlay.
  confirm->setFocus();
  return overlay;
}

}  // namespace qor

#include "lib/base/log.h"

namespace qor {

// Allocated once and never deleted, so the reference stays valid even during static destruction at
// exit.
ValueNotifier<int>& shellMailUnread() {
  static auto* unread = new ValueNotifier<int>(0);
  return *unread;
}

// Returns the stored function itself, so assigning to the result installs an opener. The logging
// default means a call before that does not hit an empty std::function, which would throw.
std::function<void(QWidget*)>& globalSearchOpener() {
  static std::function<void(QWidget*)> opener = [](QWidget*) { log("Shell", "no global search installed"); };
  return opener;
}

}  // namespace qor
