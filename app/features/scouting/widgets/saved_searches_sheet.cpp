/*
 * Lists the stored rider searches and lets the user apply one, delete one or save the current
 * filters under a typed name. Reads and writes run as detached static coroutines that hold the
 * sheet through a QPointer and test it after an await before using it again. state_, error_ and
 * rows_ carry the outcome of a read to showList(), which rebuilds the list from them. A successful
 * write is followed by a fresh read from the service instead of a local edit of rows_, and
 * writeEnded comes after that read. A write that fails or is given up emits writeEnded and leaves
 * the list as it was.
 */
#include "app/features/scouting/widgets/saved_searches_sheet.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/scouting/services/saved_search_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kBookmarksIcon = 0xe98b;  // bookmarks
constexpr char16_t kAddIcon = 0xe145;        // add
constexpr char16_t kDeleteIcon = 0xe872;     // delete
// Used both as the scroll area's maximum and as the clamp in showList(), so the two agree.
constexpr int kListMaxHeight = 320;
constexpr int kNameMax = 60;

class SavedSearchDivider : public QWidget {
 public:
  SavedSearchDivider() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

// For fixed or short texts on a single line. The Ignored width keeps a long text from widening the
// sheet; what does not fit is cut off.
QLabel* oneLine(const QString& text, const QorTextStyle& style, const QString& key) {
  QLabel* label = qorPlainLabel(text, style, key);
  label->setWordWrap(false);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// Follows the same width rule as oneLine(), for the row texts, whose length differs from one saved
// search to the next.
QorElidedText* oneLineElided(const QString& text, const QorTextStyle& style, const QString& key) {
  auto* line = new QorElidedText(text, style, 1);
  line->setObjectName(key);
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return line;
}

// Returns a builder, so the panel is created only when the modal asks for it. Save and Enter close
// the modal with the field's text, Cancel closes it without a value.
QorModal::Builder nameDialog() {
  return [](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("saved-search-name-dialog"));
    auto* title = oneLine(QStringLiteral("Name this search"), QorType::headingStyle(QorColors::textPrimary()),
                          QStringLiteral("saved-search-name-title"));
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("saved-search-name"));
    field->setPlaceholderText(QStringLiteral("e.g. Bargain climbers"));
    // The field also cuts pasted text to this length, so the counter cannot pass 60/60.
    field->setMaxLength(kNameMax);
    field->setAccessibleName(QStringLiteral("Name this search"));
    // Written out as zero because textChanged does not fire for the empty text the field starts
    // with.
    auto* counter = oneLine(QStringLiteral("0/%1").arg(kNameMax), QorType::captionStyle(QorColors::textMuted()),
                            QStringLiteral("saved-search-name-counter"));
    counter->setAlignment(Qt::AlignRight);
    // size() counts UTF-16 units, as the field's limit does, so the two stay in step. An emoji
    // outside the basic plane counts as 2: "ab" followed by one shows 4/60.
    QObject::connect(field, &QLineEdit::textChanged, counter, [counter](const QString& text) {
      counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kNameMax));
    });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("saved-search-name-cancel"));
    qorSetButtonKind(cancel, QorButtonKind::text);
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("saved-search-name-save"));
    qorSetButtonKind(save, QorButtonKind::filled);
    QPointer<QorModal> owner(&modal);
    QPointer<QLineEdit> input(field);
    QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close();
    });
    // Shared by the Save button and the Enter key. The text goes out as typed, even when blank;
    // trimming and the blank check are left to runSave().
    auto submit = [owner, input] {
      if (owner && input) owner->close(QVariant(input->text()));
    };
    QObject::connect(save, &QPushButton::clicked, panel, submit);
    QObject::connect(field, &QLineEdit::returnPressed, panel, submit);
    Column{padding(QorSpace::s24), gap(QorSpace::s12), title, field, counter,
           Row{gap(QorSpace::s8), Stretch{}, cancel, save}}
        .into(panel);
    panel->setMinimumWidth(320);
    panel->setMaximumWidth(440);
    // Focus given to the panel lands in the field, so typing can start without a click.
    panel->setFocusProxy(field);
    return panel;
  };
}

}  // namespace

