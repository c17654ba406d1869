/*
 * Shows a season's divisions as cards and runs the add, edit, delete and copy writes through the
 * operations the host supplies. The writes are static coroutines that take a QPointer to the
 * editor and test it again after a wait, because the widget can be destroyed while they are
 * suspended. A write that succeeds sets the message line and then runs load, which fetches the
 * list anew; refresh turns the flags, message and divisions into what is on screen. Running writes
 * are also listed in a shared object that outlives the editor, so the sheet can wait for them
 * after it has closed.
 */
#include "app/features/season_admin/views/divisions_editor.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/season_admin/views/division_form_dialog.h"
#include "app/features/season_admin/views/season_view_parts.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace qor {

// The editor's writes on their way; a host that closes while one runs
// waits for it before it reloads.
struct DivisionsEditorWrites {
  // Relies on a copied completer sharing its state with the original: WriteMark completes its own
  // member, and whoever awaits the copy in this list is resumed. Entries are not removed, so the
  // list grows by one for each write.
  QList<Completer<>> running;
};

namespace {

using namespace seasonview;

// Marks one write of the editor as running for as long as it lives.
class WriteMark {
 public:
  explicit WriteMark(const std::shared_ptr<DivisionsEditorWrites>& writes) : writes_(writes) {
    writes_->running.append(done_);
  }
  // An ended write stays listed: awaiting it again returns at once.
  ~WriteMark() { done_.complete(); }
  // Not copyable: the first of two copies to die would report the write as ended while the other
  // still stood for it.
  WriteMark(const WriteMark&) = delete;
  WriteMark& operator=(const WriteMark&) = delete;

 private:
  // Shared ownership keeps the list alive when the editor is deleted in the middle of a write.
  std::shared_ptr<DivisionsEditorWrites> writes_;
  Completer<> done_;
};

// A fixed 40 by 40 square that paints the tier, so tier 3 reads "T3". The text is painted rather
// than held in a label, so the accessible name carries it for screen readers. Colours are fetched
// at paint time, so a repaint picks up the current theme.
class TierBadge : public QWidget {
 public:
  explicit TierBadge(int tier) : tier_(tier) {
    setFixedSize(40, 40);
    setObjectName(QStringLiteral("division-tier"));
    setAccessibleName(QStringLiteral("T%1").arg(tier_));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::accent();
    fill.setAlphaF(0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
    p.setPen(QorColors::legible(QorColors::accent()));
    p.setFont(QorType::font(14, 800));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("T%1").arg(tier_));
  }

 private:
  int tier_;
};

// The background of one row; listView lays the row's contents into it.
class DivisionCard : public QWidget {
 public:
  DivisionCard() = default;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::cardBorder(), 1));
    p.setBrush(QorColors::cardBg());
    // A 1 wide pen is centred on its path, so the half-pixel inset keeps the whole stroke inside:
    // at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  }
};

// The strings are taken by value because the coroutine is suspended while the dialog is open, and
// references could dangle by then. A context that is already gone counts as "no".
QCoro::Task<bool> confirmDelete(QPointer<QWidget> context, QString name, QString season) {
  if (!context) co_return false;
  ConfirmDialogTexts texts{.dialogKey = QStringLiteral("division-delete-dialog"),
                           .heading = QStringLiteral("Delete %1?").arg(name),
                           .headingKey = QStringLiteral("division-delete-title"),
                           .text = QStringLiteral("The division is removed from %1. The league refuses while it has "
                                                  "teams, races or results.")
                                       .arg(season),
                           .textKey = QStringLiteral("division-delete-text"),
                           .yes = QStringLiteral("Delete"),
                           .yesKey = QStringLiteral("division-delete-confirm"),
                           .noKey = QStringLiteral("division-delete-cancel")};
  ConfirmDialogOptions options{.yesTone = QorButtonTone::danger};
  co_return co_await confirmInDialog(context, std::move(texts), std::move(options));
}

// Whether the editor is gone, or going with the layer it sits in: what it
// would say then is told in a snack bar instead.
bool editorGone(const QPointer<DivisionsEditor>& editor) {
  if (!editor) return true;
  // A closing layer can still hold a living editor whose message line nobody would get to read.
  // Without a layer, only the widget's destruction counts as gone.
  const QorModal* layer = QorModal::of(editor);
  return layer && layer->isClosing();
}

}  // namespace

