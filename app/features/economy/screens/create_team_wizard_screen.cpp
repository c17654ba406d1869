/*
 * Runs the founding of a team in four steps: name and tag, founders, look, then a summary and the
 * create call. The input fields and members hold the draft, step_ selects the page, and
 * submitting_ and createdTeam_ lock the navigation; handlers change this state and then refresh
 * the widgets from it. The look and confirm pages are rebuilt on entry, so they show the current
 * draft. The submit coroutine copies the draft before its first wait and carries on when the
 * screen is gone: it saves the look, refreshes the caches and opens the team's page only if the
 * screen still exists.
 */
#include "app/features/economy/screens/create_team_wizard_screen.h"

#include "app/core/analytics/posthog_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/team/journey_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_heroes.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team_card/team_card_parts.h"
#include "app/core/team_identity/identity_enum.h"
#include "app/core/team_identity/logo_intake.h"
#include "app/core/team_identity/team_asset_storage.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/core/team_look/team_look_saver.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tag_characters.h"
#include "app/features/economy/controllers/create_team_founder_search.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/economy/economy_service.h"
#include "app/features/economy/models/team_look_summary.h"
#include "app/features/economy/views/economy_card.h"
#include "app/features/economy/views/economy_text.h"
#include "app/features/economy/views/economy_title_bar.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValidator>

namespace qor {

namespace {

// One label per step, in step order. The indicator draws as many segments as there are entries,
// but the stacked pages and the clamp to 0..3 in next() and back() are fixed at four, so adding a
// step means changing all of them.
const QStringList kStepLabels{QStringLiteral("Identity"), QStringLiteral("Roster"), QStringLiteral("Team look"),
                              QStringLiteral("Confirm")};

char16_t requirementIcon(TeamRequirement r) {
  switch (r) {
    case TeamRequirement::headset:
      return 0xF02F;  // headset_mic
    case TeamRequirement::microphone:
      return 0xE029;  // mic
    case TeamRequirement::qor_comms:
      return 0xF02F;
    case TeamRequirement::timezone_eu:
    case TeamRequirement::timezone_na:
    case TeamRequirement::timezone_asia:
      return 0xE80B;  // public
    case TeamRequirement::min_availability_2:
    case TeamRequirement::min_availability_3:
    case TeamRequirement::min_availability_5:
      return 0xE614;  // event_available
    case TeamRequirement::zwift_membership:
      return 0xE153;  // flag
  }
  return 0;
}

// The four segments: done in the success colour, the current one in the
// primary colour, the rest in the border colour. Read at paint time.
class StepIndicator : public QWidget {
 public:
  // Points at the screen's own step_ instead of holding a copy, so showStep() only has to call
  // update() after a change. The height is the 4 of the bar, a gap and the 18 of the label, the
  // same numbers paintEvent() draws with.
  explicit StepIndicator(const int* step) : step_(step) {
    setObjectName(QStringLiteral("wizard-step-indicator"));
    setFixedHeight(4 + QorSpace::s6 + 18);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = int(kStepLabels.size());
    const qreal gapW = QorSpace::s8;
    // Only the gaps between segments come off the width: 4 labels have 3 gaps, and the rest is
    // split into 4 equal parts. Segment i starts at i * (w + gapW), so the last one ends at the
    // right edge.
    const qreal w = (width() - gapW * (n - 1)) / n;
    QFont font = QorType::font(12, 600);
    p.setFont(font);
    for (int i = 0; i < n; ++i) {
      const QRectF bar(i * (w + gapW), 0, w, 4);
      const QColor fill = i == *step_ ? QorColors::primary() : i < *step_ ? QorColors::success() : QorColors::border();
      p.setPen(Qt::NoPen);
      p.setBrush(fill);
      p.drawRoundedRect(bar, 2, 2);
      p.setPen(i == *step_ ? QorColors::textPrimary() : QorColors::textMuted());
      p.drawText(QRectF(bar.left(), 4 + QorSpace::s6, w, 18), Qt::AlignLeft | Qt::AlignVCenter, kStepLabels[i]);
    }
  }

