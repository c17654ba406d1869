/*
 * Presents archived seasons and runs the flows that view, restore and create them. A card hands
 * its taps to callbacks. A dialog closes its modal layer with a value, and the coroutine waiting
 * on it receives that as an optional answer. The tab's flows join these: they ask, call the
 * service, then either show the failure or tell the result and reload. The tab may be destroyed
 * during a wait, so the flows hold it by QPointer and test it again before using it. Archiving
 * first settles a pending promotion and relegation, and needs a next season that is set up.
 */
#include "app/features/season_admin/views/season_archives.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/season_admin/services/season_admin_service.h"
#include "app/features/season_admin/views/movement_first_dialog.h"
#include "app/features/season_admin/views/season_management_tab.h"
#include "app/features/season_admin/views/season_view_parts.h"
#include "lib/base/async.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

namespace qor {

namespace {

constexpr char16_t kArchive = 0xe149;
constexpr char16_t kLock = 0xe897;
constexpr char16_t kRestore = 0xe8b3;
constexpr char16_t kVisibility = 0xe8f4;

const QString kDash = QStringLiteral("\u2014");

// A missing key, a null and a value of another type all read as an empty string, so callers test
// for empty alone.
QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1String(key));
  return v.isString() ? v.toString() : QString();
}

QString nameOr(const QJsonObject& archive) {
  const QString name = text(archive, "season_name");
  return name.isEmpty() ? kDash : name;
}

// Anything but an array counts as 0, which lets a snapshot without the key still be described.
qsizetype listSize(const QJsonObject& snapshot, const char* key) {
  const QJsonValue v = snapshot.value(QLatin1String(key));
  return v.isArray() ? v.toArray().size() : 0;
}

QorTextLine* fieldCaption(const QString& label) {
  auto* caption = new QorTextLine(label);
  caption->setTextFont(QorType::font(12, 600));
  caption->setColor(&QorColors::textSecondary);
  // With its width hint ignored, a long caption cannot widen the dialog.
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return caption;
}

// A dialog's body at the width its text reads well at.
QWidget* dialogBody(const QString& key) {
  auto* body = new QWidget;
  body->setObjectName(key);
  // ArchiveConfirmDialog is its own body and sets these same two bounds itself, so a change here
  // belongs there too.
  body->setMinimumWidth(440);
  body->setMaximumWidth(520);
  return body;
}

}  // namespace

// The two reasons named here rule an archive out whatever archiveRestorable() would say; other
// archives are left to it. The card uses the answer to choose between the restore button and the
// lock.
bool isRestorableArchive(const QJsonObject& archive) {
  const QString reason = text(archive, "reason");
  if (reason == u"pre-repair" || reason == u"restart") return false;
  return archiveRestorable(archive);
}

// Looks for another season that has been set up and has one of the listed statuses. Take A as the
// season asked about, B in "registration" with a null "setup_at" and C in "pre_season" with one: A
// and B are passed over and C gives true. Without C the answer is false.
bool nextSeasonIsSetUp(const QList<QJsonObject>& seasons, const QString& seasonId) {
  static const QStringList coming{QStringLiteral("registration"), QStringLiteral("pre_season"),
                                  QStringLiteral("active"), QStringLiteral("transfer_window"),
                                  QStringLiteral("paused")};
  for (const QJsonObject& row : seasons) {
    // The season itself is passed over, since an active one that was set up would otherwise count
    // as its own successor.
    if (text(row, "id") == seasonId) continue;
    // An absent key and an explicit null both mean not set up; the value itself is not looked at.
    const QJsonValue setup = row.value(QStringLiteral("setup_at"));
    if (setup.isNull() || setup.isUndefined()) continue;
    if (coming.contains(text(row, "status"))) return true;
  }
  return false;
}

// The date, followed by " · " and the reason when there is one; without a reason no separator is
// left hanging.
QString archiveCardSubtitle(const QJsonObject& archive) {
  QString line = seasonDateText(archive.value(QStringLiteral("archived_at")));
  const QString reason = text(archive, "reason");
  if (!reason.isEmpty()) line += QStringLiteral(" \u00b7 ") + reason;
  return line;
}

