/*
 * Lets an admin search riders by name and pick the one an unlinked result belongs to. pick() shows
 * the dialog and waits; the dialog and pick() share one heap slot, which a row tap fills just
 * before it closes the modal with true. search() runs as a detached coroutine that changes
 * searching_, error_ and candidates_ and then calls refresh(), which redraws the button, the error
 * line and the rows from those fields.
 */
#include "app/features/race_builder/views/link_results.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSearch = 0xe8b6;

}  // namespace

// Says what linking would do to the candidate's own Zwift id. For a candidate holding 7 and a
// result with 42, the replaces case leaves the switch and the text after it names 7, the id that
// gets lost, not 42.
QString linkCandidateNote(const LinkCandidate& candidate, qint64 resultZwiftId) {
  switch (candidate.idChangeFor(resultZwiftId)) {
    case LinkCandidate::IdChange::none:
      return QStringLiteral("No Zwift id yet");
    case LinkCandidate::IdChange::same:
      return QStringLiteral("Already has this Zwift id");
    case LinkCandidate::IdChange::replaces:
      break;
  }
  return QStringLiteral("Replaces Zwift id ") + QString::number(candidate.zwiftId.value_or(0)) +
         QStringLiteral(" (their results for it are unlinked)");
}

// A caller that passes no slot gets a private one, so the row handlers can write through picked_
// without a null check.
LinkRiderDialog::LinkRiderDialog(QorModal& modal, UnlinkedResult result, ResultsPanelApi api,
                                 std::shared_ptr<std::optional<LinkCandidate>> picked)
    : modal_(modal),
      result_(std::move(result)),
      api_(std::move(api)),
      picked_(picked ? std::move(picked) : std::make_shared<std::optional<LinkCandidate>>()) {
  using namespace ui;
  setObjectName(QStringLiteral("link-rider-dialog"));
  setFixedWidth(420);
  // A result without a Zwift id shows a dash in the intro instead of a number.
  const QString zwift = result_.zwiftId ? QString::number(*result_.zwiftId) : QStringLiteral("—");
  auto* title = builderview::text(QStringLiteral("Link ") + result_.riderName, 18, 800, &QorColors::textPrimary,
                                  QStringLiteral("link-title"));
  auto* intro = builderview::text(QStringLiteral("Check the ZwiftPower name matches the rider. They get Zwift id ") +
                                      zwift + QStringLiteral(", and their results for it are linked to them."),
                                  13, 400, &QorColors::textSecondary, QStringLiteral("link-intro"));
  // The result's own name is the first search text. The placeholder name "Unknown rider" would
  // find nobody useful, so the field starts empty then.
  query_ = new QLineEdit(result_.riderName == u"Unknown rider" ? QString() : result_.riderName);
  query_->setObjectName(QStringLiteral("link-search"));
  query_->setPlaceholderText(QStringLiteral("Rider name"));
  go_ = qorButton(QString(), QStringLiteral("link-search-go"), QorButtonKind::text, QorButtonTone::accent, kSearch, 20);
  setPlainToolTip(go_, QStringLiteral("Search"));
  errorLine_ = builderview::text(QString(), 13, 500, [] { return QorColors::legible(QorColors::error()); },
                                 QStringLiteral("link-search-error"));
  auto* listHost = new QWidget;
  list_ = new QVBoxLayout(listHost);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(QorSpace::s4);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("link-candidates"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(listHost);
  scroll->setMaximumHeight(280);
  auto* close = qorButton(QStringLiteral("Close"), QStringLiteral("link-close"), QorButtonKind::text);
  // The click handlers hold the modal through a QPointer and also ask isClosing(), so a press
  // during or after the close does not close it twice.
  QPointer<QorModal> layer(&modal_);
  connect(close, &QPushButton::clicked, this, [layer] {
    if (layer && !layer->isClosing()) layer->close();
  });
  // search() is static and gets a QPointer, because the dialog may be destroyed while the request
  // is still running.
  QPointer<LinkRiderDialog> self(this);
  connect(query_, &QLineEdit::returnPressed, this, [self] { startDetached(search(self)); });
  connect(go_, &QPushButton::clicked, this, [self] { startDetached(search(self)); });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         title,
         intro,
         Row{gap(QorSpace::s8), grow(query_), go_},
         errorLine_,
         scroll,
         new QorDialogActions({close})}
      .into(this);
  // Nothing has been searched yet: this first call hides the error line and leaves the list with
  // its stretch alone.
  refresh();
}