DivisionsEditor::DivisionsEditor(QString seasonName, DivisionsEditorApi api, QList<SeasonSetupOption> copyOptions,
                                 QWidget* parent)
    : QWidget(parent),
      seasonName_(std::move(seasonName)),
      api_(std::move(api)),
      copyOptions_(std::move(copyOptions)),
      writes_(std::make_shared<DivisionsEditorWrites>()) {
  using namespace ui;
  setObjectName(QStringLiteral("divisions-editor"));
  // Preselects the first source, which is also what the combo box shows at first, so a copy works
  // without touching the picker. With no sources copyFrom_ stays empty, and the picker and copy
  // button stay null; refresh tests for that.
  if (!copyOptions_.isEmpty()) copyFrom_ = copyOptions_.first().id;
  QPointer<DivisionsEditor> self(this);

  add_ = qorButton(QStringLiteral("Add division"), QStringLiteral("division-add"), QorButtonKind::filled,
                   QorButtonTone::accent, kAdd);
  add_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(add_, &QPushButton::clicked, this, [self] { startDetached(edit(self, std::nullopt)); });
  QWidget* copyRow = nullptr;
  if (!copyOptions_.isEmpty()) {
    copyPicker_ = new QComboBox;
    copyPicker_->setObjectName(QStringLiteral("division-copy-from"));
    copyPicker_->setAccessibleName(QStringLiteral("Copy from"));
    // At most 280 wide: a long name is cut with an ellipsis, and shown whole as the tooltip.
    const QFontMetrics metrics(copyPicker_->font());
    for (const SeasonSetupOption& o : copyOptions_) {
      const QString label = QStringLiteral("%1 (%2)").arg(o.name, spacedStatus(o.status));
      // The id travels as the item's user data, and the handler below reads it back. The visible
      // text may be cut, so it could not identify the season.
      copyPicker_->addItem(metrics.elidedText(label, Qt::ElideRight, 220), o.id);
      copyPicker_->setItemData(copyPicker_->count() - 1, label, Qt::ToolTipRole);
    }
    copyPicker_->setMaximumWidth(280);
    copyPicker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Qt sends activated for a choice by the user, not for changes made in code.
    connect(copyPicker_, &QComboBox::activated, this, [self](int index) {
      if (!self) return;
      self->copyFrom_ = self->copyPicker_->itemData(index).toString();
      self->refresh();
    });
    copyButton_ = qorButton(QStringLiteral("Copy from previous"), QStringLiteral("division-copy"),
                            QorButtonKind::outlined, QorButtonTone::accent, kCopy);
    copyButton_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(copyButton_, &QPushButton::clicked, this, [self] { startDetached(copy(self)); });
    copyRow = Row{gap(QorSpace::s8), copyPicker_, copyButton_}.widget();
  }
  toolbar_ = Wrap{gap(QorSpace::s12, QorSpace::s8), add_, when(copyRow != nullptr, Item(copyRow))}.widget();
  // A holder whose content refresh swaps as a whole, so the toolbar and the result line stay in
  // place.
  list_ = new Slot;
  result_ = text(QString(), QorType::font(13, 600), &QorColors::textSecondary, QStringLiteral("divisions-result"));
  Column{gap(QorSpace::s16), toolbar_, list_, result_}.into(this);
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { refresh(); });
  // The order matters: refresh and load touch the toolbar, list and result widgets, so these must
  // exist by now. refresh comes first to show the spinner, as loading_ starts true.
  refresh();
  startDetached(load(self));
}

DivisionsEditor::~DivisionsEditor() = default;

// Looks at the whole list, so its order does not matter, and gaps are not filled: tiers 1 and 3
// give 4. At the largest int that value itself is returned, because adding 1 would overflow.
int DivisionsEditor::nextTier() const {
  if (divisions_.isEmpty()) return 1;
  int top = divisions_.first().tier;
  for (const AdminDivision& d : divisions_) top = std::max(top, d.tier);
  return top < std::numeric_limits<int>::max() ? top + 1 : top;
}

