/*
 * Shows a team's gallery as a strip of folder pills above a grid of tiles, and runs what can be
 * done there: loading, uploading, adding folders, editing or deleting an item, opening the
 * lightbox. The widgets hold no lasting state: rebuild() discards them and makes new ones from the
 * members, so a step changes members first and then calls rebuild() or reload(). The public entry
 * points check their preconditions and start a detached coroutine that relies on them. These
 * coroutines hold a QPointer to the view and copies of what they were started for, and test the
 * pointer after a wait before touching the view again.
 */
#include "app/core/gallery/views/gallery_view.h"

#include "app/core/errors/error_texts.h"
#include "app/core/gallery/team_gallery_service.h"
#include "app/core/gallery/team_gallery_urls.h"
#include "app/core/gallery/views/media_lightbox.h"
#include "app/core/moderation/report_route.h"
#include "app/core/team/team_context.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kNewFolderIcon = 0xe2cc;  // create_new_folder
constexpr char16_t kAddPhotoIcon = 0xe43e;   // add_photo_alternate
// Serves as both the input limit of the caption field and the right-hand number of its counter, so
// an empty caption opens with "0/200".
constexpr int kCaptionMax = 200;

// One pill of the folder strip.
class FolderPill : public QAbstractButton {
 public:
  // The selected look is fixed for the pill's lifetime; choosing another folder builds new pills.
  // The font is set here because sizeHint() measures the label with it, and the bold weight of a
  // selected pill makes it wider.
  FolderPill(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr)
      : QAbstractButton(parent), selected_(selected) {
    setText(label);
    setAccessibleName(label);
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setFont(QorType::font(12, selected ? 700 : 600));
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
  }
  bool isSelected() const { return selected_; }
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    // 14 px of room on either side of the label, but no narrower than a 44 px touch target: a
    // label 60 px wide gives 88, one 10 px wide gives 44 instead of 38.
    return {std::max(44, fm.horizontalAdvance(text()) + 28), 44};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The widget stays 44 px tall for the finger while the drawn pill is 6 px shorter at top and
    // bottom, so 32 px, and the radius of 16 gives it fully round ends. The side inset of 0.6 is
    // half the widest outline, which keeps the stroke inside the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.6, 6, -0.6, -6);
    QColor fill = QorColors::primary();
    if (selected_) {
      fill.setAlphaF(0.18f);
      p.setPen(QPen(QorColors::primary(), 1.2));
    } else {
      fill = QorColors::surfaceLight();
      p.setPen(QPen(QorColors::border(), 0.8));
    }
    p.setBrush(fill);
    p.drawRoundedRect(pill, 16, 16);
    p.setPen(selected_ ? QorColors::textPrimary() : QorColors::textMuted());
    p.setFont(font());
    p.drawText(pill, Qt::AlignCenter, text());
    if (hasFocus()) {
      p.setPen(QPen(QorColors::accent(), 2));
      p.setBrush(Qt::NoBrush);
      // The focus ring lies 2 px outside the pill, so it is 36 px tall and needs a radius of 18 to
      // stay parallel to it.
      p.drawRoundedRect(pill.adjusted(-2, -2, 2, 2), 18, 18);
    }
  }

 private:
  bool selected_;
};

// A missing key and a value that is not a string both read as an empty text. Use optionalText()
// where "no text" must stay distinct from an empty one.
QString textOf(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

std::optional<QString> optionalText(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

// `failure` must hold an exception, since rethrowing is how its type is found. An Error of another
// kind than StateError leaves its handler without returning and goes on to the refusal test below,
// as does any other exception; what is no refusal gets the connection text.
QString uploadFailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Error& e) {
    if (e.kind() == u"StateError") return QStringLiteral("Upload failed. ") + friendlyErrorText(e);
  } catch (...) {
  }
  if (isRefusal(failure)) return QStringLiteral("Upload failed. ") + friendlyErrorText(failure);
  return QStringLiteral("Upload failed. Check your connection and try again.");
}

QLabel* dialogTitle(const QString& text) {
  return qorPlainLabel(text, QorType::headingStyle(QorColors::textPrimary()));
}

