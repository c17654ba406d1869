/*
 * Loads a rider's form and weekly history and shows them as a badge and a chart, or explains why
 * there is nothing to show. load starts fetch, which awaits read, stores the answer in the members
 * and calls rebuild; rebuild makes the whole content anew from those members. The user's own empty
 * section can open the Intervals sheet, and closing it starts another load. The coroutines hold
 * the widget through a QPointer, since it may be deleted while they wait.
 */
#include "app/features/form/views/form_section.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/rider/intervals_service.h"
#include "app/core/rider/intervals_site.h"
#include "app/features/intervals/intervals_api.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/base/notifier.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/form/views/fitness_curve_chart.h"
#include "app/features/form/views/form_badge.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kLink = 0xe157;  // link

QLabel* muted(const QString& text, const QString& key) {
  return qorFlowLabel(text, QorType::bodyStyle(QorColors::textMuted()), key);
}

// The section's box: the translucent surface with a subtle border.
class FormBox : public QWidget {
 public:
  explicit FormBox(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::surface();
    // Only the fill is made translucent; the border keeps its colour as the palette gives it.
    fill.setAlphaF(0.55);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
};

}  // namespace

// Without a service given, the shared instance is used. The layout must exist before the first
// rebuild, which adds the content to it.
FormSection::FormSection(QString riderId, QWidget* parent, FormService* service)
    : QWidget(parent), riderId_(std::move(riderId)), service_(service ? service : &FormService::instance()) {
  setObjectName(QStringLiteral("form-section"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  // Another palette: the texts take its colours.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  load();
}

FormSection::~FormSection() = default;

// With nobody signed in this is false, so the section reads as another rider's.
bool FormSection::isSelf() const {
  const std::optional<QString> me = SupabaseService::currentUserId();
  return me && *me == riderId_;
}

// Each load takes a new ticket, by which fetch can tell an overtaken answer. loading_ is not set
// again here, so a reload leaves the present content up until its answer lands. The service is
// passed as a plain pointer and must outlive the load.
void FormSection::load() {
  startDetached(fetch(QPointer<FormSection>(this), service_, riderId_, isSelf(), loads_.take()));
}

// Gathers everything for one answer without touching the widget. An exception from the form,
// history or raced lookup fails the whole answer; only the link status may fail alone. The extra
// lookups run only when there is neither a form nor a history, as only then is a reason needed.
QCoro::Task<FormSection::Answer> FormSection::read(FormService* service, QString riderId, bool isSelf) {
  Answer answer;
  answer.form = co_await service->currentForm(riderId);
  answer.history = co_await service->fitnessHistory(riderId);
  if (!answer.form && answer.history.isEmpty()) {
    // Whether the rider raced decides the words: unknown is a failed load, never "not raced".
    const bool hasRaced = co_await service->hasRaced(riderId);
    std::optional<IntervalsStatus> status;
    bool statusKnown = true;
    if (isSelf) {
      // settle turns a failed status read into a value, so the section can still show its empty
      // message, worded for an unknown link.
      Settled<std::optional<IntervalsStatus>> read = co_await settle(SupabaseIntervalsService::instance().myStatus());
      if (read.failure) {
        statusKnown = false;
      } else {
        // The read worked, so the outer optional holds a value; the inner one is empty when the
        // rider has no link.
        status = *read.value;
      }
    }
    answer.empty = formEmptyReason(isSelf, hasRaced, status, statusKnown);
  }
  co_return answer;
}

// After the wait the widget may be gone or a newer load may have begun; in both cases the answer
// is dropped before any member is touched.
QCoro::Task<> FormSection::fetch(QPointer<FormSection> self, FormService* service, QString riderId, bool isSelf,
                                 LoadTicket ticket) {
  Settled<Answer> answer = co_await settle(read(service, riderId, isSelf));
  // Only the newest load of the section lands.
  if (!self || !ticket.isNewest()) co_return;
  if (answer.failure) {
    log(u"FormSection", QStringLiteral("load failed: ") + errorText(answer.failure));
    // A failed load, a reload too, leaves only the caption and its line.
    self->form_.reset();
    self->history_.clear();
    self->empty_.reset();
    self->failed_ = true;
  } else {
    // All the members are replaced together, so a reload cannot mix the new form with old weeks or
    // an old reason.
    self->form_ = answer.value->form;
    self->history_ = answer.value->history;
    self->empty_ = answer.value->empty;
    self->failed_ = false;
  }
  // loading_ must be cleared before rebuild, which would otherwise show the spinner again. loaded
  // is emitted last, after failures too, so its receivers find the new content in place.
  self->loading_ = false;
  self->rebuild();
  Q_EMIT self->loaded();
}

// Shows the connect card in a sheet and waits until it closes. A successful connection closes the
// sheet through onConnected, which ends the wait below and leads to the reload.
QCoro::Task<> FormSection::openIntervals(QPointer<FormSection> self) {
  if (!self) co_return;
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* {
    // The card's callback may run when the sheet is already gone, so it holds the sheet weakly and
    // checks it.
    QPointer<QorModal> owner(&modal);
    IntervalsConnectCard::Options o;
    o.showTitle = true;
    o.onConnected = [owner] {
      if (owner) owner->close();
    };
    auto* card = new IntervalsConnectCard(std::move(o));
    card->setObjectName(QStringLiteral("form-intervals-card"));
    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(24, 24, 24, 24);
    innerLayout->addWidget(card);
    innerLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the width of the scroll area, and the stretch below the card keeps
    // it at the top of a tall sheet.
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
  };
  co_await showQorSheet(self, std::move(builder), true);
  // However the sheet closed, the section reads again.
  if (self) self->load();
}

void FormSection::rebuild() {
  // The old content may hold the button whose click is still being handled, so it is deleted
  // later, from the event loop. Hiding it first keeps old and new from showing together.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  using namespace ui;
  QWidget* content = nullptr;
  if (loading_) {
    auto* spinner = new QorSpinner(20);
    spinner->setObjectName(QStringLiteral("form-loading"));
    content = Row{Stretch{}, spinner, Stretch{}}.widget(this);
  } else {
    auto* box = new FormBox(this);
    QPointer<FormSection> self(this);
    // The condition is tested twice here and in the rows below because arguments are evaluated
    // before when() is called: a plain *form_ would read an empty optional.
    QWidget* header = Row{gap(QorSpace::s8),
                          qorPlainLabel(QStringLiteral("FORM"), QorType::captionStyle(QorColors::textMuted(), 700, 1.2),
                                        QStringLiteral("form-caption")),
                          when(form_.has_value(), form_ ? new FormBadge(*form_) : nullptr), Stretch{}}
                          .widget(nullptr);
    QWidget* main = nullptr;
    // The section offers no retry: the line stays until it loads again.
    if (failed_) {
      main = muted(QStringLiteral("Form could not be loaded right now."), QStringLiteral("form-load-failed"));
    } else if (!empty_) {
      // Without an empty reason there is a form, a history or both; a form without weeks gets the
      // line of text in place of a chart. A new chart is made on each rebuild, so its growth
      // starts over, after a palette change too.
      main = history_.isEmpty() ? static_cast<QWidget*>(muted(QStringLiteral("No weekly form history recorded yet."),
                                                             QStringLiteral("form-no-history")))
                                : new FitnessCurveChart(history_);
    } else {
      QPushButton* action = nullptr;
      if (empty_->showAction) {
        action = qorButton(empty_->actionLabel, QStringLiteral("form-connect-intervals"), QorButtonKind::outlined,
                           QorButtonTone::accent, kLink);
        action->setMinimumHeight(44);
        // The click only starts the coroutine and returns; the sheet and the later reload run
        // detached from it.
        connect(action, &QPushButton::clicked, this, [self] {
          if (self) startDetached(openIntervals(self));
        });
      }
      main = Column{gap(QorSpace::s8),
                    qorPlainLabel(QStringLiteral("No form data yet"), QorType::bodyStyle(QorColors::textPrimary(), 700),
                                  QStringLiteral("form-empty-title")),
                    muted(empty_->message, QStringLiteral("form-empty-message")),
                    when(action != nullptr, action ? Row{action, Stretch{}}.widget(nullptr) : nullptr)}
                 .widget(nullptr);
    }
    // The newest week alone decides the source caption. The check for an empty history comes
    // first, as last() needs an element.
    const bool fromIntervals = !history_.isEmpty() && history_.last().fromIntervals();
    Column{padding(QorSpace::s16), gap(QorSpace::s12), header, when(main != nullptr, main),
           when(fromIntervals, fromIntervals ? muted(QStringLiteral("Fitness from ") + intervalsServiceName() +
                                                         QStringLiteral(" training"),
                                                     QStringLiteral("form-source-caption"))
                                             : nullptr)}
        .into(box);
    content = box;
  }
  layout_->addWidget(content);
  content_ = content;
}

}  // namespace qor