 private:
  const int* step_;
};

// The placeholder doubles as the accessible name; a caller whose placeholder is only a hint sets a
// better name afterwards, as the roster search does.
QLineEdit* field(const QString& placeholder, const QString& key) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setPlaceholderText(placeholder);
  edit->setAccessibleName(placeholder);
  return edit;
}

// takeAt() hands the item to the caller, and deleting a layout item does not delete its widget, so
// both are deleted here. Stretches have no widget, and deleting null does nothing. The widgets die
// at once, so this must not run from a signal of one of them.
void clear(QLayout* box) {
  while (QLayoutItem* item = box->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

}  // namespace

// Chooses the text by rethrowing the stored error. A backend refusal that holds nothing beyond the
// function's prefix, such as "create_team_with_founders: ", gets the general sentence; one with a
// reason is worded by createTeamReasonText(). A null error or one of another type falls through to
// the text about the connection.
QString createTeamErrorMessage(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const backend::RestError& refusal) {
    QString rest = refusal.message().trimmed();
    const QString prefix = QStringLiteral("create_team_with_founders:");
    if (const auto at = rest.indexOf(prefix); at >= 0) rest.remove(at, prefix.size());
    if (rest.trimmed().isEmpty()) return QStringLiteral("Could not create the team.");
    return createTeamReasonText(error);
  } catch (...) {
  }
  return failureText(error, QStringLiteral("Could not create the team. Check your connection and try again."));
}

// Recognises the refusal by its friendly wording, without regard to case, so rewording that text
// also changes whether submit() looks for an existing team.
bool isAlreadyOwnerRefusal(const std::exception_ptr& error) {
  return friendlyErrorText(error).toLower().contains(QStringLiteral("already own"));
}

// Describes the celebration for a new team. The once key is made from the team id, so it belongs
// to this team. With 0 founders the subtitle points to the invite link, with 1 it ends in "1
// rider" and with 3 in "3 riders".
QorBigMomentRequest teamFoundedMoment(int founderCount, const TeamIdentity& identity, const QString& teamId,
                                      const QString& teamName) {
  Q_UNUSED(identity);  // the welcome hero reads the team's look from the badge cache by id
  QorBigMomentRequest r;
  r.spec = moment::teamFounded;
  r.onceKey = moment::teamFounded.onceKey(teamId);
  r.title = teamName + QStringLiteral(" is founded");
  r.subtitle = founderCount <= 0 ? QStringLiteral("Next: share your invite link from the roster")
                                 : QStringLiteral("Founding invitations sent to ") + QString::number(founderCount) +
                                       QStringLiteral(" rider") + (founderCount == 1 ? QString() : QStringLiteral("s"));
  r.eyebrow = QStringLiteral("New team");
  r.hero = QorMomentHeroes::welcome(teamId, teamName);
  r.awayLabel = teamName + QStringLiteral(" is founded");
  r.awayRoute = QStringLiteral("/my-team");
  r.heroTeamId = teamId;
  r.heroTeamName = teamName;
  return r;
}

CreateTeamWizardScreen::CreateTeamWizardScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("create-team-wizard"));
  using namespace ui;
  // The title bar's action holds a guarded pointer and checks it, so a late call after the screen
  // is gone does nothing.
  QPointer<CreateTeamWizardScreen> self(this);
  auto* bar = new EconomyTitleBar(
      QStringLiteral("Create Team"),
      {{economyicon::help, QStringLiteral("Contract system explained"), QStringLiteral("wizard-info"), [self] {
          if (!self) return;
          if (routing::Router* router = routing::Router::of(self))
            startDetached(router->push(QStringLiteral("/economy/contract-system")));
        }}});
  search_ = new CreateTeamFounderSearch(this);
  connect(search_, &CreateTeamFounderSearch::changed, this, [this] { refreshResults(); });

  indicator_ = new StepIndicator(&step_);
  errorLine_ = economyLine(QString(), QorType::bodyStyle().font, &QorColors::error, QStringLiteral("wizard-error"));
  errorLine_->hide();
  pages_ = new QStackedWidget;
  // The order of these addWidget() calls is the step order: showStep() passes step_ straight to
  // setCurrentIndex(). The look and confirm pages start as empty shells, which showStep() fills on
  // each visit.
  pages_->addWidget(stepIdentity());
  pages_->addWidget(stepRoster());
  lookPage_ = new QWidget;
  new QVBoxLayout(lookPage_);
  lookPage_->layout()->setContentsMargins(0, 0, 0, 0);
  // The look editor is far longer than any window: it scrolls, each of its
  // parts at its own height, as on the team look page.
  QScrollArea* lookScroll = ui::seeThroughScroll(lookPage_);
  lookScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pages_->addWidget(lookScroll);
  confirmPage_ = new QWidget;
  new QVBoxLayout(confirmPage_);
  confirmPage_->layout()->setContentsMargins(0, 0, 0, 0);
  pages_->addWidget(ui::seeThroughScroll(confirmPage_));

  backButton_ = economyButton(QStringLiteral("Back"), QStringLiteral("wizard-back"), QorButtonKind::text);
  nextButton_ = economyButton(QStringLiteral("Next"), QStringLiteral("wizard-next"), QorButtonKind::filled);
  submitButton_ = economyButton(QStringLiteral("Create team"), QStringLiteral("wizard-submit"), QorButtonKind::filled);
  openButton_ =
      economyButton(QStringLiteral("Open My Team"), QStringLiteral("wizard-open-team"), QorButtonKind::filled);
  connect(backButton_, &QPushButton::clicked, this, [this] { back(); });
  connect(nextButton_, &QPushButton::clicked, this, [this] { next(); });
  // submit() is a static coroutine that gets a guarded pointer, not this, because it can outlive
  // the screen.
  connect(submitButton_, &QPushButton::clicked, this, [this] { startDetached(submit(QPointer(this))); });
  connect(openButton_, &QPushButton::clicked, this, [this] {
    if (createdTeam_) openTeam(*createdTeam_);
  });

  auto* body = Column{padding(0, QorSpace::s16, 0, QorSpace::s16),
                      gap(QorSpace::s12),
                      indicator_,
                      errorLine_,
                      grow(pages_, 1),
                      Row{gap(QorSpace::s8), backButton_, Stretch{}, nextButton_, submitButton_, openButton_}}
                   .widget();
  Column{bar, grow(new QorPage(body), 1)}.into(this);

  // The list fills with the best free agents shortly after the wizard opens.
  connect(query_, &QLineEdit::textChanged, this, [this](const QString& text) { search_->search(text); });
  // Runs after the pages are built: a change in the search calls refreshResults(), which writes to
  // the summary line that stepRoster() creates.
  search_->search(QString());
  showStep();
}

