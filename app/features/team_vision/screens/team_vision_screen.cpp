/*
 * Shows the current team's vision as a column of section cards and runs the edit that changes it.
 * fetch reads the team context and the row into a separate holder and returns a closure that
 * copies the result into the screen's fields, from which showContent builds the cards. An edit
 * goes from edit() to runEdit, which waits for the sheet, writes the row and loads again. The flag
 * editing_ spans that whole path and blocks a second edit, and placeEditButton derives the button
 * from the fields and the load state.
 */
#include "app/features/team_vision/screens/team_vision_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/team_vision/views/vision_editor.h"
#include "app/features/team_vision/views/vision_section_card.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kEditIcon = 0xe3c9;

// What a save came to: nothing for success, else what to log and to show.
struct SaveFailure {
  // Built from the same exception as the text below, but meant for the log and not for the user.
  QString logged;
  QString shown;
};

// The upsert of the team's row. Its own coroutine, so that the caller holds
// no try block around a wait.
QCoro::Task<std::optional<SaveFailure>> upsertVision(QJsonObject row) {
  backend::UpsertOptions options;
  // A team has one row: with team_id as the conflict column, a second save updates that row and
  // does not try to add another.
  options.onConflict = QStringLiteral("team_id");
  const backend::RestQuery write = SupabaseService::client().from(QStringLiteral("team_vision")).upsert(row, options);
  std::optional<SaveFailure> failure;
  try {
    // C++ allows no co_await inside a catch handler. Turning the exception into a value here
    // leaves the caller free to wait in either outcome.
    co_await write.execute();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    failure = SaveFailure{qor::errorText(error), saveFailureText(error)};
  }
  co_return failure;
}

// Collects what one load found, so the screen's own fields keep their old values while the load is
// still waiting.
struct Loaded {
  std::optional<QString> teamId;
  bool canEdit = false;
  VisionTexts sections;
};

}  // namespace

TeamVisionScreen::TeamVisionScreen(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("team-vision-screen"));
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(QorSpace::s16, QorSpace::s12, QorSpace::s16, QorSpace::s12);
  row->addWidget(qorFlowLabel(QStringLiteral("Team Vision"), QorType::headingStyle(QorColors::textPrimary()),
                       QStringLiteral("team-vision-title")),
                 1);
  editButton_ = new QPushButton;
  editButton_->setObjectName(QStringLiteral("team-vision-edit"));
  editButton_->setToolTip(QStringLiteral("Edit vision"));
  editButton_->setAccessibleName(QStringLiteral("Edit vision"));
  qorSetButtonKind(editButton_, QorButtonKind::text);
  setMaterialButtonIcon(editButton_, kEditIcon, 20, QorColors::textSecondary());
  editButton_->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  editButton_->hide();
  row->addWidget(editButton_);
  // Puts the title bar above whatever the base class has laid out. The cast is unchecked and
  // relies on the base layout being a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
  connect(editButton_, &QPushButton::clicked, this, [this] { edit(); });
  // The button depends on state() and isLoading(), so it is worked out again at each state change.
  connect(this, &QorScreen::stateChanged, this, [this] { placeEditButton(); });
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { onTeamContext(); });
}

QString TeamVisionScreen::errorText(const std::exception_ptr& error) const {
  return loadErrorText(error, QStringLiteral("Could not load the team vision."));
}

QCoro::Task<QorScreen::Keep> TeamVisionScreen::fetch(LoadOptions) {
  // A copy and not a reference, as it is used across the waits below, during which the notifier's
  // value may be replaced.
  std::optional<TeamContext> context = TeamContextService::instance().contextNotifier().value();
  if (!context) context = co_await TeamContextService::instance().load();
  auto loaded = std::make_shared<Loaded>();
  // The context can still be empty after the load; then there is no team and no right to edit, the
  // query is skipped, and the screen asks the user to join a team.
  loaded->teamId = context ? context->teamId : std::nullopt;
  loaded->canEdit = context && context->can(QStringLiteral("plan.edit"));
  if (loaded->teamId) {
    try {
      const auto result = co_await SupabaseService::client()
                              .from(QStringLiteral("team_vision"))
                              .select()
                              .eq(QStringLiteral("team_id"), *loaded->teamId)
                              .maybeSingle();
      loaded->sections = visionTextsFromRow(result.data.toObject());
    } catch (...) {
      log(u"TeamVision", u"could not load the vision: " + qor::errorText(std::current_exception()));
      // Thrown on after logging, so the load counts as failed and does not pass for a team with an
      // empty vision.
      throw;
    }
  }
  // The three fields change together when this closure runs, so the team, the right and the texts
  // come from the same load.
  co_return [self = this, loaded] {
    self->teamId_ = loaded->teamId;
    self->canEdit_ = loaded->canEdit;
    self->sections_ = loaded->sections;
  };
}