// Describes a snapshot in four lines when it is an object. Any other shape becomes a single line
// with the raw value, so the dialog still has something to show.
QStringList archiveSnapshotLines(const QJsonObject& archive) {
  const QJsonValue snapshot = archive.value(QStringLiteral("snapshot"));
  if (!snapshot.isObject()) {
    if (snapshot.isString()) return {snapshot.toString()};
    // An array is written out as JSON because a list turned into a QVariant gives an empty string
    // from toString().
    if (snapshot.isArray()) return {QString::fromUtf8(QJsonDocument(snapshot.toArray()).toJson(QJsonDocument::Compact))};
    if (snapshot.isNull() || snapshot.isUndefined()) return {QStringLiteral("null")};
    // What remains is a boolean or a number, which QVariant can turn into text.
    return {snapshot.toVariant().toString()};
  }
  const QJsonObject s = snapshot.toObject();
  // "standings" is preferred whenever it is an array, even an empty one; "team_standings" is read
  // when it is not. An empty "standings" beside 8 "team_standings" therefore shows 0.
  const qsizetype standings =
      s.value(QStringLiteral("standings")).isArray() ? listSize(s, "standings") : listSize(s, "team_standings");
  const QString reason = text(archive, "reason");
  // The archive time is shown here as stored, while the card's subtitle passes it through
  // seasonDateText().
  return {QStringLiteral("Stages: %1").arg(listSize(s, "stages")), QStringLiteral("Standings: %1").arg(standings),
          QStringLiteral("Archived: ") + text(archive, "archived_at"),
          QStringLiteral("Reason: ") + (reason.isEmpty() ? kDash : reason)};
}

// --- the archive card -----------------------------------------------------------------

SeasonArchiveCard::SeasonArchiveCard(const QJsonObject& archive, std::function<void()> onView,
                                     std::function<void()> onRestore, QWidget* parent)
    : QWidget(parent), onView_(std::move(onView)) {
  using namespace ui;
  // The id ends the object names below, which tells the parts of one card from those of the next
  // in a list.
  const QString id = text(archive, "id");
  setObjectName(QStringLiteral("season-archive-card-") + id);
  setCursor(Qt::PointingHandCursor);
  // The card may not grow taller than its hint, so spare height in a list goes elsewhere.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* icon = new QorIconGlyph(kArchive, 24, QorColors::textMuted());
  auto* title = seasonParagraph(nameOr(archive), QorType::font(14, 700), &QorColors::textPrimary,
                                QStringLiteral("season-archive-title-") + id);
  auto* subtitle = seasonParagraph(archiveCardSubtitle(archive), QorType::font(12), &QorColors::textMuted,
                                   QStringLiteral("season-archive-subtitle-") + id);
  auto* view = new QorIconButton(kVisibility, 20, QorColors::textMuted(), QStringLiteral("View snapshot"));
  view->setObjectName(QStringLiteral("season-archive-view-") + id);
  // The button takes its own mouse events, so a click on it does not reach the row's release
  // handler as well and the snapshot opens once.
  connect(view, &QAbstractButton::clicked, this, [this] {
    if (onView_) onView_();
  });
  QWidget* trailing = nullptr;
  // The same trailing slot holds either the restore button or a lock that explains in its tooltip
  // why there is none.
  if (isRestorableArchive(archive)) {
    auto* restore =
        new QorIconButton(kRestore, 20, QorColors::legible(QorColors::warning()), QStringLiteral("Restore to completed"));
    restore->setObjectName(QStringLiteral("season-archive-restore-") + id);
    // The callback is kept by this connection alone; onView_ is a member because the row's release
    // handler needs it too.
    connect(restore, &QAbstractButton::clicked, this, [onRestore] {
      if (onRestore) onRestore();
    });
    restore_ = restore;
    trailing = restore;
  } else {
    auto* lock = new QWidget;
    lock->setObjectName(QStringLiteral("season-archive-locked-") + id);
    // The box is larger than the 18 px glyph, which gives the tooltip a wider area to appear over.
    lock->setFixedSize(48, 48);
    setPlainToolTip(lock, QStringLiteral("Audit snapshot: cannot be restored"));
    auto* glyph = new QorIconGlyph(kLock, 18, QorColors::textMuted());
    Row{Stretch{}, align(Item(glyph), Qt::AlignVCenter), Stretch{}}.into(lock);
    trailing = lock;
  }
  auto* content = new QWidget;
  Row{gap(QorSpace::s12), align(Item(icon), Qt::AlignVCenter), grow(Column{gap(2), title, subtitle}),
      align(Item(view), Qt::AlignVCenter), align(Item(trailing), Qt::AlignVCenter)}
      .into(content);
  auto* card = new QorCard(content);
  Column{card}.into(this);
}