QCoro::Task<> DivisionsEditor::settled(std::shared_ptr<DivisionsEditorWrites> writes) {
  // Null when the sheet never got as far as building an editor; there is nothing to wait for then.
  if (!writes) co_return;
  // Iterates over a copy: a write that starts during one of the waits appends to the original
  // list, which could invalidate the loop. Such later writes are not waited for.
  const QList<Completer<>> running = writes->running;
  for (const Completer<>& c : running) co_await c;
}

QCoro::Task<> DivisionsEditor::load(QPointer<DivisionsEditor> self) {
  if (!self || !self->api_.divisions) co_return;
  // Loads can overlap, for example when a second write ends before the reload of the first is
  // back. The ticket is taken before the request, and an answer that is no longer the newest is
  // dropped, so an older list cannot replace a newer one.
  const LoadTicket ticket = self->loads_.take();
  auto reading = self->api_.divisions();
  // settle hands a failure back as a value instead of throwing, so the checks below run for both
  // outcomes.
  Settled<QList<AdminDivision>> got = co_await settle(std::move(reading));
  if (!self || !ticket.isNewest()) co_return;
  // Nothing sets this back to true, so a reload after a write keeps the old cards on screen until
  // the new list arrives.
  self->loading_ = false;
  if (got.failure) {
    // The previous divisions_ are kept, but listView shows the error in their place and refresh
    // hides the toolbar.
    self->loadError_ = friendlyErrorText(got.failure);
  } else {
    self->loadError_.reset();
    self->divisions_ = *got.value;
  }
  self->refresh();
}

// The form runs the save itself and keeps a refusal on its own error line, so what comes back here
// is a saved division or none. busy_ is tested but not set, since the dialog does the holding.
QCoro::Task<> DivisionsEditor::edit(QPointer<DivisionsEditor> self, std::optional<AdminDivision> division) {
  if (!self || self->busy_) co_return;
  const bool adding = !division.has_value();
  AdminDivision start;
  if (division) {
    start = *division;
  } else {
    // Proposals for a new division, all editable in the form. With tiers 1 and 2 present it opens
    // with tier 3, two promotion and two relegation spots, and a roster of 1 to 999.
    start.tier = self->nextTier();
    start.promotionSpots = 2;
    start.relegationSpots = 2;
    start.minRosterSize = 1;
    start.maxRosterSize = 999;
  }
  const DivisionFormDialog::Save save = self->api_.saveDivision;
  // Remembered before the wait: once the editor is gone it can no longer be asked for its window,
  // and the snack bar needs one.
  const QPointer<QWidget> window(self->window());
  // Lives until this coroutine ends, so settled waits for the open form, its save and the reload
  // that follows, not just for the request.
  const WriteMark mark(self->writes_);
  auto shown = DivisionFormDialog::show(self, start, save);
  const std::optional<AdminDivision> saved = co_await std::move(shown);
  if (!saved) co_return;
  const QString line = saved->name + (adding ? QStringLiteral(" added") : QStringLiteral(" saved"));
  if (editorGone(self)) {
    if (window) showSnackBar(window, line);
    co_return;
  }
  self->say(line);
  co_await load(self);
}

QCoro::Task<> DivisionsEditor::remove(QPointer<DivisionsEditor> self, AdminDivision division) {
  // A division without an id cannot be named to the backend, so there is nothing to delete;
  // listView disables its button for the same reason.
  if (!self || self->busy_ || !division.id || !self->api_.deleteDivision) co_return;
  auto asked = confirmDelete(QPointer<QWidget>(self.data()), division.name, self->seasonName_);
  const bool yes = co_await std::move(asked);
  // Tested again because the editor may have gone, or another write may have begun, while the
  // question was open.
  if (!yes || !self || self->busy_) co_return;
  // A copy held by the coroutine: api_ dies with the editor, while the call may still be running.
  const auto deleteDivision = self->api_.deleteDivision;
  const QPointer<QWidget> window(self->window());
  const WriteMark mark(self->writes_);
  // Ties busy_ and the hold on the layer to this write. The refresh that follows is what makes the
  // cards and toolbar look disabled.
  WriteInFlight write(self, &self->busy_);
  self->refresh();
  auto deleting = deleteDivision(*division.id);
  Settled<> got = co_await settle(std::move(deleting));
  if (editorGone(self)) {
    if (window && got.failure)
      showErrorSnackBar(window, friendlyErrorText(got.failure));
    else if (window)
      showSnackBar(window, division.name + QStringLiteral(" deleted"));
    co_return;
  }
  // Must come before say and refresh: they read busy_, and would otherwise draw the controls as
  // still disabled.
  write.end();
  if (got.failure) {
    self->say(friendlyErrorText(got.failure), true);
    self->refresh();
    co_return;
  }
  self->say(division.name + QStringLiteral(" deleted"));
  co_await load(self);
}