CreateTeamWizardScreen::~CreateTeamWizardScreen() = default;

QList<RiderStub> CreateTeamWizardScreen::founders() const {
  return QList<RiderStub>(founders_.begin(), founders_.end());
}

// Called by the look editor on each change. It only stores the value; the editor shows its own
// state, and the next rebuild of the look or confirm page reads it from here.
void CreateTeamWizardScreen::setIdentity(const TeamIdentity& identity) {
  identity_ = identity;
}

void CreateTeamWizardScreen::setLogo(std::optional<QByteArray> png) {
  logo_ = std::move(png);
}

QString CreateTeamWizardScreen::trimmedName() const {
  return name_->text().trimmed();
}

QString CreateTeamWizardScreen::tagUpper() const {
  return tag_->text().trimmed().toUpper();
}

// The name and tag fields win over whatever the edited identity carries, so a name changed after a
// visit to the look step is still the one saved. An empty tag is passed as an explicit clearing,
// not as an empty text.
TeamIdentity CreateTeamWizardScreen::identityToSave() const {
  TeamIdentityChanges changes;
  changes.name = trimmedName();
  const QString tag = tagUpper();
  changes.tag = tag.isEmpty() ? Clearable<QString>(std::nullopt) : Clearable<QString>(tag);
  return identity_.copyWith(changes);
}