QCoro::Task<> showSavedSearchesSheet(QWidget* context, RiderSearchSpec spec,
                                     std::function<void(RiderSearchSpec)> onApply) {
  // The spec and the callback are captured by value and copied again into the sheet, so neither
  // has to outlive this call on the caller's side.
  QorModal::Builder builder = [spec, onApply](QorModal& modal) -> QWidget* {
    return new SavedSearchesSheet(&modal, spec, onApply, SavedSearchService::instance());
  };
  co_await showQorSheet(context, std::move(builder));
}

QCoro::Task<std::optional<QString>> SavedSearchesSheet::promptName(QWidget* context) {
  QorModal::Builder builder = nameDialog();
  // The optional is passed on unchanged; runSave() treats no answer and a blank one alike.
  co_return co_await showQorDialog<QString>(context, std::move(builder));
}

// The service arrives by reference but is kept as a pointer and passed to coroutines that can
// outlast the sheet, so it has to outlive them as well.
SavedSearchesSheet::SavedSearchesSheet(QorModal* modal, RiderSearchSpec spec,
                                       std::function<void(RiderSearchSpec)> onApply, SavedSearchService& service,
                                       QWidget* parent)
    : QWidget(parent), modal_(modal), spec_(std::move(spec)), onApply_(std::move(onApply)), service_(&service) {
  using namespace ui;
  setObjectName(QStringLiteral("saved-searches-sheet"));
  auto* heading = oneLine(QStringLiteral("SAVED SEARCHES"), QorType::captionStyle(QorColors::textSecondary(), 800),
                          QStringLiteral("saved-searches-heading"));
  save_ = new QPushButton(QStringLiteral("Save current"));
  save_->setObjectName(QStringLiteral("saved-searches-save"));
  qorSetButtonKind(save_, QorButtonKind::text);
  setMaterialButtonIcon(save_, kAddIcon, 16, QorColors::primary());
  QPointer<SavedSearchesSheet> self(this);
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) self->saveCurrent();
  });
  auto* summary =
      oneLine(spec_.summary(), QorType::captionStyle(QorColors::textMuted()), QStringLiteral("saved-searches-current"));

  auto* listBox = new QWidget;
  listLayout_ = new QVBoxLayout(listBox);
  listLayout_->setContentsMargins(0, 0, 0, 0);
  listLayout_->setSpacing(0);
  auto* scroll = new QScrollArea;
  scroll_ = scroll;
  scroll->setObjectName(QStringLiteral("saved-searches-list"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The list box follows the viewport's width. With the horizontal bar switched off, this is what
  // fits the rows to the sheet.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMaximumHeight(kListMaxHeight);
  scroll->setWidget(listBox);
  scroll->viewport()->setAutoFillBackground(false);
  // Has to come after setWidget(), which turns this property on for the widget it receives.
  // Otherwise the box would paint its own background over the card.
  listBox->setAutoFillBackground(false);

  auto* card = new QorCard(Column{gap(QorSpace::s8),
                                  Row{gap(QorSpace::s8), align(new MaterialIconView(kBookmarksIcon, 18, QorColors::primary()),
                                                               Qt::AlignVCenter),
                                      align(grow(heading), Qt::AlignVCenter), save_},
                                  summary, new SavedSearchDivider, scroll}
                               .widget());
  Column{padding(QorSpace::s8), card}.into(this);
  // Last, because showList() writes into listLayout_ and scroll_ straight away.
  reload();
}

void SavedSearchesSheet::reload() {
  state_ = ListState::loading;
  error_ = nullptr;
  showList();
  // Taking a ticket makes this read the newest, so the answer of an earlier one still under way is
  // dropped in runList(). rows_ keeps its old content meanwhile, hidden by the loading state.
  startDetached(runList(this, tickets_.take(), service_));
}

QCoro::Task<> SavedSearchesSheet::runList(QPointer<SavedSearchesSheet> self, LoadTicket ticket,
                                          SavedSearchService* service) {
  Settled<QList<SavedRiderSearch>> read = co_await settle(service->list());
  // Either the sheet went away during the read or a later read has replaced this one. Nothing is
  // drawn and listSettled is not emitted.
  if (!self || !ticket.isNewest()) co_return;
  if (read.failure) {
    log("Scouting", QStringLiteral("saved searches did not load: ") + errorText(read.failure));
    self->state_ = ListState::failed;
    self->error_ = read.failure;
  } else {
    self->state_ = ListState::rows;
    // Moved out of the outcome, which is not used again; rows_ is replaced as a whole, not merged.
    self->rows_ = std::move(*read.value);
  }
  self->showList();
  Q_EMIT self->listSettled();
}

void SavedSearchesSheet::showList() {
  using namespace ui;
  // Hidden at once so that it takes no room beside the new body, and deleted later from the event
  // loop, since this may run while a button inside it is still handling its click.
  if (QWidget* old = listBody_) {
    old->hide();
    old->deleteLater();
  }
  QWidget* body = nullptr;
  QPointer<SavedSearchesSheet> self(this);
  if (state_ == ListState::loading) {
    auto* spinner = new QorSpinner(20);
    spinner->setObjectName(QStringLiteral("saved-searches-loading"));
    body = Column{padding(0, 24), align(spinner, Qt::AlignCenter)}.widget();
  } else if (state_ == ListState::failed) {
    // Opening the sheet again reads again: the line has no Retry of its own.
    QLabel* line = qorPlainLabel(loadFailedText(error_, QStringLiteral("your saved searches")),
                                 QorType::captionStyle(QorColors::textMuted()), QStringLiteral("load-error-text"));
    line->setWordWrap(true);
    body = Column{padding(0, QorSpace::s16), line}.widget();
    body->setObjectName(QStringLiteral("saved-searches-error"));
  } else if (rows_.isEmpty()) {
    QLabel* empty = qorPlainLabel(QStringLiteral("No saved searches yet. Set your filters and tap \u201cSave current\u201d."),
                                  QorType::captionStyle(QorColors::textMuted()), QStringLiteral("saved-searches-empty"));
    body = Column{padding(0, QorSpace::s16), empty}.widget();
  } else {
    std::vector<Item> items;
    bool first = true;
    for (const SavedRiderSearch& row : rows_) {
      // A divider goes before each row except the first, so three rows get two dividers and none
      // at the ends.
      if (!first) items.push_back(new SavedSearchDivider);
      first = false;
      auto* name = oneLineElided(row.name, QorType::bodyStyle(QorColors::textPrimary(), 600),
                                 QStringLiteral("saved-search-name-") + row.id);
      auto* line = oneLineElided(row.spec.summary(), QorType::captionStyle(QorColors::textMuted()),
                                 QStringLiteral("saved-search-summary-") + row.id);
      // The handler keeps its own copy because row refers into rows_, which the next read
      // replaces.
      const SavedRiderSearch picked = row;
      auto* tap = new TapTarget(
          Column{padding(0, QorSpace::s6), gap(2), name, line}.widget(),
          [self, picked] {
            if (self) self->apply(picked);
          },
          {}, row.name);
      tap->setObjectName(QStringLiteral("saved-search-") + row.id);
      tap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
      tap->setFillsChild(true);
      auto* remove = new QorIconButton(kDeleteIcon, 20, QorColors::textMuted(), QStringLiteral("Delete"));
      remove->setObjectName(QStringLiteral("saved-search-delete-") + row.id);
      const QString id = row.id;
      // Captures the id by value for the same reason, and goes through the guarded pointer.
      connect(remove, &QAbstractButton::clicked, this, [self, id] {
        if (self) self->deleteRow(id);
      });
      items.push_back(Row{gap(QorSpace::s8), grow(tap), align(remove, Qt::AlignVCenter)});
    }
    body = Column{std::move(items)}.widget();
  }
  listBody_ = body;
  listLayout_->addWidget(body);
  // As tall as the list, up to its cap; beyond that it scrolls.
  body->adjustSize();
  // The height is fixed to the content's hint or the cap, whichever is smaller: a hint of 140
  // gives 140, one of 900 gives 320 and the rest scrolls. It has to be set again for each new
  // body.
  scroll_->setFixedHeight(std::min(body->sizeHint().height(), kListMaxHeight));
}

// The order matters: the callback gets the spec first, then the note is shown while the sheet can
// still serve as its context, and closing comes last.
void SavedSearchesSheet::apply(const SavedRiderSearch& row) {
  if (onApply_) onApply_(row.spec);
  if (const std::optional<QString> note = row.spec.retiredTypeNote()) showSnackBar(this, *note);
  if (modal_) modal_->close();
}

// Passes a copy of the spec, so the save does not need the sheet's field while the name dialog is
// open.
void SavedSearchesSheet::saveCurrent() { startDetached(runSave(this, service_, spec_)); }

QCoro::Task<> SavedSearchesSheet::runSave(QPointer<SavedSearchesSheet> self, SavedSearchService* service,
                                          RiderSearchSpec spec) {
  const std::optional<QString> answer = co_await promptName(self);
  if (!self) co_return;
  // No answer becomes an empty string, and spaces at the ends go: "  Bargain climbers " is stored
  // as "Bargain climbers", while "   " ends up empty and counts as giving up.
  const QString name = answer.value_or(QString()).trimmed();
  if (name.isEmpty()) {
    // Sent although nothing was written, so a listener waiting for the end of the action is
    // released on this path too.
    Q_EMIT self->writeEnded();
    co_return;
  }
  Settled<SavedRiderSearch> created = co_await settle(service->create(name, std::move(spec)));
  // If the sheet has closed by now, the service's outcome stands; only the message and the reload
  // are skipped.
  if (!self) co_return;
  if (created.failure) {
    log("Scouting", QStringLiteral("a saved search was not stored: ") + errorText(created.failure));
    showSnackBar(self, QStringLiteral("Could not save the search."));
    Q_EMIT self->writeEnded();
    co_return;
  }
  co_await reloadThenTell(self);
}

// The id is a reference into a click handler owned by a row's button. runDelete() takes it by
// value, so it survives that row being removed.
void SavedSearchesSheet::deleteRow(const QString& id) { startDetached(runDelete(this, service_, id)); }

QCoro::Task<> SavedSearchesSheet::runDelete(QPointer<SavedSearchesSheet> self, SavedSearchService* service,
                                            QString id) {
  Settled<void> removed = co_await settle(service->remove(id));
  if (!self) co_return;
  if (removed.failure) {
    log("Scouting", QStringLiteral("a saved search was not deleted: ") + errorText(removed.failure));
    showSnackBar(self, QStringLiteral("Couldn\u2019t delete \u2014 try again."));
    Q_EMIT self->writeEnded();
    co_return;
  }
  // Reached only on success; a failed delete returns above with the rows still on screen.
  co_await reloadThenTell(self);
}

// The caller must pass a live sheet, as self is used here before any check; both callers test it
// just before. Unlike reload(), this awaits the read so that writeEnded can follow it.
QCoro::Task<> SavedSearchesSheet::reloadThenTell(QPointer<SavedSearchesSheet> self) {
  self->state_ = ListState::loading;
  self->error_ = nullptr;
  self->showList();
  // If a later read holds a newer ticket, runList() returns without touching the list, and
  // writeEnded is still emitted below.
  co_await runList(self, self->tickets_.take(), self->service_);
  if (!self) co_return;
  Q_EMIT self->writeEnded();
}

}  // namespace qor
