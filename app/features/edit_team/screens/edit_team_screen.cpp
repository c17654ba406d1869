/*
 * Loads the team the signed-in user owns, lets them edit its record, and manages its trophies and
 * banner. loadTeam() runs from the constructor and puts either an error page or the form over the
 * spinner; the trophies and sponsors are read only after the form exists. Each longer action is a
 * static coroutine or keeps a QPointer to the screen, and tests it after an await because the page
 * may have been closed meanwhile. Saving is guarded by saving_, while adding and deleting trophies
 * share trophyBusy_, so one of those two runs at a time.
 */
#include "app/features/edit_team/screens/edit_team_screen.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/records/team_summary.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/routing/route_arguments.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/core/feedback/qor_button_busy.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tag_characters.h"
#include "app/features/edit_team/services/edit_team_store.h"
#include "app/features/edit_team/services/team_asset_service.h"
#include "app/features/edit_team/views/add_trophy_form.h"
#include "app/features/edit_team/views/trophy_row.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kErrorIcon = 0xe000;
constexpr char16_t kTrophyIcon = 0xea23;  // emoji_events
constexpr char16_t kPaletteIcon = 0xe40a;
constexpr char16_t kUploadIcon = 0xe2c6;  // file_upload

// The value is what is stored with the team and kept as the combo box's item data; the label is
// only what the user reads, so it can be reworded without touching saved teams.
struct Level {
  const char* value;
  const char* label;
};
constexpr Level kLevels[] = {
    {"casual", "Casual \u2014 relaxed pace, no roster pressure"},
    {"regular", "Regular \u2014 weekly stages, soft expectations"},
    {"hardcore", "Hardcore \u2014 full schedule, strict roster"},
};

QWidget* section(const QString& title) {
  QorTextStyle style = QorType::captionStyle(QorColors::textMuted(), 800);
  style.font.setPixelSize(12);
  style.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  return qorPlainLabel(title, style);
}

// A label above its field, 14 px below the pair.
QWidget* labeled(const QString& label, QWidget* field, QWidget* under = nullptr) {
  using namespace ui;
  return Column{padding(0, 0, 0, 14), gap(QorSpace::s6),
                qorPlainLabel(label, QorType::bodyStyle(QorColors::textPrimary(), 600)), field,
                when(under != nullptr, under)}
      .widget();
}

// Starts hidden with no text; validate() or runSave() fills and shows it, so a form without errors
// has no gap for it.
QLabel* fieldError(const QString& key) {
  auto* label = qorPlainLabel(QString(), QorType::captionStyle(QorColors::error()), key);
  label->hide();
  return label;
}

// A missing key, a null and a value of another type all give an empty string, so fill() can pass
// the result straight to a field.
QString textOf(const QJsonObject& row, const char16_t* key) {
  const QJsonValue v = row.value(QStringView(key));
  return v.isString() ? v.toString() : QString();
}

// QPlainTextEdit has no length limit of its own, so the text is cut after each change: pasting 510
// characters into an empty field with a limit of 500 keeps the first 500. The size counts UTF-16
// units, so a character outside the basic plane counts as two.
void limitText(QPlainTextEdit* edit, int limit) {
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
    const QString text = edit->toPlainText();
    if (text.size() <= limit) return;
    // setPlainText() would emit textChanged and enter this handler again, so the signal is
    // blocked. It also puts the cursor at the start, which is why the cursor is moved to the end
    // afterwards.
    const QSignalBlocker quiet(edit);
    edit->setPlainText(text.left(limit));
    edit->moveCursor(QTextCursor::End);
  });
}

QPlainTextEdit* multiLine(const QString& key, const QString& hint, int lines, int limit) {
  auto* edit = new QPlainTextEdit;
  edit->setObjectName(key);
  edit->setPlaceholderText(hint);
  // The height follows the font and is then fixed: with a line spacing of 16 px, 3 lines give 16 *
  // 3 + 18 = 66 px. Longer text scrolls inside the field.
  edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * lines + 18);
  limitText(edit, limit);
  return edit;
}