QCoro::Task<> DivisionsEditor::copy(QPointer<DivisionsEditor> self) {
  if (!self || self->busy_ || !self->copyFrom_ || !self->api_.copyDivisions) co_return;
  const auto copyDivisions = self->api_.copyDivisions;
  // Copied out, because the editor and its selection may not outlive the request.
  const QString from = *self->copyFrom_;
  const QPointer<QWidget> window(self->window());
  const WriteMark mark(self->writes_);
  WriteInFlight write(self, &self->busy_);
  self->refresh();
  auto copying = copyDivisions(from);
  Settled<QJsonObject> got = co_await settle(std::move(copying));
  if (editorGone(self)) {
    if (window && got.failure)
      showErrorSnackBar(window, friendlyErrorText(got.failure));
    else if (window)
      showSnackBar(window, copyDivisionsSummary(*got.value));
    co_return;
  }
  write.end();
  if (got.failure) {
    self->say(friendlyErrorText(got.failure), true);
    self->refresh();
    co_return;
  }
  // The value may be read here because the failure branch has returned. An answer with copied 3
  // and skipped 2 reads "Copied 3 divisions (2 already there)".
  self->say(copyDivisionsSummary(*got.value));
  co_await load(self);
}

// Holds one outcome at a time. Nothing clears it, so the line survives the reload that follows a
// write and stays until the next outcome replaces it.
void DivisionsEditor::say(const QString& line, bool error) {
  message_ = line;
  messageIsError_ = error;
  refresh();
}

// Builds a new widget tree on each call, and the first match decides what shows: loading, load
// error, empty, then the cards. A reload error therefore wins over divisions that are still in
// memory.
QWidget* DivisionsEditor::listView() {
  using namespace ui;
  QPointer<DivisionsEditor> self(this);
  if (loading_) {
    auto* spinner = new QorSpinner(32);
    spinner->setObjectName(QStringLiteral("divisions-loading"));
    return Row{padding(0, QorSpace::s16), Stretch{}, spinner, Stretch{}}.widget();
  }
  // No retry here: the host opens the editor again.
  if (loadError_)
    return text(QStringLiteral("Could not load the divisions:\n") + *loadError_, QorType::font(13), &QorColors::error,
                QStringLiteral("divisions-load-error"));
  if (divisions_.isEmpty())
    return text(QStringLiteral("No divisions yet: add one, or copy them from a previous season."), QorType::font(13),
                &QorColors::textMuted, QStringLiteral("divisions-empty"));
  std::vector<Item> cards;
  for (const AdminDivision& d : divisions_) {
    // The empty fallback goes into the view keys only; the delete button below tests the real id.
    const QString id = d.id.value_or(QString());
    auto* name = new QorTextLine(d.name);
    name->setObjectName(QStringLiteral("division-name"));
    name->setTextFont(QorType::font(15, 700));
    name->setColor(&QorColors::textPrimary);
    // Ignoring the preferred width keeps a long name from widening the card; it takes the space
    // the row has left.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* summary = text(d.summary(), QorType::font(12), &QorColors::textMuted, QStringLiteral("division-summary"));
    auto* inner = Row{gap(QorSpace::s12), align(Item(new TierBadge(d.tier)), Qt::AlignVCenter),
                      grow(Column{gap(2), name, summary})}
                      .widget();
    // The handlers capture the division by value, because a reload replaces divisions_ and the
    // cards while a form or question may still be open.
    QWidget* tap = tappable(
        inner,
        [self, d] {
          if (self) startDetached(edit(self, d));
        },
        QStringLiteral("division-row-") + id, QStringLiteral("Edit %1").arg(d.name), {}, QorRadius::md);
    tap->setEnabled(!busy_);
    auto* remove = TapTarget::icon(kDelete, [self, d] {
      // Qualified because the local variable remove hides the member function of that name.
      if (self) startDetached(DivisionsEditor::remove(self, d));
    }, QStringLiteral("Delete %1").arg(d.name), QorColors::error(), QStringLiteral("division-delete-") + id);
    remove->setEnabled(!busy_ && d.id.has_value());
    auto* card = new DivisionCard;
    Row{padding(QorSpace::s12, QorSpace::s8), gap(QorSpace::s8), grow(tap), align(Item(remove), Qt::AlignVCenter)}
        .into(card);
    cards.push_back(Item(card));
  }
  return Column{gap(QorSpace::s8), Item(std::move(cards))}.widget();
}