void SeasonArchiveCard::mousePressEvent(QMouseEvent* event) {
  // The row takes the press, so that its release opens the snapshot.
  event->setAccepted(event->button() == Qt::LeftButton);
}

void SeasonArchiveCard::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // The release has to fall within the card, so dragging off it before letting go cancels the tap.
  // The callback comes last, and nothing of the card is used after it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onView_) onView_();
}

// --- the dialogs ------------------------------------------------------------------------

QWidget* ArchiveNeedsNextSeasonDialog::build(QorModal& modal, const QString& seasonName, bool canComplete) {
  using namespace ui;
  // One dialog in two forms. With canComplete it adds a paragraph and a second button, and the
  // closing button reads "Cancel"; without it there is just the notice and "OK". "Complete only"
  // answers true and the closing button false.
  auto* body = dialogBody(QStringLiteral("archive-blocked-dialog"));
  // "%1" stands twice in the text, and a single arg() fills both places.
  QString words = QStringLiteral(
                      "%1 can be archived once the next season is set up (Set up season on the next season). Until "
                      "then the league keeps showing %1.")
                      .arg(seasonName);
  if (canComplete)
    words += QStringLiteral(
                 "\n\nYou can complete %1 now. Completing pays out sponsors and season objectives and cannot be "
                 "undone; archiving stays available for later.")
                 .arg(seasonName);
  // The handlers hold the layer weakly, since it may be gone when a click arrives. The isClosing()
  // test lets the first answer stand if a second press comes while the layer is on its way out.
  QPointer<QorModal> layer(&modal);
  auto* close = qorButton(canComplete ? QStringLiteral("Cancel") : QStringLiteral("OK"),
                          QStringLiteral("archive-blocked-close"), QorButtonKind::text);
  QObject::connect(close, &QPushButton::clicked, body, [layer] {
    if (layer && !layer->isClosing()) layer->close(QVariant(false));
  });
  QList<QAbstractButton*> actions{close};
  if (canComplete) {
    auto* complete = qorButton(QStringLiteral("Complete only"), QStringLiteral("archive-blocked-complete"),
                               QorButtonKind::filled);
    QObject::connect(complete, &QPushButton::clicked, body, [layer] {
      if (layer && !layer->isClosing()) layer->close(QVariant(true));
    });
    actions << complete;
  }
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         seasonParagraph(QStringLiteral("Set up the next season first"), QorType::headingStyle().font,
                         &QorColors::textPrimary, QStringLiteral("archive-blocked-title")),
         seasonParagraph(words, QorType::font(14), &QorColors::textSecondary, QStringLiteral("archive-blocked-text")),
         Space{QorSpace::s4},
         new QorDialogActions(actions)}
      .into(body);
  return body;
}

// The name is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by then.
QCoro::Task<std::optional<bool>> ArchiveNeedsNextSeasonDialog::show(QWidget* context, bool canComplete,
                                                                    QString seasonName) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [seasonName, canComplete](QorModal& modal) -> QWidget* {
    return build(modal, seasonName, canComplete);
  };
  auto shown = showQorDialog<bool>(context, std::move(builder));
  co_return co_await std::move(shown);
}