LinkRiderDialog::~LinkRiderDialog() = default;

// Rebuilds everything that depends on the search state. Call it after each change to searching_,
// error_ or candidates_, since nothing else updates the widgets.
void LinkRiderDialog::refresh() {
  go_->setEnabled(!searching_);
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  // takeAt() hands over the layout item but not its widget, so the two are freed separately. The
  // stretch at the end is an item without a widget.
  while (QLayoutItem* item = list_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  const qint64 zwiftId = result_.zwiftId.value_or(0);
  QPointer<QorModal> layer(&modal_);
  for (qsizetype i = 0; i < candidates_.size(); ++i) {
    const LinkCandidate& c = candidates_[i];
    auto* row = new QPushButton;
    row->setObjectName(QStringLiteral("link-pick-") + c.id);
    qorSetButtonKind(row, QorButtonKind::text);
    row->setMinimumHeight(52);
    auto* name = builderview::text(c.name, 14, 600, &QorColors::textPrimary, QStringLiteral("link-pick-name"));
    auto* note = builderview::text(linkCandidateNote(c, zwiftId), 12, 400, &QorColors::textSecondary,
                                   QStringLiteral("link-pick-note"));
    // The labels lie on top of the button and would otherwise take the mouse; letting it through
    // makes the whole row clickable.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::Column{ui::padding(QorSpace::s8, QorSpace::s4), ui::gap(QorSpace::s2), name, note}.into(row);
    // The handler keeps its own copies, as a later search replaces candidates_.
    const LinkCandidate candidate = c;
    const auto picked = picked_;
    // The slot is written only while the modal is still open, so a second tap during the close
    // cannot change the first pick.
    connect(row, &QPushButton::clicked, this, [layer, picked, candidate] {
      if (!layer || layer->isClosing()) return;
      *picked = candidate;
      layer->close(QVariant(true));
    });
    list_->addWidget(row);
  }
  list_->addStretch();
}

QCoro::Task<> LinkRiderDialog::search(QPointer<LinkRiderDialog> self) {
  if (!self) co_return;
  // Only the newest search shows its answer.
  const LoadTicket ticket = self->searches_.take();
  // Only the button is disabled while searching. Return in the field can still start another
  // search, which is why the ticket is needed.
  self->searching_ = true;
  self->error_.reset();
  self->refresh();
  auto read = self->api_.searchRiders(self->query_->text().trimmed());
  std::exception_ptr failure;
  QList<LinkCandidate> found;
  try {
    found = co_await std::move(read);
  } catch (...) {
    failure = std::current_exception();
  }
  // An outdated search leaves without touching searching_, because the newer search still owns
  // that flag and will clear it.
  if (!self || !ticket.isNewest()) co_return;
  // A failure keeps the earlier candidates in the list, below the error text.
  if (failure) self->error_ = friendlyErrorText(failure);
  else self->candidates_ = found;
  self->searching_ = false;
  self->refresh();
}

QCoro::Task<std::optional<LinkCandidate>> LinkRiderDialog::pick(QWidget* context, UnlinkedResult result,
                                                                ResultsPanelApi api) {
  // The slot is shared between this coroutine and the dialog, so the pick can still be read after
  // the dialog is gone.
  auto picked = std::make_shared<std::optional<LinkCandidate>>();
  QorModal::Builder builder = [result, api, picked](QorModal& modal) -> QWidget* {
    return new LinkRiderDialog(modal, result, api, picked);
  };
  auto shown = showQorDialog<bool>(context, std::move(builder));
  const std::optional<bool> closed = co_await std::move(shown);
  // Only a row tap closes with true; a close without a value counts as no pick.
  if (!closed.value_or(false)) co_return std::nullopt;
  co_return *picked;
}

}  // namespace qor