QLineEdit* line(const QString& key, const QString& hint, int limit) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setPlaceholderText(hint);
  edit->setMaxLength(limit);
  return edit;
}

QPushButton* button(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  return b;
}

ConfirmDialogTexts deleteTexts() {
  return {.dialogKey = QStringLiteral("trophy-delete-dialog"),
          .heading = QStringLiteral("Delete trophy?"),
          .text = QStringLiteral("This can't be undone."),
          .yes = QStringLiteral("Delete"),
          .yesKey = QStringLiteral("trophy-delete-confirm"),
          .noKey = QStringLiteral("trophy-delete-cancel")};
}

}  // namespace

// A summary of another team gives no preview, so the look page never starts with the wrong team's
// figures. The points are clamped before they are narrowed to int: 3,000,000,000 becomes
// 2,147,483,647 instead of wrapping to a negative number.
std::optional<TeamLookPreview> teamLookPreviewFor(const std::optional<TeamSummary>& summary, const QString& teamId) {
  if (!summary || summary->id != teamId) return std::nullopt;
  return TeamLookPreview{summary->divisionName, summary->rosterSize,
                         int(std::clamp<qint64>(summary->totalPoints, INT_MIN, INT_MAX))};
}

EditTeamScreen::EditTeamScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("edit-team-screen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* title = qorPlainLabel(QStringLiteral("Edit team"), QorType::headingStyle(QorColors::textPrimary()),
                              QStringLiteral("edit-team-title"));
  title->setContentsMargins(QorSpace::s16, QorSpace::s12, QorSpace::s16, QorSpace::s12);
  outer->addWidget(title);
  auto* body = new QWidget;
  // The spinner page is added first and so is the current one; the error page or the form is added
  // later and then made current, with the spinner left in the stack beneath.
  stack_ = new QStackedLayout(body);
  outer->addWidget(body, 1);
  auto* spinner = new QorSpinner(40);
  spinner->setObjectName(QStringLiteral("edit-team-loading"));
  auto* centre = new QWidget;
  auto* centreLayout = new QVBoxLayout(centre);
  centreLayout->addWidget(spinner, 0, Qt::AlignCenter);
  stack_->addWidget(centre);
  startDetached(loadTeam(QPointer<EditTeamScreen>(this)));
}

QCoro::Task<> EditTeamScreen::loadTeam(QPointer<EditTeamScreen> self) {
  const std::optional<backend::User> user = SupabaseService::currentUser();
  if (!user) {
    self->loading_ = false;
    self->stack_->addWidget(self->errorState(QStringLiteral("You need to be signed in")));
    self->stack_->setCurrentIndex(self->stack_->count() - 1);
    Q_EMIT self->loaded();
    co_return;
  }
  const Settled<std::optional<QJsonObject>> read = co_await settle(edit_team::loadOwnedTeam(user->id));
  // There are two layers of optional: the outer one is empty when the read failed, the inner one
  // when the user owns no team. Both end as an empty team here, and failure tells them apart when
  // the text is chosen below.
  const std::optional<QJsonObject> team = read.value.value_or(std::nullopt);
  const std::exception_ptr failure = read.failure;
  if (!self) co_return;
  self->loading_ = false;
  if (failure || !team) {
    const QString text = failure
                             ? loadErrorText(failure, QStringLiteral("Could not load the team. Go back and try again."))
                             : QStringLiteral("You don't own a team yet.");
    if (failure) log(u"EditTeam", u"could not load the team: " + errorText(failure));
    self->stack_->addWidget(self->errorState(text));
    self->stack_->setCurrentIndex(self->stack_->count() - 1);
    Q_EMIT self->loaded();
    co_return;
  }
  // The id and owner are stored first because the form's buttons do nothing without a team id.
  // showForm() must then run before fill(), since it creates the fields that fill() writes to.
  self->teamId_ = textOf(*team, u"id");
  self->ownerId_ = user->id;
  self->showForm();
  self->fill(*team);
  Q_EMIT self->loaded();
  // These two reads run side by side and neither holds up the form, which can already be edited.
  // They update widgets made by showForm(), so they cannot start any earlier.
  startDetached(self->loadTrophies());
  startDetached(loadSponsors(self, *self->teamId_));
}