// Asks for an optional reason and for the season's name typed out. The confirm button closes the
// layer with the trimmed reason, which show() turns into the confirmation.
ArchiveConfirmDialog::ArchiveConfirmDialog(QorModal& modal, QString seasonName) : seasonName_(std::move(seasonName)) {
  using namespace ui;
  setObjectName(QStringLiteral("season-archive-dialog"));
  setMinimumWidth(440);
  setMaximumWidth(520);
  reason_ = new QLineEdit;
  reason_->setObjectName(QStringLiteral("season-archive-reason"));
  // Just a hint: if the field is left empty, an empty reason is sent and not this text.
  reason_->setPlaceholderText(QStringLiteral("Season completed"));
  reason_->setAccessibleName(QStringLiteral("Reason"));
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("season-archive-name"));
  name_->setPlaceholderText(seasonName_);
  name_->setAccessibleName(QStringLiteral("Season name"));
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("season-archive-cancel"), QorButtonKind::text);
  connect(cancel, &QPushButton::clicked, this, [layer] {
    // Closes without a value, which show() can tell from the empty string of a confirmation
    // without a reason.
    if (layer) layer->close();
  });
  confirm_ = qorButton(QStringLiteral("Archive"), QStringLiteral("season-archive-confirm"), QorButtonKind::filled,
                       QorButtonTone::danger, kArchive, 16);
  connect(confirm_, &QPushButton::clicked, this, [this, layer] {
    // The name is checked again at the click, so the dialog does not rest on the button's enabled
    // state alone.
    if (!nameMatches() || !layer || layer->isClosing()) return;
    const QString reason = reason_->text().trimmed();
    layer->close(QVariant(reason));
  });
  connect(name_, &QLineEdit::textChanged, this, [this] { confirm_->setEnabled(nameMatches()); });
  // No text change has been signalled yet, so the button's first state has to be set by hand.
  confirm_->setEnabled(nameMatches());
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         seasonParagraph(QStringLiteral("Archive season"), QorType::headingStyle().font, &QorColors::textPrimary,
                         QStringLiteral("season-archive-title")),
         seasonParagraph(QStringLiteral("This will snapshot all season data (stages, standings, results) and mark the "
                                        "season as archived. It cannot be undone."),
                         QorType::font(12), &QorColors::textSecondary, QStringLiteral("season-archive-text")),
         Column{gap(QorSpace::s4), fieldCaption(QStringLiteral("Reason")), reason_},
         Column{gap(QorSpace::s4),
                seasonParagraph(QStringLiteral("Type \"%1\" to confirm:").arg(seasonName_), QorType::font(12),
                                &QorColors::textMuted, QStringLiteral("season-archive-type-line")),
                name_},
         Space{QorSpace::s4},
         new QorDialogActions({cancel, confirm_})}
      .into(this);
}

// Outer spaces in the typed text are forgiven, but the rest must match exactly, case included: "
// Spring 2 " matches "Spring 2" while "spring 2" does not.
bool ArchiveConfirmDialog::nameMatches() const {
  return name_->text().trimmed() == seasonName_;
}

QCoro::Task<std::optional<ArchiveConfirmation>> ArchiveConfirmDialog::show(QWidget* context, QString seasonName) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [seasonName](QorModal& modal) -> QWidget* {
    return new ArchiveConfirmDialog(modal, seasonName);
  };
  auto shown = showQorDialog<QString>(context, std::move(builder));
  const std::optional<QString> reason = co_await std::move(shown);
  // No value means the dialog was left without confirming. An empty string is a confirmation, so
  // it must not be treated the same way.
  if (!reason) co_return std::nullopt;
  ArchiveConfirmation confirmed;
  // An empty reason is not copied, which leaves the field as ArchiveConfirmation starts it.
  if (!reason->isEmpty()) confirmed.reason = *reason;
  co_return confirmed;
}