QWidget* CreateTeamWizardScreen::stepIdentity() {
  using namespace ui;
  name_ = field(QStringLiteral("Team name"), QStringLiteral("team-name"));
  tag_ = field(QStringLiteral("Tag (max 6)"), QStringLiteral("team-tag"));
  // A validator that refused would drop a whole paste; this one keeps what may stay.
  tag_->setValidator(new TagCharacters(6, tag_));
  tag_->setInputMethodHints(Qt::ImhPreferUppercase);

  std::vector<Item> levels;
  for (const QString& level : {QStringLiteral("casual"), QStringLiteral("regular"), QStringLiteral("hardcore")}) {
    auto* chip = economyButton(level, QStringLiteral("commitment-") + level, QorButtonKind::outlined);
    chip->setCheckable(true);
    chip->setProperty("commitment", level);
    // Makes the chips act as a single choice. A click toggles a checkable button by itself, so the
    // loop sets each chip again: clicking the chosen one leaves it on. setChecked() emits no
    // clicked signal, so this does not call itself.
    connect(chip, &QPushButton::clicked, this, [this, level] {
      commitment_ = level;
      for (QPushButton* c : commitmentChips_) {
        const bool on = c->property("commitment").toString() == commitment_;
        c->setChecked(on);
        qorSetButtonKind(c, on ? QorButtonKind::filled : QorButtonKind::outlined);
      }
    });
    const bool on = level == commitment_;
    chip->setChecked(on);
    qorSetButtonKind(chip, on ? QorButtonKind::filled : QorButtonKind::outlined);
    commitmentChips_.push_back(chip);
    levels.push_back(Item(chip));
  }
  std::vector<Item> chips;
  for (TeamRequirement r : allTeamRequirements()) {
    auto* chip = economyButton(teamRequirementLabel(r), QStringLiteral("requirement-") + teamRequirementKey(r),
                               QorButtonKind::outlined, QorButtonTone::accent, requirementIcon(r));
    chip->setCheckable(true);
    connect(chip, &QPushButton::toggled, this, [this, r, chip](bool on) {
      // Removing before appending keeps each requirement at most once, in the order of picking:
      // microphone, headset, then microphone off and on again gives headset, microphone.
      requirements_.removeAll(r);
      if (on) requirements_.append(r);
      qorSetButtonKind(chip, on ? QorButtonKind::filled : QorButtonKind::outlined);
    });
    chips.push_back(Item(chip));
  }
  auto* column = Column{
      padding(0, QorSpace::s8, 0, QorSpace::s8),
      gap(QorSpace::s12),
      name_,
      tag_,
      economyLine(QStringLiteral("Commitment level"), QorType::bodyStyle().font, &QorColors::textSecondary),
      Wrap{gap(QorSpace::s8), std::move(levels)},
      Space{QorSpace::s4},
      economyLine(QStringLiteral("Team Requirements"), QorType::bodyStyle().font, &QorColors::textSecondary),
      economyLine(QStringLiteral("What do members need?"), QorType::font(12), &QorColors::textMuted),
      Wrap{gap(QorSpace::s6, QorSpace::s6), std::move(chips)},
      Stretch{}}.widget();
  return ui::seeThroughScroll(column);
}

QWidget* CreateTeamWizardScreen::stepRoster() {
  using namespace ui;
  auto* note = new EconomyCard;
  note->setObjectName(QStringLiteral("roster-invite-note"));
  Row{padding(QorSpace::s12), gap(QorSpace::s8),
      align(Item(new QorIconGlyph(0xE157, 18, QorColors::textSecondary())), Qt::AlignTop),  // link
      grow(economyParagraph(QStringLiteral("Riders who are not on Qorvane Dizuro yet join with your invite link or "
                                           "code — it is on My Team as soon as the team exists. Below you can also "
                                           "invite riders who are on Qorvane Dizuro already (optional)."),
                            QorType::font(14), &QorColors::textSecondary),
           1)}
      .into(note);
  query_ = field(QStringLiteral("Start typing a name…"), QStringLiteral("roster-search"));
  query_->setAccessibleName(QStringLiteral("Search free agents"));
  addLeadingMaterialIcon(query_, materialicon::search, 18, QorColors::textMuted());
  auto* queryLabel = economyLine(QStringLiteral("Search free agents"), QorType::font(12, 600),
                                 &QorColors::textSecondary, QStringLiteral("roster-search-label"));
  summary_ =
      economyLine(QString(), QorType::font(14, 600), &QorColors::textSecondary, QStringLiteral("roster-summary"));
  auto* list = new QWidget;
  results_ = new QVBoxLayout(list);
  results_->setContentsMargins(0, 0, 0, 0);
  results_->setSpacing(QorSpace::s4);
  return Column{
      padding(0, QorSpace::s8, 0, QorSpace::s8), gap(QorSpace::s12), note, Column{gap(QorSpace::s4), queryLabel, query_}, summary_, grow(ui::seeThroughScroll(list), 1)}
      .widget();
}