// A failure is only logged: the button keeps its plain text and still opens the sponsors page.
// With 3 sponsors it reads "Manage sponsors (3)", with none it stays without a number.
QCoro::Task<> EditTeamScreen::loadSponsors(QPointer<EditTeamScreen> self, QString teamId) {
  try {
    const QList<QJsonObject> rows = co_await edit_team::loadSponsors(teamId);
    if (!self) co_return;
    self->sponsors_ = rows;
    self->sponsorsLoaded_ = true;
    self->sponsorsButton_->setText(rows.isEmpty() ? QStringLiteral("Manage sponsors")
                                                  : QStringLiteral("Manage sponsors (%1)").arg(rows.size()));
  } catch (...) {
    log(u"EditTeam", u"could not load the sponsors: " + errorText(std::current_exception()));
  }
}

QWidget* EditTeamScreen::errorState(const QString& text) {
  using namespace ui;
  auto* view = new QWidget;
  view->setObjectName(QStringLiteral("edit-team-error"));
  auto* icon = new QLabel;
  // Without the icon font the label stays empty, and the message and "Back" still show.
  if (const auto font = materialIconFont(48)) {
    icon->setFont(*font);
    icon->setText(QString(QChar(kErrorIcon)));
    QorTextStyle{*font, QorColors::error()}.applyTo(icon);
  }
  icon->setAlignment(Qt::AlignCenter);
  auto* message =
      qorPlainLabel(text, QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("edit-team-error-text"));
  message->setAlignment(Qt::AlignCenter);
  auto* back = button(QStringLiteral("Back"), QStringLiteral("edit-team-back"), QorButtonKind::outlined);
  connect(back, &QPushButton::clicked, this, [this] { close(false); });
  Column{padding(QorSpace::s24), gap(QorSpace::s12), Stretch{}, icon, message, align(back, Qt::AlignHCenter), Stretch{}}
      .into(view);
  return view;
}

void EditTeamScreen::showForm() {
  QScrollArea* scroll = ui::seeThroughScroll(new QorPage(formBody(), 1200, true));
  scroll->setObjectName(QStringLiteral("edit-team-form"));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  stack_->addWidget(scroll);
  stack_->setCurrentWidget(scroll);
}