namespace {

// The restore button answers true and Cancel closes without a value; askRestoreArchive() turns a
// missing answer into a no.
QWidget* buildRestoreDialog(QorModal& modal, const QString& name) {
  using namespace ui;
  auto* body = dialogBody(QStringLiteral("season-restore-dialog"));
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("season-restore-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close();
  });
  auto* restore = qorButton(QStringLiteral("Restore"), QStringLiteral("season-restore-confirm"), QorButtonKind::filled,
                            QorButtonTone::accent, kRestore, 16);
  QObject::connect(restore, &QPushButton::clicked, body, [layer] {
    if (layer && !layer->isClosing()) layer->close(QVariant(true));
  });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         seasonParagraph(QStringLiteral("Restore archived season"), QorType::headingStyle().font,
                         &QorColors::textPrimary, QStringLiteral("season-restore-title")),
         seasonParagraph(QStringLiteral("Restore \"%1\" back to completed status? The archive snapshot will be "
                                        "deleted. Nothing is settled, paid or counted again, and nobody is notified.")
                             .arg(name),
                         QorType::font(14), &QorColors::textSecondary, QStringLiteral("season-restore-text")),
         Space{QorSpace::s4},
         new QorDialogActions({cancel, restore})}
      .into(body);
  return body;
}

// Shows the lines of archiveSnapshotLines() in a scrolling column. There is nothing to decide
// here, so its button closes without a value.
QWidget* buildSnapshotDialog(QorModal& modal, const QJsonObject& archive) {
  using namespace ui;
  auto* body = dialogBody(QStringLiteral("season-archive-snapshot"));
  auto* lines = new QWidget;
  std::vector<Item> rows;
  for (const QString& line : archiveSnapshotLines(archive)) {
    auto* t = seasonParagraph(line, QorType::font(12), &QorColors::textSecondary,
                              QStringLiteral("season-archive-snapshot-line"));
    rows.push_back(t);
  }
  // The stretch at the end keeps a few short lines at the top instead of spreading them over the
  // height.
  Column{gap(QorSpace::s4), std::move(rows), Stretch{}}.into(lines);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The column takes the viewport's width, so long lines wrap; that is why the horizontal bar can
  // be off.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(lines);
  scroll->setMaximumSize(400, 300);
  scroll->viewport()->setAutoFillBackground(false);
  // This has to follow setWidget(), which turns the background fill on for the widget it is given.
  lines->setAutoFillBackground(false);
  QPointer<QorModal> layer(&modal);
  auto* close = qorButton(QStringLiteral("Close"), QStringLiteral("season-archive-snapshot-close"), QorButtonKind::text);
  QObject::connect(close, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close();
  });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         seasonParagraph(QStringLiteral("Archive: ") + nameOr(archive), QorType::headingStyle().font,
                         &QorColors::textPrimary, QStringLiteral("season-archive-snapshot-title")),
         scroll,
         new QorDialogActions({close})}
      .into(body);
  return body;
}

}  // namespace

QCoro::Task<bool> askRestoreArchive(QWidget* context, QString seasonName) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [seasonName](QorModal& modal) -> QWidget* { return buildRestoreDialog(modal, seasonName); };
  auto shown = showQorDialog<bool>(context, std::move(builder));
  const std::optional<bool> answer = co_await std::move(shown);
  // Dismissing the dialog counts as a no, so restoring needs an explicit press.
  co_return answer.value_or(false);
}

QCoro::Task<> showArchiveSnapshot(QWidget* context, QJsonObject archive) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [archive](QorModal& modal) -> QWidget* { return buildSnapshotDialog(modal, archive); };
  auto shown = showQorDialog<bool>(context, std::move(builder));
  // The answer is dropped; the wait makes this task last as long as the dialog is open.
  co_await std::move(shown);
}

// --- the tab's archive flows --------------------------------------------------------------

QCoro::Task<> SeasonManagementTab::viewArchive(QPointer<SeasonManagementTab> self, QString archiveId) {
  if (!self) co_return;
  SeasonAdminService* service = &self->service_;
  // settle() hands a failure back as a value, so the flow can test it beside the tab's pointer.
  // The failure is tested before the value is read, and an archive that was not found ends the
  // flow just as quietly.
  const Settled<std::optional<QJsonObject>> read = co_await settle(service->getArchive(archiveId));
  // A snapshot that cannot be read shows nothing (the service logged why).
  if (!self || read.failure || !*read.value) co_return;
  auto shown = showArchiveSnapshot(self, **read.value);
  co_await std::move(shown);
}