void TeamVisionScreen::showContent() {
  using namespace ui;
  if (!teamId_) {
    auto* none = qorFlowLabel(QStringLiteral("Join a team to set its vision."), QorType::bodyStyle(QorColors::textMuted()),
                       QStringLiteral("team-vision-no-team"));
    none->setAlignment(Qt::AlignCenter);
    setContent(none);
    placeEditButton();
    return;
  }
  std::vector<Item> cards;
  // A section without a text gets a card too, with an empty string, since value() returns that for
  // a missing key.
  for (const VisionSection& s : visionSections()) cards.push_back(new VisionSectionCard(s, sections_.value(s.key)));
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("team-vision-list"));
  Column{padding(0, QorSpace::s8, 0, QorSpace::s24), gap(QorSpace::s12), std::move(cards), Stretch{}}.into(list);
  setScrolledContent(new QorPage(list, 1200, true))->setObjectName(QStringLiteral("team-vision-scroll"));
  placeEditButton();
}

void TeamVisionScreen::placeEditButton() {
  // A right to edit is not enough: without a team there is no row to write, and during a load or
  // an error the texts to start from are not settled.
  editButton_->setVisible(canEdit_ && teamId_ && state() == State::content && !isLoading());
  editButton_->setEnabled(!editing_);
}

void TeamVisionScreen::onTeamContext() {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  if (!isVisible() || isLoading() || !context) return;
  // A notice that changes neither the team nor the right, such as one for another field of the
  // context, causes no reload.
  if (context->teamId != teamId_ || context->can(QStringLiteral("plan.edit")) != canEdit_) reload();
}

void TeamVisionScreen::edit() {
  if (editing_ || !teamId_ || state() != State::content) return;
  // Set before the coroutine starts, so a second click finds it set and returns; runEdit clears it
  // at its end.
  editing_ = true;
  placeEditButton();
  startDetached(runEdit(QPointer<TeamVisionScreen>(this), *teamId_));
}

// Static, with a guarded pointer, because the screen may be destroyed during any of the waits;
// self has to be tested after each one before it is used. teamId is the team the sheet was opened
// for, kept to compare with the screen's team afterwards.
QCoro::Task<> TeamVisionScreen::runEdit(QPointer<TeamVisionScreen> self, QString teamId) {
  // Read here rather than passed in: GCC 12 releases an implicitly shared
  // coroutine parameter once too often on some paths.
  const std::optional<QMap<QString, QString>> texts = co_await VisionEditor::show(self, self->sections_);
  if (!self) co_return;
  // No texts means the sheet was cancelled. The team comparison keeps texts written for one team
  // from being saved after the screen has moved to another.
  if (texts && self->teamId_ == teamId && self->isVisible()) {
    QJsonObject row{{QStringLiteral("team_id"), teamId},
                    {QStringLiteral("updated_at"), clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    if (const auto user = SupabaseService::currentUser()) row.insert(QStringLiteral("updated_by"), user->id);
    // Each section is sent, also a cleared one, which goes as empty text and so overwrites the old
    // text; the next read leaves it out as blank.
    for (const VisionSection& s : visionSections()) row.insert(s.key, texts->value(s.key));
    // Taken before the wait and guarded by itself, as the window may go away during the save; the
    // message then falls back on the screen.
    QPointer<QWidget> messenger = self->window();
    const std::optional<SaveFailure> failure = co_await upsertVision(row);
    if (failure) {
      log(u"TeamVision", u"could not save the vision: " + failure->logged);
      if (self) showSnackBar(messenger ? messenger.data() : self.data(), failure->shown);
    } else if (self) {
      // Waiting for the reload keeps editing_ set until the stored texts are back, so the next
      // edit does not start from the old ones.
      co_await self->load();
    }
  }
  if (!self) co_return;
  // The flag and the button are put right before the signal, so a listener may call edit() again
  // at once.
  self->editing_ = false;
  self->placeEditButton();
  Q_EMIT self->editSettled();
}

}  // namespace qor