// Creates the fields and stores them in members, then lays them out. It has to finish before
// fill(), validate() or save() touches those members.
QWidget* EditTeamScreen::formBody() {
  using namespace ui;
  name_ = line(QStringLiteral("edit-team-name"), QStringLiteral("Zidaride SG"), 80);
  // The tag's own validator keeps 4 characters; a length limit would cut a
  // paste before its other characters are dropped.
  tag_ = line(QStringLiteral("edit-team-tag"), QStringLiteral("KAZ"), 32767);
  tag_->setValidator(new TagCharacters(4, tag_));
  tag_->setInputMethodHints(Qt::ImhUppercaseOnly);
  description_ = multiLine(QStringLiteral("edit-team-description"),
                           QStringLiteral("One-line pitch shown on the team card."), 3, 500);
  manifesto_ = multiLine(QStringLiteral("edit-team-manifesto"),
                         QStringLiteral("Long-form team philosophy. Shown on the public team page."), 5, 2000);
  language_ = line(QStringLiteral("edit-team-language"), QStringLiteral("en, da, fr, de, es\u2026"), 8);
  commitment_ = new QComboBox;
  commitment_->setObjectName(QStringLiteral("edit-team-commitment"));
  for (const Level& l : kLevels) commitment_->addItem(QString::fromUtf8(l.label), QString::fromLatin1(l.value));
  // activated is emitted when the user picks an entry, not when code sets the index. A stored
  // level that is missing from the list therefore stays in storedCommitment_ until the user makes
  // a choice.
  connect(commitment_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) storedCommitment_ = commitment_->itemData(index).toString();
  });
  recruiting_ = new QCheckBox(QStringLiteral("Open to applications"));
  recruiting_->setObjectName(QStringLiteral("edit-team-recruiting"));
  recruiting_->setChecked(true);
  winnings_ = line(QStringLiteral("edit-team-winnings"), QStringLiteral("0"), 20);
  // Shown for information only: the field cannot be edited, and save() leaves the winnings out of
  // the values it sends.
  winnings_->setReadOnly(true);
  winnings_->setEnabled(false);
  winnings_->setInputMethodHints(Qt::ImhDigitsOnly);
  nameError_ = fieldError(QStringLiteral("edit-team-name-error"));
  tagError_ = fieldError(QStringLiteral("edit-team-tag-error"));

  trophyList_ = new QWidget;
  trophyList_->setObjectName(QStringLiteral("edit-team-trophies"));
  new QVBoxLayout(trophyList_);
  trophyList_->layout()->setContentsMargins(0, 0, 0, 0);
  trophyList_->layout()->setSpacing(QorSpace::s8);
  addTrophyButton_ =
      button(QStringLiteral("Add trophy"), QStringLiteral("edit-team-add-trophy"), QorButtonKind::outlined);
  setMaterialButtonIcon(addTrophyButton_, kTrophyIcon, 18, QorColors::primary());
  connect(addTrophyButton_, &QPushButton::clicked, this, [this] { addTrophy(); });

  sponsorsButton_ =
      button(QStringLiteral("Manage sponsors"), QStringLiteral("edit-team-sponsors"), QorButtonKind::outlined);
  connect(sponsorsButton_, &QPushButton::clicked, this, [this] {
    // The router is looked up at the click, and without one the button does nothing.
    if (routing::Router* router = routing::Router::of(this))
      startDetached(router->push(QStringLiteral("/my-team/sponsors")));
  });
  auto* look = button(QStringLiteral("Open Team look"), QStringLiteral("edit-team-look"), QorButtonKind::outlined);
  setMaterialButtonIcon(look, kPaletteIcon, 18, QorColors::primary());
  connect(look, &QPushButton::clicked, this, [this] {
    if (teamId_) startDetached(openTeamLook(QPointer<EditTeamScreen>(this), *teamId_));
  });
  auto* banner = button(QStringLiteral("Pick banner (PNG, max 8 MB)"), QStringLiteral("edit-team-banner"),
                        QorButtonKind::outlined);
  setMaterialButtonIcon(banner, kUploadIcon, 18, QorColors::primary());
  connect(banner, &QPushButton::clicked, this, [this] { pickBanner(); });

  saveError_ = fieldError(QStringLiteral("edit-team-save-error"));
  // fieldError() gave this label the small caption style; the error above the save button gets the
  // larger body style instead.
  QorType::bodyStyle(QorColors::error()).applyTo(saveError_);
  saveButton_ = button(QStringLiteral("Save changes"), QStringLiteral("edit-team-save"), QorButtonKind::filled);
  saveButton_->setMinimumHeight(50);
  connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });

  auto* form = new QWidget;
  Column{padding(20),
         gap(QorSpace::s8),
         section(QStringLiteral("IDENTITY")),
         labeled(QStringLiteral("Name"), name_, nameError_),
         labeled(QStringLiteral("Tag (3\u20134 letters)"), tag_, tagError_),
         labeled(QStringLiteral("Description"), description_),
         labeled(QStringLiteral("Manifesto"), manifesto_),
         section(QStringLiteral("SETTINGS")),
         labeled(QStringLiteral("Language"), language_),
         labeled(QStringLiteral("Commitment level"), commitment_),
         Column{padding(0, 0, 0, 14), gap(QorSpace::s2), recruiting_,
                qorPlainLabel(QStringLiteral("Riders can apply to join. Turn off to close recruitment."),
                              QorType::captionStyle(QorColors::textMuted()))},
         section(QStringLiteral("HISTORY")),
         labeled(QStringLiteral("Career winnings (League Credits)"), winnings_),
         trophyList_,
         align(addTrophyButton_, Qt::AlignLeft),
         Space{QorSpace::s8},
         section(QStringLiteral("SPONSORS")),
         align(sponsorsButton_, Qt::AlignLeft),
         Space{QorSpace::s8},
         section(QStringLiteral("TEAM LOOK")),
         qorPlainLabel(
             QStringLiteral("Kit, colours, pattern, logo, motto and founded year. Managers can edit the look too."),
             QorType::bodyStyle(QorColors::textSecondary())),
         Wrap{gap(QorSpace::s8, QorSpace::s8), look, banner},
         Space{QorSpace::s16},
         saveError_,
         saveButton_,
         Stretch{}}
      .into(form);
  // Called once the list widget exists, since rebuildTrophies() returns at once without it. It
  // gives the list its first content before loadTrophies() has run.
  rebuildTrophies();
  return form;
}