QWidget* CreateTeamWizardScreen::stepLook() {
  using namespace ui;
  TeamIdentityEditor::Args args;
  args.preview.name = trimmedName().isEmpty() ? QStringLiteral("My Team") : trimmedName();
  args.preview.tag = tagUpper().isEmpty() ? QStringLiteral("TAG") : tagUpper();
  args.preview.divisionName = QStringLiteral("ZRL and team racing");
  args.preview.rosterSize = int(founders_.size());
  args.preview.commitment = commitment_;
  // Adds to the preview's own starting total, which is why args has to be fresh on each call.
  for (const RiderStub& f : founders_) args.preview.zrsTotal += f.zrsValue();
  args.preview.requirements = requirements_;
  args.identity = identityToSave();
  args.logo = logo_;
  QPointer<CreateTeamWizardScreen> self(this);
  args.onIdentity = [self](const TeamIdentity& identity) {
    if (self) self->setIdentity(identity);
  };
  args.onLogo = [self](std::optional<QByteArray> png) {
    if (self) self->setLogo(std::move(png));
  };
  args.prepareLogo = [](const QByteArray& file) { return prepareLogoPng(file, kLogoMaxPngBytes, kLogoSizeLadder); };
  // The team look area installs the editor at start-up; without it the step
  // stays blank rather than offering a look that cannot be edited.
  QWidget* editor = TeamIdentityEditor::make(args);
  return editor ? editor : new QWidget;
}

QWidget* CreateTeamWizardScreen::stepConfirm() {
  using namespace ui;
  // Uses identity_ directly, as the summary reads only the preset, background and pattern, none of
  // which the name and tag fields override.
  const QString look = teamLookSummary(identity_, logo_.has_value());
  const QFont body = QorType::bodyStyle().font;
  return Column{
      padding(0, QorSpace::s8, 0, QorSpace::s8),
      gap(QorSpace::s8),
      economyLine(QStringLiteral("Name: ") + name_->text(), body, &QorColors::textPrimary,
                  QStringLiteral("wizard-confirm-name")),
      economyLine(QStringLiteral("Tag: ") + tag_->text().toUpper(), body, &QorColors::textPrimary,
                  QStringLiteral("wizard-confirm-tag")),
      economyLine(QStringLiteral("Commitment: ") + commitment_, body, &QorColors::textPrimary,
                  QStringLiteral("wizard-confirm-commitment")),
      economyLine(QStringLiteral("Founding invitations: ") + QString::number(founders_.size()), body,
                  &QorColors::textPrimary, QStringLiteral("wizard-confirm-founders")),
      economyLine(look, body, &QorColors::textPrimary, QStringLiteral("wizard-look-summary")),
      Space{QorSpace::s8},
      economyParagraph(QStringLiteral("Invite riders with a link or an 8-character code as soon as the team exists (My "
                                      "Team → Roster). Each founding rider picked here gets an invitation too. They "
                                      "join the roster when they accept — nobody is signed without saying yes, and "
                                      "accepting is free. You start as the team's manager; pick yourself as a founder "
                                      "if you ride too."),
                       body, &QorColors::textSecondary, QStringLiteral("wizard-invite-note")),
      economyParagraph(QStringLiteral("Your team is ready for ZRL at once: line-ups, availability, "
                                      "calendar, race day and staff all work from day one. The League is "
                                      "an optional extra — ask to join any time from League mode → Join "
                                      "the League."),
                       body, &QorColors::textSecondary, QStringLiteral("wizard-manager-note")),
      Stretch{}}
      .widget();
}

// Checks the trimmed texts, so a name of blanks counts as missing and " ab " is a valid tag of 2
// characters. The name is checked first, so only one error shows at a time; success clears the
// line.
bool CreateTeamWizardScreen::validateIdentity() {
  if (trimmedName().isEmpty()) {
    setError(QStringLiteral("Team name required"));
    return false;
  }
  const QString tag = tag_->text().trimmed();
  if (tag.isEmpty() || tag.size() > 6) {
    setError(QStringLiteral("Tag must be 1–6 characters"));
    return false;
  }
  setError(std::nullopt);
  return true;
}

// Only step 0 can hold the user back; founders and look are optional. During a submit the step
// must not move, because the buttons and the error line belong to the confirm page.
void CreateTeamWizardScreen::next() {
  if (submitting_) return;
  if (step_ == 0 && !validateIdentity()) return;
  if (step_ == 1) setError(std::nullopt);
  step_ = std::clamp(step_ + 1, 0, 3);
  showStep();
}

void CreateTeamWizardScreen::back() {
  // Once the team exists the draft is final: going back would let the user edit values that have
  // already been sent.
  if (submitting_ || createdTeam_) return;
  setError(std::nullopt);
  step_ = std::clamp(step_ - 1, 0, 3);
  showStep();
}