QCoro::Task<> SeasonManagementTab::restoreArchiveDialog(QPointer<SeasonManagementTab> self, QJsonObject archive) {
  if (!self) co_return;
  SeasonAdminService* service = &self->service_;
  // The name is fixed before the waits, so the question and the later message show the same one.
  const QString name = nameOr(archive);
  auto asked = askRestoreArchive(self, name);
  const bool yes = co_await std::move(asked);
  // The answer and the tab are both tested before the service is called; past this point the
  // restore is under way.
  if (!yes || !self) co_return;
  const Settled<> done = co_await settle(service->restoreArchive(text(archive, "id")));
  if (!self) co_return;
  if (done.failure) {
    // A failed restore is shown without a reload, and the list stays as it was.
    self->showError(done.failure);
    co_return;
  }
  self->result(QStringLiteral("\"%1\" restored to completed").arg(name));
  // The reload comes after the message and brings the list in line with what the backend now
  // holds.
  co_await reloadAfter(self);
}

QCoro::Task<> SeasonManagementTab::archiveDialog(QPointer<SeasonManagementTab> self, QString seasonId, QString name) {
  if (!self) co_return;
  SeasonAdminService* service = &self->service_;
  // The row is copied, because the tab's list may be replaced during the waits below. With no
  // matching row the object and its status stay empty: the movement check is skipped, and the last
  // dialog does not offer completing.
  QJsonObject season;
  for (const QJsonObject& row : self->seasons_)
    if (text(row, "id") == seasonId) season = row;
  const QString status = text(season, "status");

  // Promotion and relegation first. An undecided movement cannot be told
  // from one that could not be read: a failed read stops here.
  if (status == u"completed") {
    const Settled<SeasonMovement> read = co_await settle(service->seasonMovement(seasonId));
    if (!self) co_return;
    if (read.failure) {
      self->showError(read.failure);
      co_return;
    }
    // A pending movement ends this flow whatever the choice: dismissing does nothing, and the
    // other two hand over to applying or skipping it. Archiving does not carry on afterwards and
    // has to be started again.
    if (read.value->isPending()) {
      auto asked = showMovementFirstDialog(self, *read.value, name);
      const std::optional<MovementChoice> choice = co_await std::move(asked);
      if (!self || !choice) co_return;
      if (*choice == MovementChoice::apply)
        co_await openPromoRel(self, season);
      else
        co_await skipMovement(self, season);
      co_return;
    }
  }

  // Judged from the rows the tab holds at this moment, after any wait for the movement.
  if (nextSeasonIsSetUp(self->seasons_, seasonId)) {
    auto asked = ArchiveConfirmDialog::show(self, name);
    const std::optional<ArchiveConfirmation> confirmed = co_await std::move(asked);
    if (!confirmed || !self) co_return;
    // The service is called after the name was typed correctly; the reason may be unset.
    const Settled<QString> done = co_await settle(service->archive(seasonId, confirmed->reason));
    if (!self) co_return;
    if (done.failure) {
      self->showError(done.failure);
      co_return;
    }
    self->result(name + QStringLiteral(" archived"));
    co_await reloadAfter(self);
    co_return;
  }

  // Reached when no other season is set up. Just an active season gets the offer to complete; for
  // any other status the dialog is a notice.
  auto asked = ArchiveNeedsNextSeasonDialog::show(self, status == u"active", name);
  const std::optional<bool> complete = co_await std::move(asked);
  // Closing with the button gives false and dismissing gives none; both leave the season as it is.
  if (!self || !complete.value_or(false)) co_return;
  // Agreeing to complete does not change the status here; confirmTransition() takes over with
  // "completed" as the target.
  co_await confirmTransition(self, season, QStringLiteral("completed"));
}

}  // namespace qor