void EditTeamScreen::fill(const QJsonObject& team) {
  name_->setText(textOf(team, u"name"));
  tag_->setText(textOf(team, u"tag"));
  description_->setPlainText(textOf(team, u"description"));
  manifesto_->setPlainText(textOf(team, u"manifesto"));
  language_->setText(textOf(team, u"language"));
  // A number too large for qint64 is held at the limit, and a value that gives no integer is shown
  // as 0.
  const qint64 winnings = jsonInteger<qint64>(team.value(u"career_winnings"), OutOfRange::saturate).value_or(0);
  winnings_->setText(QString::number(winnings));
  const QJsonValue commitment = team.value(u"commitment");
  storedCommitment_ = commitment.isString() ? commitment.toString() : QStringLiteral("regular");
  // findData() returns -1 for a level that is not in kLevels, which leaves the combo box with
  // nothing selected. storedCommitment_ still holds the text from the record, so saving sends it
  // back unchanged unless the user picks another.
  commitment_->setCurrentIndex(commitment_->findData(storedCommitment_));
  const QJsonValue recruiting = team.value(u"is_recruiting");
  recruiting_->setChecked(recruiting.isBool() ? recruiting.toBool() : true);
}

// Both fields are tested before the result is formed, so both errors can show at once, and a
// corrected field loses its error on the next try. Only the tag's lower bound is tested here: 2
// characters after trimming fail and 3 pass, while the field's validator holds the upper bound of
// 4.
bool EditTeamScreen::validate() {
  bool ok = true;
  const bool nameBlank = name_->text().trimmed().isEmpty();
  nameError_->setText(QStringLiteral("Required"));
  nameError_->setVisible(nameBlank);
  const bool tagShort = tag_->text().trimmed().size() < 3;
  tagError_->setText(QStringLiteral("Enter 3 or 4 characters"));
  tagError_->setVisible(tagShort);
  ok = !nameBlank && !tagShort;
  return ok;
}

void EditTeamScreen::save() {
  // validate() also updates the error labels, so it comes after the saving_ test: a click during a
  // save changes nothing on the page.
  if (!saveButton_ || saving_ || !validate() || !teamId_) return;
  saving_ = true;
  saveError_->hide();
  saveButton_->setEnabled(false);
  qorSetButtonBusy(saveButton_, true, QStringLiteral("Save changes"));
  // The values are taken before the coroutine starts, so typing during the save does not alter
  // what is sent. Text is trimmed, the tag is stored in upper case and the language in lower case:
  // " EN " becomes "en".
  const QJsonObject values{
      {QStringLiteral("name"), name_->text().trimmed()},
      {QStringLiteral("tag"), tag_->text().trimmed().toUpper()},
      {QStringLiteral("description"), description_->toPlainText().trimmed()},
      {QStringLiteral("manifesto"), manifesto_->toPlainText().trimmed()},
      {QStringLiteral("language"), language_->text().trimmed().toLower()},
      {QStringLiteral("commitment"), storedCommitment_},
      {QStringLiteral("is_recruiting"), recruiting_->isChecked()},
  };
  startDetached(runSave(QPointer<EditTeamScreen>(this), *teamId_, ownerId_, values));
}