// Keeps the stored error, the line's text and its visibility in step, so the error has to be
// changed through here. None hides the line and gives its space back to the page.
void CreateTeamWizardScreen::setError(std::optional<QString> error) {
  error_ = std::move(error);
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
}

// Brings the whole screen in line with step_, so step_ has to be set before the call. Steps 2 and
// 3 are built anew from the draft; steps 0 and 1 keep their widgets and with them what was typed.
void CreateTeamWizardScreen::showStep() {
  if (step_ == 2) {
    clear(lookPage_->layout());
    QWidget* look = stepLook();
    lookPage_->layout()->addWidget(look);
    // A widget added to a parent that is already on screen is not visible at once, hence the
    // explicit show().
    look->show();
  } else if (step_ == 3) {
    clear(confirmPage_->layout());
    QWidget* confirm = stepConfirm();
    confirmPage_->layout()->addWidget(confirm);
    confirm->show();
  }
  pages_->setCurrentIndex(step_);
  indicator_->update();
  refreshResults();
  refreshButtons();
}

// Derives all button states from step_, submitting_ and createdTeam_, so it has to run after a
// change to any of them. On step 3 either the submit or the open button shows: setting
// createdTeam_ swaps them, and the open button stays disabled until submitting_ falls back to
// false.
void CreateTeamWizardScreen::refreshButtons() {
  backButton_->setVisible(step_ >= 1);
  backButton_->setEnabled(!submitting_ && !createdTeam_);
  nextButton_->setVisible(step_ <= 2);
  nextButton_->setEnabled(!submitting_);
  submitButton_->setVisible(step_ == 3 && !createdTeam_);
  submitButton_->setEnabled(!submitting_);
  submitButton_->setText(submitting_ ? QStringLiteral("Creating…") : QStringLiteral("Create team"));
  openButton_->setVisible(step_ == 3 && createdTeam_.has_value());
  openButton_->setEnabled(!submitting_);
}

// Picks or drops a founder by id and rewrites the summary. Repeating a call changes nothing, so a
// rider cannot be in the list twice. Founders of 312.4 and 250.3 give "Picked: 2 • Total ZRS:
// 563", as the total is rounded only for display. The rows are not rebuilt here, because the call
// comes from a row's own check box, which would be deleted inside its signal.
void CreateTeamWizardScreen::toggleFounder(const RiderStub& rider, bool picked) {
  auto at = std::find_if(founders_.begin(), founders_.end(), [&](const RiderStub& f) { return f.id == rider.id; });
  if (picked && at == founders_.end()) founders_.push_back(rider);
  if (!picked && at != founders_.end()) founders_.erase(at);
  double total = 0;
  for (const RiderStub& f : founders_) total += f.zrsValue();
  summary_->setText(QStringLiteral("Picked: ") + QString::number(founders_.size()) + QStringLiteral(" • Total ZRS: ") +
                    QString::number(total, 'f', 0));
}