QPushButton* dialogButton(const QString& label, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(label);
  if (!key.isEmpty()) b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumHeight(QorSize::tapTarget);
  return b;
}

// A text field dialog: the answer is the field's text (trimmed when asked),
// none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> askText(QWidget* context, QString title, QString text, QString hint,
                                            QString fieldKey, QString okLabel, QString okKey, int maxLength,
                                            bool trimmed) {
  // Captures by copy, so the builder does not depend on this coroutine's parameters. The modal is
  // reached through a QPointer in the button handlers, because a click can come when it is already
  // gone.
  QorModal::Builder builder = [=](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new QWidget;
    auto* field = new QLineEdit(panel);
    field->setObjectName(fieldKey);
    field->setPlaceholderText(hint);
    // A `maxLength` of 0 means no limit: the field keeps its default and the counter stays hidden.
    // With a limit, a longer stored text is cut to it when the dialog opens.
    if (maxLength > 0) field->setMaxLength(maxLength);
    field->setText(text);
    // The counter shows only where the text has a limit.
    auto* counter = new QLabel(panel);
    counter->setObjectName(fieldKey + QStringLiteral("-count"));
    counter->setAlignment(Qt::AlignRight);
    QorTextStyle{QorType::font(11), QorColors::textMuted()}.applyTo(counter);
    counter->setVisible(maxLength > 0);
    if (maxLength > 0) {
      const auto count = [counter, field, maxLength] {
        counter->setText(QString::number(field->text().size()) + u'/' + QString::number(maxLength));
      };
      // The field got its text before textChanged was connected, so the first count has to be made
      // by hand.
      count();
      QObject::connect(field, &QLineEdit::textChanged, counter, count);
    }
    auto* cancel = dialogButton(QStringLiteral("Cancel"), fieldKey + QStringLiteral("-cancel"), QorButtonKind::text);
    auto* ok = dialogButton(okLabel, okKey, QorButtonKind::filled);
    QPointer<QorModal> owner(&modal);
    QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close();
    });
    // Shared by the button and the Return key. An empty field still closes with a value, which
    // callers can tell from the valueless close of Cancel: the folder dialog's caller ignores an
    // empty name, the caption's caller saves an empty caption.
    const auto submit = [owner, field, trimmed] {
      if (owner) owner->close(QVariant(trimmed ? field->text().trimmed() : field->text()));
    };
    QObject::connect(ok, &QPushButton::clicked, panel, submit);
    QObject::connect(field, &QLineEdit::returnPressed, panel, submit);
    Column{padding(QorSpace::s24), gap(QorSpace::s12), dialogTitle(title), field, counter,
           Row{gap(QorSpace::s8), Stretch{}, cancel, ok}}
        .into(panel);
    panel->setMinimumWidth(320);
    field->setFocus();
    return panel;
  };
  co_return co_await showQorDialog<QString>(context, std::move(builder));
}

QCoro::Task<bool> confirmDelete(QWidget* context) {
  return confirmInDialog(context,
                         {.heading = QStringLiteral("Delete this from the gallery?"),
                          .text = QStringLiteral("It is removed for everyone. This cannot be undone."),
                          .yes = QStringLiteral("Delete"),
                          .yesKey = QStringLiteral("gallery-delete-confirm"),
                          .noKey = QStringLiteral("gallery-delete-cancel")},
                         {.yesTone = QorButtonTone::danger});
}

}  // namespace

// Decides whether the strip offers "New folder" and "Add media". Without a loaded context or a
// team the answer is no; a league admin may edit any team's gallery, others just that of their own
// team.
bool galleryCanEdit(const std::optional<TeamContext>& context, const std::optional<QString>& teamId) {
  if (!context || !teamId) return false;
  if (context->isLeagueAdmin) return true;
  return context->ownTeamId() == teamId;
}