QCoro::Task<> EditTeamScreen::runSave(QPointer<EditTeamScreen> self, QString teamId, QString ownerId,
                                      QJsonObject values) {
  // The window is kept in its own QPointer, since it can outlive the page or be gone when the save
  // ends.
  QPointer<QWidget> messenger = self->window();
  std::exception_ptr failure = (co_await settle(edit_team::saveTeam(teamId, ownerId, values))).failure;
  // Done before the test of self: the record has changed even if the page was closed during the
  // save, and the cached team would otherwise stay out of date.
  if (!failure) LeagueCache::instance().invalidateMyTeam();
  if (!self) co_return;
  if (failure) {
    log(u"EditTeam", u"save failed: " + errorText(failure));
    // Only a failure makes the button usable again. After a success it stays busy while the page
    // closes, so the same save cannot be started twice.
    self->saving_ = false;
    self->saveButton_->setEnabled(true);
    qorSetButtonBusy(self->saveButton_, false, QStringLiteral("Save changes"));
    self->saveError_->setText(loadErrorText(failure, QStringLiteral("Could not save. ") + friendlyErrorText(failure)));
    self->saveError_->show();
    Q_EMIT self->saveFailed();
    co_return;
  }
  QorMomentLine::show(self, moment::saved, QStringLiteral("Team saved"), messenger);
  self->close(true);
}

void EditTeamScreen::close(bool saved) {
  routing::Router* router = routing::Router::of(this);
  if (!router) return;
  // A saved page returns true and "Back" returns an empty QVariant, so whoever opened the page can
  // tell whether to reload.
  startDetached(router->pop(saved ? QVariant(true) : QVariant()));
}

// The summary only gives the look page something to show early. If reading it fails, or it belongs
// to another team, the page opens all the same without a preview.
QCoro::Task<> EditTeamScreen::openTeamLook(QPointer<EditTeamScreen> self, QString teamId) {
  std::optional<TeamSummary> summary;
  try {
    summary = co_await LeagueCache::instance().myTeamSummary();
  } catch (...) {
    summary.reset();
  }
  if (!self) co_return;
  routing::Router* router = routing::Router::of(self);
  if (!router) co_return;
  const std::optional<TeamLookPreview> preview = teamLookPreviewFor(summary, teamId);
  // The id is percent-encoded so that it remains one path segment: "a/b" becomes "a%2Fb" and does
  // not add a level to the route.
  const QString location = QStringLiteral("/my-team/look/") + QString::fromLatin1(QUrl::toPercentEncoding(teamId));
  if (preview)
    startDetached(router->push(location, *preview));
  else
    startDetached(router->push(location));
}

void EditTeamScreen::pickBanner() {
  if (!teamId_) return;
  startDetached(runBanner(QPointer<EditTeamScreen>(this), *teamId_));
}

// Uploads first and stores the address second, so the team never points to a banner whose upload
// failed. bannerSettled is emitted on each way out while the page exists, whether the banner was
// saved, not picked or failed.
QCoro::Task<> EditTeamScreen::runBanner(QPointer<EditTeamScreen> self, QString teamId) {
  QPointer<QWidget> messenger = self->window();
  try {
    const std::optional<QString> url =
        co_await TeamAssetService::instance().pickAndUpload(teamId, TeamAssetKind::banner);
    // No address and no exception means there is nothing to store, so it ends without a message.
    if (!url) {
      if (self) Q_EMIT self->bannerSettled();
      co_return;
    }
    QJsonObject identity;
    identity.insert(QStringLiteral("banner_url"), *url);
    // The page is not tested before this call, so a banner that finished uploading is stored even
    // if the page was closed in the meantime. The object holds just the banner's key.
    co_await TeamIdentityService::instance().set(teamId, identity);
    if (self) QorMomentLine::show(self, moment::saved, QStringLiteral("Banner saved"), messenger);
  } catch (...) {
    const QString text = friendlyErrorText(std::current_exception());
    if (self) showSnackBar(messenger ? messenger.data() : self.data(), QStringLiteral("Upload failed. ") + text);
  }
  if (self) Q_EMIT self->bannerSettled();
}