void CreateTeamWizardScreen::refreshResults() {
  using namespace ui;
  // Unpicking a blank rider matches no founder, so only the text is renewed. It comes before the
  // early return to keep the summary right on the other steps too.
  toggleFounder(RiderStub{}, false);  // the summary line
  // Off the roster step the list is left as it is; showStep() calls this again on entry, so
  // results that arrive meanwhile are not lost.
  if (!results_ || step_ != 1) return;
  clear(results_);
  if (search_->searching()) {
    auto* spinner = new QorSpinner(24);
    spinner->setObjectName(QStringLiteral("roster-searching"));
    results_->addWidget(spinner, 0, Qt::AlignHCenter);
  } else if (search_->results().isEmpty()) {
    results_->addWidget(economyLine(QStringLiteral("No free agents match"), QorType::bodyStyle().font,
                                    &QorColors::textMuted, QStringLiteral("roster-empty")),
                        0, Qt::AlignHCenter);
  } else {
    for (const RiderStub& rider : search_->results()) {
      QStringList parts{QStringLiteral("ZRS ") + QString::number(rider.zrsValue(), 'f', 0)};
      if (rider.location && !rider.location->trimmed().isEmpty()) parts << *rider.location;
      if (!rider.hasZwiftId) parts << QStringLiteral("No Zwift ID yet: results count once linked");
      auto* check = new QCheckBox(rider.displayName);
      check->setObjectName(QStringLiteral("roster-") + rider.id);
      // Founders live apart from the results, so a rider picked under an earlier search is ticked
      // again when found once more. The state is set before the signal is connected, so restoring
      // it does not count as a pick.
      check->setChecked(
          std::any_of(founders_.begin(), founders_.end(), [&](const RiderStub& f) { return f.id == rider.id; }));
      // Takes the rider by value, since a new search can replace the results while the row still
      // exists.
      connect(check, &QCheckBox::toggled, this, [this, rider](bool on) { toggleFounder(rider, on); });
      auto* row = new EconomyCard(EconomyCard::Look::surface);
      Column{padding(QorSpace::s12, QorSpace::s8, QorSpace::s12, QorSpace::s8), gap(QorSpace::s2),
             align(Item(check), Qt::AlignLeft),
             economyLine(parts.join(QStringLiteral(" • ")), QorType::font(12), &QorColors::textMuted,
                         QStringLiteral("roster-sub-") + rider.id)}
          .into(row);
      results_->addWidget(row);
    }
  }
  for (int i = 0; i < results_->count(); ++i)
    if (QWidget* w = results_->itemAt(i)->widget()) w->show();
  // Added after the loop that shows the widgets; it pushes the rows to the top and goes away with
  // them in the next clear().
  results_->addStretch(1);
}

// Finds the team behind an "already own" refusal. Another kind of error, no signed-in user or a
// failed lookup all give none, and submit() then shows the original error. The error is taken by
// value so that the coroutine's frame holds its own reference across the wait.
QCoro::Task<std::optional<QString>> CreateTeamWizardScreen::alreadyOwnedTeam(std::exception_ptr error) {
  if (!isAlreadyOwnerRefusal(error)) co_return std::nullopt;
  const std::optional<QString> userId = currentUserIdProvider();
  if (!userId) co_return std::nullopt;
  try {
    auto owned = economyServiceProvider().ownedTeamId(*userId);
    co_return co_await std::move(owned);
  } catch (...) {
    co_return std::nullopt;
  }
}

// Drops the cached team first, then reloads what depends on it. Only the team context is waited
// for; the journey loads on its own. It uses no screen, as submit() also runs it after the screen
// has closed. Failures of both loads are swallowed, because the team exists either way.
QCoro::Task<> CreateTeamWizardScreen::defaultRefresh() {
  LeagueCache::instance().invalidateMyTeam();
  // The new team's context, waited for at most 8 s; its failure is no failure of the founding.
  Completer<> settled;
  // The timer and the load share one completer, and the first to finish ends the wait: a load of 2
  // s continues after 2 s, one of 20 s after 8 s, while the load itself runs on.
  TimerHandle limit = clock().singleShot(std::chrono::seconds(8), [settled]() mutable { settled.complete(); });
  // The completer is passed as a parameter, not captured: a coroutine's parameters are kept in its
  // frame, whereas captures live in the lambda object, which is gone after this statement.
  startDetached([](Completer<> done) -> QCoro::Task<> {
    try {
      auto loading = TeamContextService::instance().load(TeamContextService::LoadOptions{true});
      co_await std::move(loading);
    } catch (...) {
    }
    done.complete();
  }(settled));
  co_await settled.future();
  limit.cancel();
  startDetached([]() -> QCoro::Task<> {
    try {
      co_await JourneyService::load(true);
    } catch (...) {
    }
  }());
}