// Narrower than galleryCanEdit(): a rider of the team may add media, yet gets the edit menu just
// on their own uploads, unless they hold "comms.staff" for the team. A teammate's photo therefore
// shows no edit menu to a plain rider.
bool galleryCanManageItem(const std::optional<TeamContext>& context, const std::optional<QString>& teamId,
                          const std::optional<QString>& uploaderId) {
  if (!galleryCanEdit(context, teamId)) return false;
  // The context can be dereferenced from here on because galleryCanEdit() has already refused an
  // empty one.
  if (context->isLeagueAdmin) return true;
  // The test for an empty rider id keeps a row with an empty uploader from matching a viewer who
  // has no id.
  if (uploaderId && !context->riderId.isEmpty() && *uploaderId == context->riderId) return true;
  return context->capabilitiesFor(teamId).contains(QStringLiteral("comms.staff"));
}

// At least one row is kept, so a `maxRows` of 0 or less becomes 1. The layout has to exist before
// reload(), because load() calls rebuild() before its first wait.
GalleryView::GalleryView(std::optional<QString> teamId, double tileSize, int maxRows, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), tileSize_(tileSize), maxRows_(std::max(1, maxRows)) {
  setObjectName(QStringLiteral("team-gallery"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  reload();
}

GalleryView::~GalleryView() = default;

// The folder choice and both lists belong to the old team and must go before the new load. The
// upload flag and the busy ids stay, as the tasks that set them clear them when they end,
// whichever team is shown by then.
void GalleryView::setTeamId(std::optional<QString> teamId) {
  if (teamId == teamId_) return;
  teamId_ = std::move(teamId);
  selectedFolderId_.reset();
  folders_.clear();
  items_.clear();
  error_ = nullptr;
  reload();
}

// Changes the layout alone: the tiles are built again from the rows at hand and nothing is
// fetched.
void GalleryView::setTileSize(double tileSize, int maxRows) {
  tileSize_ = tileSize;
  maxRows_ = std::max(1, maxRows);
  rebuild();
}

void GalleryView::reload() {
  startDetached(load());
}

QCoro::Task<> GalleryView::load() {
  QPointer<GalleryView> self(this);
  // Taken before the team check, so that leaving a team also outdates a load still on its way.
  const LoadTicket ticket = loads_.take();
  if (!teamId_) {
    folders_.clear();
    items_.clear();
    // An outdated load returns without resetting the flag, so it must be cleared here or the
    // spinner could stay.
    loading_ = false;
    rebuild();
    Q_EMIT settled();
    co_return;
  }
  loading_ = true;
  error_ = nullptr;
  rebuild();
  // Copied because the team and the folder can change while the answers are awaited; both requests
  // then still speak of the same pair.
  const QString team = *teamId_;
  const std::optional<QString> folder = selectedFolderId_;
  auto& service = TeamGalleryService::instance();
  Settled<QList<QJsonObject>> folders = co_await settle(service.listFolders(team));
  Settled<QList<QJsonObject>> items;
  // Asked for only when the folders came. Otherwise `items` holds no value, which does no harm as
  // the folders' failure is picked first below and the value is never read.
  if (!folders.failure) items = co_await settle(service.list(team, folder));
  // Only the newest load may write. When folder A is tapped and then B, a late answer for A ends
  // here instead of replacing B's items. It also emits no settled(); that is left to the newer
  // load.
  if (!self || !ticket.isNewest()) co_return;
  const std::exception_ptr failure = folders.failure ? folders.failure : items.failure;
  loading_ = false;
  if (failure) {
    log(u"GalleryView", u"could not load the gallery: " + errorText(failure));
    // The lists keep their last values but give way to the error.
    error_ = failure;
  } else {
    folders_ = std::move(*folders.value);
    items_ = std::move(*items.value);
  }
  rebuild();
  Q_EMIT settled();
}

// No folder id stands for "All". There is no early return for the folder already chosen, so
// tapping its pill again loads it afresh.
void GalleryView::selectFolder(std::optional<QString> folderId) {
  selectedFolderId_ = std::move(folderId);
  rebuild();
  reload();
}

QWidget* GalleryView::emptyLine(const QString& text, const QString& key) {
  QLabel* label = qorPlainLabel(text, QorTextStyle{QorType::font(12), QorColors::textMuted()}, key);
  label->setAlignment(Qt::AlignHCenter);
  label->setContentsMargins(0, 18, 0, 18);
  return label;
}

// Returns a widget without a parent; rebuild() gives it one by adding it to the column. Just the
// pills scroll, without visible bars, while the edit buttons sit beside the scroll area and stay
// in view however many folders there are.
QWidget* GalleryView::folderStrip() {
  auto* strip = new QWidget;
  strip->setObjectName(QStringLiteral("gallery-folders"));
  strip->setFixedHeight(44);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* pills = new QWidget;
  auto* pillRow = new QHBoxLayout(pills);
  pillRow->setContentsMargins(0, 0, 0, 0);
  pillRow->setSpacing(6);
  QPointer<GalleryView> self(this);
  auto* all = new FolderPill(QStringLiteral("All"), !selectedFolderId_, [self] {
    if (self) self->selectFolder(std::nullopt);
  });
  all->setObjectName(QStringLiteral("gallery-folder-all"));
  pillRow->addWidget(all);
  for (const QJsonObject& folder : folders_) {
    const std::optional<QString> id = galleryItemId(folder);
    // A folder without an id cannot be used as a filter, so it gets no pill. One whose name is
    // blank is still reachable, as "Untitled".
    if (!id) continue;
    QString name = textOf(folder, "name").trimmed();
    if (name.isEmpty()) name = QStringLiteral("Untitled");
    auto* pill = new FolderPill(name, selectedFolderId_ == id, [self, id] {
      if (self) self->selectFolder(id);
    });
    pill->setObjectName(QStringLiteral("gallery-folder-") + *id);
    pillRow->addWidget(pill);
  }
  pillRow->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("gallery-folders-scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  pills->setAutoFillBackground(false);
  scroll->setWidget(pills);
  row->addWidget(scroll, 1);
  if (galleryCanEdit(TeamContextService::instance().contextNotifier().value(), teamId_)) {
    auto* folderButton = TapTarget::icon(
        kNewFolderIcon,
        [self] {
          if (self) self->newFolder();
        },
        QStringLiteral("New folder"), std::nullopt, QStringLiteral("gallery-new-folder"), 18);
    row->addWidget(folderButton);
    // The spinner's 44 by 44 box takes the place of the add button, so a second upload cannot be
    // started from here; addMedia() refuses one as well.
    if (uploading_) {
      auto* spinner = new QorSpinner(14);
      spinner->setObjectName(QStringLiteral("gallery-uploading"));
      setPlainToolTip(spinner, QStringLiteral("Uploading…"));
      auto* box = new QWidget;
      box->setFixedSize(44, 44);
      auto* l = new QVBoxLayout(box);
      l->setContentsMargins(0, 0, 0, 0);
      l->addWidget(spinner, 0, Qt::AlignCenter);
      row->addWidget(box);
    } else {
      row->addWidget(TapTarget::icon(
          kAddPhotoIcon,
          [self] {
            if (self) self->addMedia();
          },
          QStringLiteral("Add media"), std::nullopt, QStringLiteral("gallery-add-media"), 18));
    }
  }
  return strip;
}

// Shows exactly one state, tested in this order: no team, loading, error, empty folder, grid. The
// order matters: after a failed load the old lists are still filled, and the error must win over
// them.
void GalleryView::rebuild() {
  // The grid's place is kept over a rebuild.
  const int scrolled = grid_ ? grid_->scrollArea()->verticalScrollBar()->value() : 0;
  // takeAt() hands over the layout item, so it is deleted here, while its widget is separate. The
  // widget gets deleteLater() because the rebuild may run inside its own click, as with a folder
  // pill or Retry; hiding it first keeps it from showing until then. Spacing has no widget and
  // needs the item deleted alone.
  while (QLayoutItem* item = column_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // Both refer to widgets now waiting for deletion. Code that runs while no grid is shown depends
  // on finding grid_ null and no tile under an id.
  grid_ = nullptr;
  tiles_.clear();
  if (!teamId_) {
    column_->addWidget(emptyLine(QStringLiteral("Join a team to see its gallery."), QStringLiteral("gallery-no-team")));
    return;
  }
  if (loading_) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("gallery-loading"));
    box->setFixedHeight(44);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QorSpinner(20), 0, Qt::AlignCenter);
    column_->addWidget(box);
    return;
  }
  if (error_) {
    using namespace ui;
    auto* retry = dialogButton(QStringLiteral("Retry"), QStringLiteral("gallery-retry"), QorButtonKind::outlined);
    retry->setMinimumWidth(44);
    QPointer<GalleryView> self(this);
    connect(retry, &QPushButton::clicked, this, [self] {
      if (self) self->reload();
    });
    QLabel* text = qorPlainLabel(loadErrorText(error_, QStringLiteral("Could not load the gallery.")),
                                 QorTextStyle{QorType::font(14), QorColors::textMuted()}, QStringLiteral("gallery-error"));
    text->setAlignment(Qt::AlignHCenter);
    auto* box = new QWidget;
    Column{gap(QorSpace::s8), text, align(retry, Qt::AlignHCenter)}.into(box);
    column_->addWidget(box);
    return;
  }
  column_->addWidget(folderStrip());
  column_->addSpacing(10);
  if (items_.isEmpty()) {
    column_->addWidget(emptyLine(QStringLiteral("No media in this folder yet."), QStringLiteral("gallery-empty")));
    return;
  }
  const std::optional<TeamContext> context = TeamContextService::instance().contextNotifier().value();
  // The rider id of the team context comes first; without one the moderation viewer id stands in.
  // The tile needs it to tell the viewer's own items from those that can be reported.
  std::optional<QString> viewer = context && !context->riderId.isEmpty() ? std::optional<QString>(context->riderId)
                                                                          : moderationViewerId();
  grid_ = new GalleryGrid(tileSize_, maxRows_);
  QList<GalleryTile*> tiles;
  QPointer<GalleryView> self(this);
  for (int i = 0; i < items_.size(); ++i) {
    const QJsonObject& item = items_[i];
    GalleryTile::OnAction onAction;
    // Left empty, `onAction` makes the tile offer no edit menu. Otherwise the handler holds its
    // own copy of the row, so the action concerns the item the tile showed even if the list is
    // replaced meanwhile.
    if (galleryCanManageItem(context, teamId_, optionalText(item, "uploaded_by"))) {
      onAction = [self, item](ItemAction action) {
        if (self) self->itemAction(item, action);
      };
    }
    // The tap handler keeps a position, not a row. That holds because items_ is replaced only in
    // steps that go on to rebuild the tiles.
    auto* tile = new GalleryTile(
        item, TeamGalleryService::instance().resolver(),
        [self, i] {
          if (self) self->openLightbox(i);
        },
        std::move(onAction), viewer);
    // A new tile starts idle, so an action still running for its id is carried over from busy_. A
    // row without an id is shown but not tracked, and itemAction() ignores it.
    if (const auto id = galleryItemId(item)) {
      tile->setBusy(busy_.contains(*id));
      tiles_.insert(*id, tile);
    }
    tiles.append(tile);
  }
  grid_->setTiles(std::move(tiles));
  // A rebuild while the links are being signed must put the veil back on the new grid.
  grid_->setOpening(opening_);
  column_->addWidget(grid_);
  grid_->scrollArea()->verticalScrollBar()->setValue(scrolled);
}

// A message for a view that is not visible is dropped, not kept for later.
void GalleryView::say(const QString& text) {
  if (isVisible()) showSnackBar(this, text);
}

// busy_ is the lasting record and the tile merely mirrors it. The tile is looked up by id each
// time because a rebuild may have replaced it, or left none, since the action began.
void GalleryView::setItemBusy(const QString& id, bool busy) {
  if (busy) {
    busy_.insert(id);
  } else {
    busy_.remove(id);
  }
  if (const QPointer<GalleryTile> tile = tiles_.value(id)) tile->setBusy(busy);
}

void GalleryView::addMedia() {
  if (!teamId_ || uploading_) return;
  startDetached(runAddMedia());
}

QCoro::Task<> GalleryView::runAddMedia() {
  QPointer<GalleryView> self(this);
  // The team and folder the file is picked for, whatever the view shows by the time the upload ends.
  const QString team = *teamId_;
  const std::optional<QString> folder = selectedFolderId_;
  // Set before the first wait, so that a second tap is turned away by addMedia().
  uploading_ = true;
  rebuild();
  auto& service = TeamGalleryService::instance();
  Settled<std::optional<GalleryUpload>> picked = co_await settle(service.pickAndUpload(team));
  bool added = false;
  std::optional<QString> said;
  if (picked.failure) {
    // Three outcomes: a failure is put into words, an upload goes on to get its row, and an empty
    // result, with nothing uploaded, ends without a message.
    said = uploadFailureText(picked.failure);
  } else if (*picked.value) {
    const GalleryUpload upload = **picked.value;
    // Works from the service and local copies only, so an upload that has got this far still gets
    // its row when the view is closed meanwhile.
    const std::optional<QString> id = co_await service.addEntry(team, upload.mediaType, upload.path, folder);
    if (id) {
      added = true;
    } else {
      // No id back may still be a row stored (an answer lost on the way):
      // read before removing the file that row would show.
      Settled<bool> stored = co_await settle(service.hasEntry(team, upload.path));
      // Not knowing counts as "maybe stored", so the file is kept: removing it could leave a row
      // that points at nothing. It is removed only when the read succeeds and finds no row.
      if (stored.failure) {
        log(u"GalleryView", u"kept " + upload.path + u": could not tell whether its row was added: " +
                                errorText(stored.failure));
        said = QStringLiteral("Could not add it to the gallery. Try again in a moment.");
      } else if (*stored.value) {
        added = true;
      } else {
        co_await service.removeFile(upload.path);
        said = QStringLiteral("Could not add it to the gallery. Try again in a moment.");
      }
    }
  }
  if (!self) co_return;
  self->uploading_ = false;
  if (said) self->say(*said);
  // A reload is of use only if the upload's team is still shown. Otherwise a rebuild is enough,
  // and it is needed to turn the spinner back into the add button.
  if (added && self->teamId_ == team) {
    self->reload();
  } else {
    self->rebuild();
  }
  Q_EMIT self->settled();
}

void GalleryView::newFolder() {
  if (!teamId_) return;
  startDetached(runNewFolder());
}

QCoro::Task<> GalleryView::runNewFolder() {
  QPointer<GalleryView> self(this);
  const QString team = *teamId_;
  // The new folder's order is the number of folders listed when the dialog opens, so with three
  // folders it gets 3.
  const int order = int(folders_.size());
  const std::optional<QString> name =
      co_await askText(this, QStringLiteral("New folder"), QString(), QStringLiteral("Folder name"),
                       QStringLiteral("gallery-folder-name"), QStringLiteral("Create"),
                       QStringLiteral("gallery-folder-create"), 0, true);
  // Cancelling and a name of spaces only, which the dialog trims to nothing, both end here without
  // a message and without settled().
  if (!self || !name || name->isEmpty()) co_return;
  const std::optional<QString> id = co_await TeamGalleryService::instance().createFolder(order, *name, team);
  if (!self) co_return;
  if (!id) {
    self->say(QStringLiteral("Could not create the folder. Try again in a moment."));
  } else if (self->teamId_ == team) {
    self->reload();
  }
  Q_EMIT self->settled();
}

// Marks the item busy before the task starts, so it stays locked while a dialog is open too.
// runItemAction() dereferences the id and the team without testing them and must be started only
// from behind these checks.
void GalleryView::itemAction(const QJsonObject& item, ItemAction action) {
  const std::optional<QString> id = galleryItemId(item);
  if (!id || busy_.contains(*id) || !teamId_) return;
  setItemBusy(*id, true);
  startDetached(runItemAction(item, action));
}

// Takes the row by value: the caller's reference leads into a tile's handler, which a rebuild can
// destroy while a dialog or request is pending.
QCoro::Task<> GalleryView::runItemAction(QJsonObject item, ItemAction action) {
  QPointer<GalleryView> self(this);
  const QString id = *galleryItemId(item);
  const QString team = *teamId_;
  auto& service = TeamGalleryService::instance();
  bool changed = false;
  std::optional<QString> said;
  switch (action) {
    case ItemAction::caption: {
      const std::optional<QString> text = co_await askText(
          this, QStringLiteral("Caption"), textOf(item, "caption"), QStringLiteral("Say what it shows"),
          QStringLiteral("gallery-caption-field"), QStringLiteral("Save"), QStringLiteral("gallery-caption-save"),
          kCaptionMax, false);
      // Leaves the switch instead of returning, so that a cancelled dialog still reaches the end,
      // where the item is released. Confirming a delete works the same way.
      if (!self || !text) break;
      changed = co_await service.updateEntry(id, *text, std::nullopt);
      if (!changed) said = QStringLiteral("Could not save the caption.");
      break;
    }
    case ItemAction::visibility: {
      // Anything but "team_only" counts as public, a missing value included, so such a row becomes
      // team-only. The old state is noted before the wait because the message afterwards depends
      // on it.
      const bool wasTeamOnly = textOf(item, "visibility") == u"team_only";
      changed = co_await service.updateEntry(
          id, std::nullopt, wasTeamOnly ? GalleryVisibility::publicItem : GalleryVisibility::teamOnly);
      said = !changed       ? QStringLiteral("Could not change who sees it.")
             : wasTeamOnly ? QStringLiteral("Everyone can see it now.")
                           : QStringLiteral("Only your team can see it now.");
      break;
    }
    case ItemAction::remove: {
      const bool sure = co_await confirmDelete(this);
      if (!self || !sure) break;
      changed = co_await service.deleteEntry(id, optionalText(item, "media_url"), team);
      if (!changed) said = QStringLiteral("Could not delete it.");
      break;
    }
  }
  if (!self) co_return;
  if (said) self->say(*said);
  // Released whatever the outcome and whichever team is shown now, since the id would otherwise
  // stay in busy_ and block the item. The reload, in contrast, is only for the team the action
  // belonged to.
  self->setItemBusy(id, false);
  if (changed && self->teamId_ == team) self->reload();
  Q_EMIT self->settled();
}

void GalleryView::openLightbox(int index) {
  if (items_.isEmpty() || opening_) return;
  startDetached(runOpenLightbox(index));
}

QCoro::Task<> GalleryView::runOpenLightbox(int index) {
  QPointer<GalleryView> self(this);
  // The index counts in the list as it is at the tap. Working on a copy keeps index, references
  // and pages in step if a reload replaces items_ during the signing.
  const QList<QJsonObject> items = items_;
  QStringList references;
  // An item without a link still adds an empty text, since the signed links are matched to the
  // items by position.
  for (const QJsonObject& item : items) references.append(textOf(item, "media_url"));
  opening_ = true;
  if (grid_) grid_->setOpening(true);
  Settled<QStringList> links = co_await settle(TeamGalleryService::instance().urlsFor(references));
  if (links.failure) log(u"GalleryView", u"could not sign the gallery files: " + errorText(links.failure));
  if (!self) co_return;
  self->opening_ = false;
  // Reads grid_ anew, as the grid that was veiled above may have been replaced or removed during
  // the wait.
  if (self->grid_) self->grid_->setOpening(false);
  QList<LightboxItem> pages;
  for (qsizetype i = 0; i < items.size(); ++i) {
    // A failed signing or a short answer leaves the link empty but keeps the page. With three
    // items and no links, three pages still open with their captions, and the index stays right.
    const QString link = links.value && i < links.value->size() ? links.value->at(i) : QString();
    const std::optional<QString> path = teamGalleryPathOf(references[i]);
    LightboxItem page;
    page.url = link;
    page.mediaType = textOf(items[i], "media_type").isEmpty() ? QStringLiteral("image") : textOf(items[i], "media_type");
    page.caption = optionalText(items[i], "caption");
    // The cache key is built from the stored path, not from the signed link, which has a limited
    // lifetime. A lifetime is set only if there is a link and the reference is a gallery path.
    if (path) page.cacheKey = QStringLiteral("team-gallery/") + *path;
    if (!link.isEmpty() && path) page.linkLifetime = std::chrono::seconds(TeamGalleryUrlResolver::kLifetimeSeconds);
    pages.append(page);
  }
  Q_EMIT self->settled();
  // The gallery does not wait for the lightbox to close.
  startDetached(MediaLightbox::show(self, index, std::move(pages)));
}

}  // namespace qor