QCoro::Task<> EditTeamScreen::loadTrophies() {
  if (!teamId_) co_return;
  // This is a member coroutine, so `this` may be gone after the await. The id is copied and only
  // self is used from there on.
  QPointer<EditTeamScreen> self(this);
  const QString teamId = *teamId_;
  // Each read takes a new ticket, and a read that is no longer the newest leaves the list, the
  // error and trophiesLoading_ to the one that replaced it. A slow first read therefore cannot put
  // a deleted trophy back on the page.
  const LoadTicket ticket = trophyLoads_.take();
  trophiesLoading_ = true;
  rebuildTrophies();
  const Settled<QList<QJsonObject>> rows = co_await settle(edit_team::loadTrophies(teamId));
  // Logged before the test below, so a failure leaves a trace even when the page is closed or the
  // read was replaced.
  if (rows.failure) log(u"EditTeam", u"could not load the trophies: " + errorText(rows.failure));
  if (!self || !ticket.isNewest()) co_return;
  // A failed read keeps the list shown; with nothing shown yet it says so
  // rather than "No trophies yet".
  if (rows.failure) {
    self->trophyFailure_ = loadErrorText(rows.failure, QStringLiteral("Could not load the trophies."));
  } else {
    self->trophies_ = *rows.value;
    self->trophyFailure_.reset();
  }
  self->trophiesLoading_ = false;
  self->rebuildTrophies();
}