// Creates the team, then saves its look, refreshes the caches and leaves the screen. The create is
// the only step whose failure returns the user to the form; after it, problems become a snack bar
// or a log line. Since the screen can vanish during each wait, self is tested again after one
// before it is used.
QCoro::Task<> CreateTeamWizardScreen::submit(QPointer<CreateTeamWizardScreen> self) {
  if (!self || self->submitting_ || self->createdTeam_) co_return;
  const QString fontFamily = self->font().family();
  // Set before the first wait, with no suspension since the guard above, so a second click finds
  // it set and returns.
  self->submitting_ = true;
  self->setError(std::nullopt);
  self->refreshButtons();
  TeamIdentityService* identities = &TeamIdentityService::instance();
  TeamLogoUploader* uploader = &TeamLogoUploader::instance();
  // From here to the requirement keys the draft is copied, so the later steps can use it without
  // the screen.
  const QString name = self->trimmedName();
  const QString tag = self->tagUpper();
  const TeamIdentity identity = self->identityToSave();
  const std::optional<QByteArray> logo = self->logo_;
  const int founderCount = int(self->founders_.size());
  QStringList founderIds;
  for (const RiderStub& f : self->founders_) founderIds << f.id;
  QJsonArray requirementKeys;
  for (TeamRequirement r : self->requirements_) requirementKeys.append(teamRequirementKey(r));

  std::optional<FoundedTeam> founded;
  bool alreadyOwned = false;
  std::exception_ptr failure;
  try {
    auto creating = economyServiceProvider().createTeamWithFounders(name, tag, self ? self->commitment_ : QString(),
                                                                    std::nullopt, founderIds, requirementKeys);
    founded = co_await std::move(creating);
  } catch (...) {
    failure = std::current_exception();
  }
  // The lookup sits outside the handler because co_await is not allowed inside a catch block. If
  // the user turns out to own a team, the failure is treated as a founding that already happened
  // and the flow goes on with that team.
  if (failure) {
    const std::optional<QString> owned = co_await alreadyOwnedTeam(failure);
    if (!owned) {
      // Without a screen there is nobody to show the error to. With one, submitting_ is released
      // so that the user can correct the draft and try again.
      if (!self) co_return;
      self->setError(createTeamErrorMessage(failure));
      self->submitting_ = false;
      self->refreshButtons();
      co_return;
    }
    founded = FoundedTeam{*owned, true};
    alreadyOwned = true;
  }
  const QString teamId = founded->teamId;
  if (self) {
    // Recorded before the look is saved: from now on neither another submit nor a step back is
    // possible, even if the rest fails.
    self->createdTeam_ = teamId;
    self->refreshButtons();
  }

  std::optional<TeamLookSaveResult> look;
  try {
    // A team that existed before keeps its look; the draft is not written over it, and it is not
    // counted as newly created.
    if (!alreadyOwned) {
      try {
        auto saving = saveTeamLook(fontFamily, identity, logo, identities, teamId, uploader);
        look = co_await std::move(saving);
      } catch (...) {
        // A save that throws leaves look empty, which the message below treats as branding not
        // saved. Catching it here lets the refresh still run.
        look.reset();
      }
      startDetached(PostHogService::teamCreated(founderCount, teamId));
    }
    co_await defaultRefresh();
  } catch (const std::exception& e) {
    log(u"CreateTeamWizard", QStringLiteral("after the create: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    log(u"CreateTeamWizard", u"after the create: unknown error");
  }

  if (!self) co_return;
  // Taken before openTeam(), which leaves the wizard; the message belongs to the window, and self
  // is not used after that call.
  QWidget* messenger = self->window();
  self->submitting_ = false;
  self->refreshButtons();
  self->openTeam(teamId);

  const bool requirementsLost = !founded->requirementsSaved;
  std::optional<QString> line;
  // An existing team gets only the notice. A full success asks for the big moment and has a line
  // only if the requirements were lost. An empty or unsaved look is reported as branding, a saved
  // look without its logo as the logo alone.
  if (alreadyOwned) {
    line = QStringLiteral("You already own a team — opening My Team");
  } else if (look && look->saved && look->logoSaved) {
    startDetached(MomentLedger::instance().requestBig(teamFoundedMoment(founderCount, identity, teamId, name)));
    if (requirementsLost) line = QStringLiteral("Team created — requirements not saved, set them in Team admin");
  } else if (!look || !look->saved) {
    line = QStringLiteral("Team created — branding not saved, finish it in Team admin");
  } else {
    line = QStringLiteral("Team created — logo not saved, add it in Team admin");
  }
  // Joins a second loss to a branding or logo message, as in "Team created — logo not saved, add
  // it in Team admin. The requirements were not saved either". The search for the word keeps the
  // line that already reports them from saying it twice.
  if (line && requirementsLost && !alreadyOwned && !line->contains(QStringLiteral("requirements")))
    *line += QStringLiteral(". The requirements were not saved either");
  if (line && messenger) showSnackBar(messenger, *line);
}

void CreateTeamWizardScreen::openTeam(const QString& teamId) {
  Q_UNUSED(teamId);
  // The location is replaced, so the wizard closes.
  if (routing::Router* router = routing::Router::of(this)) router->go(QStringLiteral("/my-team"));
}

}  // namespace qor