// Derives the enabled and visible state of the widgets from the fields, so call it after changing
// any of them. It also runs on a theme change.
void DivisionsEditor::refresh() {
  add_->setEnabled(!busy_ && !loading_ && !loadError_);
  if (copyPicker_) copyPicker_->setEnabled(!busy_);
  if (copyButton_) copyButton_->setEnabled(!busy_ && copyFrom_.has_value());
  // While loading or after a failed load only that shows.
  toolbar_->setVisible(!loading_ && !loadError_);
  list_->set(listView());
  result_->setText(message_.value_or(QString()));
  // After a failed reload the last outcome is hidden, leaving the load error alone on screen.
  result_->setVisible(message_.has_value() && !loadError_);
  if (messageIsError_)
    result_->setColor(&QorColors::error);
  else
    result_->setColor([] { return QorColors::legible(QorColors::success()); });
}

QCoro::Task<> DivisionsEditorSheet::show(QWidget* context, DivisionsEditorApi api,
                                         QList<SeasonSetupOption> copyOptions, QString seasonName) {
  // A pointer to a pointer, because the editor's list exists only once the builder has run. The
  // builder fills the inner pointer through its copy of the outer one, and this coroutine reads it
  // after the sheet has closed.
  auto writes = std::make_shared<std::shared_ptr<DivisionsEditorWrites>>();
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [api, copyOptions, seasonName, writes](QorModal& modal) -> QWidget* {
    using namespace ui;
    modal.setSheetFraction(0.85);
    auto* sheet = new SheetGround;
    sheet->setObjectName(QStringLiteral("divisions-sheet"));
    auto* editor = new DivisionsEditor(seasonName, api, copyOptions);
    *writes = editor->writes();
    QPointer<QorModal> layer(&modal);
    auto* close = TapTarget::icon(kClose, [layer] {
      // The user's close: nothing while a write holds the sheet.
      if (layer) layer->dismiss(QorModal::DismissBy::closeButton);
    }, QStringLiteral("Close"), std::nullopt, QStringLiteral("divisions-sheet-close"));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("divisions-sheet-divider"));
    divider->setFixedHeight(1);
    Column{padding(0, QorSpace::s16, 0, 0),
           Row{padding(QorSpace::s24, 0, QorSpace::s12, QorSpace::s8), gap(QorSpace::s12),
               grow(text(QStringLiteral("Divisions \u00b7 ") + seasonName, QorType::titleStyle().font,
                         &QorColors::textPrimary, QStringLiteral("divisions-sheet-title"))),
               align(Item(close), Qt::AlignTop)},
           divider,
           grow(Scroll{padding(QorSpace::s24), editor, Stretch{}})}
        .into(sheet);
    return sheet;
  };
  // The editor may be deleted by the time this wait ends, so what follows uses the shared list and
  // not the widget.
  auto shown = showQorDraggableSheet(context, std::move(builder));
  co_await std::move(shown);
  // A write still on its way ends first, so the host's reload sees it.
  co_await DivisionsEditor::settled(*writes);
}

}  // namespace qor