// Builds the whole list again from the trophies, the loading flag and the failure text. It runs
// when a read starts and when it ends, and returns early when the form has not been built.
void EditTeamScreen::rebuildTrophies() {
  if (!trophyList_) return;
  QLayout* list = trophyList_->layout();
  while (QLayoutItem* item = list->takeAt(0)) {
    // deleteLater() keeps the old widget alive until control is back in the event loop, so a row
    // still handling a click is not destroyed under its own handler. The layout item is separate
    // and can go at once.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  // The order of the tests decides what an empty list shows. A new read after a failed one shows
  // the spinner although the old failure text is still set, and trophies already loaded stay
  // visible during a reload.
  if (trophiesLoading_ && trophies_.isEmpty()) {
    auto* spinner = new QorSpinner(22);
    spinner->setObjectName(QStringLiteral("edit-team-trophies-loading"));
    auto* strip = new QWidget;
    auto* strip_layout = new QVBoxLayout(strip);
    strip_layout->setContentsMargins(0, QorSpace::s8, 0, QorSpace::s8);
    strip_layout->addWidget(spinner, 0, Qt::AlignLeft);
    list->addWidget(strip);
    return;
  }
  if (trophies_.isEmpty() && trophyFailure_) {
    list->addWidget(qorPlainLabel(*trophyFailure_, QorType::captionStyle(QorColors::textMuted()),
                                  QStringLiteral("edit-team-trophies-error")));
    return;
  }
  if (trophies_.isEmpty()) {
    list->addWidget(qorPlainLabel(QStringLiteral("No trophies yet. Add historical wins below."),
                                  QorType::captionStyle(QorColors::textMuted()),
                                  QStringLiteral("edit-team-trophies-empty")));
    return;
  }
  for (const QJsonObject& row : std::as_const(trophies_)) {
    // The id may come as text or as a number, and both end as text for deleteTrophy(): 42 becomes
    // "42". An id that is neither becomes "0".
    const QJsonValue id = row.value(u"id");
    const QString trophyId =
        id.isString() ? id.toString() : QString::number(jsonInteger<qint64>(id, OutOfRange::saturate).value_or(0));
    auto* view = new TrophyRowView(row, [this, trophyId] { deleteTrophy(trophyId); });
    // The reload after adding or deleting runs while trophyBusy_ is still set, so the new rows
    // start disabled too, until setTrophyBusy(false) frees them.
    view->setBusy(trophyBusy_);
    list->addWidget(view);
  }
}

// Keeps the flag, the add button and the rows in step. The rows are looked up each time because
// rebuildTrophies() replaces them.
void EditTeamScreen::setTrophyBusy(bool busy) {
  trophyBusy_ = busy;
  if (addTrophyButton_) addTrophyButton_->setEnabled(!busy);
  for (TrophyRowView* row : findChildren<TrophyRowView*>()) row->setBusy(busy);
}

void EditTeamScreen::addTrophy() {
  if (!teamId_ || trophyBusy_) return;
  // Set before the form opens, so a second click cannot open another form, and no trophy can be
  // deleted while this one is filled in. runAddTrophy() clears it at the end.
  setTrophyBusy(true);
  startDetached(runAddTrophy(QPointer<EditTeamScreen>(this), *teamId_));
}

void EditTeamScreen::deleteTrophy(QString trophyId) {
  // The same flag as for adding, so a second delete is ignored from the moment the question is
  // asked until the list has been read again.
  if (!teamId_ || trophyBusy_) return;
  setTrophyBusy(true);
  startDetached(runDeleteTrophy(QPointer<EditTeamScreen>(this), *teamId_, trophyId));
}

QCoro::Task<> EditTeamScreen::runAddTrophy(QPointer<EditTeamScreen> self, QString teamId) {
  const std::optional<TrophyDraft> draft = co_await AddTrophyForm::show(self);
  if (!self) co_return;
  // Closing the form without a draft skips to the end, where the buttons are freed again.
  if (draft) {
    QPointer<QWidget> messenger = self->window();
    try {
      co_await edit_team::addTrophy(teamId, *draft);
      // Awaited, not detached, so the buttons stay disabled until the new list is shown.
      // loadTrophies() keeps a failed read to itself, so it is not reported as a failed add.
      if (self) co_await self->loadTrophies();
    } catch (...) {
      const QString text = friendlyErrorText(std::current_exception());
      if (self)
        showSnackBar(messenger ? messenger.data() : self.data(), QStringLiteral("Could not add the trophy. ") + text);
    }
  }
  // Tested again because the page may have closed during the add or the reload; there is then no
  // flag left to clear and nobody to signal.
  if (!self) co_return;
  self->setTrophyBusy(false);
  Q_EMIT self->trophiesSettled();
}

QCoro::Task<> EditTeamScreen::runDeleteTrophy(QPointer<EditTeamScreen> self, QString teamId, QString trophyId) {
  ConfirmDialogOptions options{.yesTone = QorButtonTone::danger};
  // Nothing is deleted until the user confirms. A refusal goes straight to the end, which frees
  // the buttons and emits trophiesSettled just as a finished delete does.
  const bool sure = co_await confirmInDialog(self, deleteTexts(), std::move(options));
  if (!self) co_return;
  if (sure) {
    QPointer<QWidget> messenger = self->window();
    try {
      co_await edit_team::deleteTrophy(teamId, trophyId);
      if (self) co_await self->loadTrophies();
    } catch (...) {
      // The text is made before the page is tested, so a failed delete is logged even after the
      // page has closed; only the message on screen needs the page.
      const QString text = friendlyErrorText(std::current_exception());
      log(u"EditTeam", u"trophy delete failed: " + text);
      if (self) showSnackBar(messenger ? messenger.data() : self.data(), QStringLiteral("Could not delete. ") + text);
    }
  }
  if (!self) co_return;
  self->setTrophyBusy(false);
  Q_EMIT self->trophiesSettled();
}

}  // namespace qor
