/*
 * Follows a user from the create-team gate through the four wizard steps (name and tag, roster,
 * look, confirm) to the team page. The page runs on the app's router and services over a fake
 * backend, so tests set table rows and RPC answers first, then click and type, and finally inspect
 * the requests that were sent. A second fixture tests the founder search alone, with a scripted
 * service and a virtual clock that let debounce and late answers be played out exactly. The
 * routers, registries and service instances are process-wide, so each fixture puts them back in
 * TearDown.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/team_card/team_card.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/features/economy/controllers/create_team_founder_search.h"
#include "app/features/economy/screens/create_team_gate.h"
#include "app/features/economy/screens/create_team_wizard_screen.h"
#include "app/core/economy/supabase_economy_service.h"
#include "app/features/economy/views/create_team_locked.h"
#include "app/features/team_look/widgets/identity_editor/team_identity_editor_view.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/app/features/signed_in_router.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <deque>

namespace qor {
void installEconomyFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// The first rider has a location and a Zwift ID. The second has no location, a null Zwift ID and a
// fractional ZRS, so the two rows cover both forms of the roster's subtitle and the rounding.
QJsonArray freeAgents() {
  return QJsonArray{
      QJsonObject{{"id", "fa-1"},
                  {"display_name", "Noor Haddad"},
                  {"zrs", 612},
                  {"location", "Oslo"},
                  {"is_free_agent", true},
                  {"zwift_id", "88001"},
                  {"banned_at", QJsonValue::Null}},
      QJsonObject{{"id", "fa-2"},
                  {"display_name", "Nils Berg"},
                  {"zrs", 540.4},
                  {"is_free_agent", true},
                  {"zwift_id", QJsonValue::Null},
                  {"banned_at", QJsonValue::Null}},
  };
}

// The gate and the wizard at their route, over the app's router, the real
// services and the fake backend.
class CreateTeamTest : public EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    me = signIn();
    FeatureRegistry::instance().clear();
    installEconomyFeature(FeatureRegistry::instance());
    // The look step is the team look area's editor, as the app installs it.
    TeamIdentityEditor::install(makeTeamIdentityEditorView);
    // Null stands for no objection, so by default the gate lets the wizard open; tests of the
    // locked page replace it before they call open().
    backend.setRpcResult("fn_my_create_team_block_reason", QJsonValue::Null);
    backend.setTable("riders", freeAgents());
    // The row for the new team has to exist already, because the requirements are saved by an
    // update, which can only change a row that is there.
    backend.setTable("teams", QJsonArray{QJsonObject{{"id", "t-new"}, {"requirements", QJsonValue::Null}}});
    // The RPC answers with the id of the new team, which the look save must then use.
    backend.setRpcResult("create_team_with_founders", QJsonValue("t-new"));
    backend.setRpcResult("fn_set_team_identity", QJsonObject{});
  }
  void TearDown() override {
    // The router view in this window points at the app router, so the window goes first.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    TeamIdentityEditor::install({});
    EconomyViewTest::TearDown();
  }
  // Call it after the backend answers are set, since the gate asks its question as the page opens.
  // It returns once the gate has something to show, be it the wizard or the locked page.
  void open() {
    useSignedInAppRouter(QStringLiteral("/economy/create-team"));
    place(new routing::RouterView(&appRouter(), window.get()));
    ASSERT_TRUE(waitFor([&] { return gate() && gate()->shown(); }));
  }
  CreateTeamGate* gate() const { return shown<CreateTeamGate>("create-team-gate"); }
  CreateTeamWizardScreen* wizard() const { return shown<CreateTeamWizardScreen>("create-team-wizard"); }
  // Sends real key events instead of setting the text, so whatever the field filters out is
  // filtered here too. The field is cleared first, so the new text replaces the old.
  void type(const QString& key, const QString& text) {
    auto* edit = shown<QLineEdit>(key);
    ASSERT_NE(edit, nullptr) << key.toStdString();
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }
  QString errorLine() const { return textOf("wizard-error"); }
  // Fills step 0 and walks to the confirm step, picking the first free agent.
  void walkToConfirm(const QString& name, const QString& tag) {
    type("team-name", name);
    type("team-tag", tag);
    click("commitment-casual");
    click("requirement-headset");
    click("wizard-next");
    // The step is checked after every move, so a refused step is reported here and not as a
    // missing widget later on.
    ASSERT_EQ(wizard()->step(), 1);
    // The free agents come from an asynchronous search, so the row may not be there when the step
    // opens.
    ASSERT_TRUE(waitFor([&] { return shown("roster-fa-1") != nullptr; }));
    click("roster-fa-1");
    click("wizard-next");
    ASSERT_EQ(wizard()->step(), 2);
    // The look is edited, and saved, with the name trimmed and the tag upper-cased.
    EXPECT_NE(shown(QStringLiteral("team-identity-editor")), nullptr);
    auto* preview = shown<TeamCard>(QStringLiteral("look-preview-card"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->kitIdentity().name(), name.trimmed());
    EXPECT_EQ(preview->kitIdentity().tag(), tag.toUpper());
    // The monogram is the first three characters of the upper-cased tag, so "hbw" gives HBW and a
    // longer tag would be cut.
    EXPECT_EQ(preview->kitIdentity().monogram(), tag.toUpper().left(3));
    click("wizard-next");
    ASSERT_EQ(wizard()->step(), 3);
  }
  QJsonObject savedIdentity() const { return lastSent("fn_set_team_identity").value("p_identity").toObject(); }

  // Id of the signed-in rider, used where a row must belong to the user.
  QString me;
};

TEST_F(CreateTeamTest, TheGateSaysWhyAndLeadsToTheFix) {
  // One refusal text from the backend with what the page should offer for it. An empty label means
  // that the page has no button, and the route is then unused.
  struct Case {
    QString refusal;
    std::optional<QString> label;
    QString route;
  };
  const std::vector<Case> cases{
      {"You already own Harbour Flyers.", QStringLiteral("Go to my team"), "/my-team"},
      {"Finish onboarding and link your Zwift ID first", QStringLiteral("Finish onboarding"), "/onboarding"},
      {"No season is open for rosters yet", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal.toStdString());
    backend.setRpcResult("fn_my_create_team_block_reason", QJsonValue(c.refusal));
    // Each case gets a fresh window, so no gate from the previous case can satisfy the wait in
    // open().
    window.reset();
    window = std::make_unique<QWidget>();
    window->resize(900, 1000);
    // A layout belongs to the window it is built on, so the new window needs a new one, and the
    // fixture's pointer has to follow.
    layout = new QVBoxLayout(window.get());
    window->show();
    open();
    EXPECT_EQ(wizard(), nullptr);
    EXPECT_TRUE(shown("create-team-locked"));
    EXPECT_FALSE(textOf("create-team-reason").isEmpty());
    auto* fix = shown<QPushButton>(QStringLiteral("create-team-fix"));
    // Waiting for a season is nothing the user can act on, so the page gives the reason alone.
    if (!c.label) {
      EXPECT_EQ(fix, nullptr);
      continue;
    }
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix->text(), *c.label);
    if (c.route != "/my-team") continue;  // the others pass the redirect rule first
    click("create-team-fix");
    EXPECT_TRUE(waitFor([&] { return appRouter().currentLocation() == c.route; }))
        << appRouter().currentLocation().toStdString();
  }
}

TEST_F(CreateTeamTest, AFailedCheckNeverOpensTheWizard) {
  // The question itself fails here, which is different from a refusal: the gate must stay locked
  // and say that it could not check.
  backend.rpcError("fn_my_create_team_block_reason", 500, "XX000", "boom");
  open();
  EXPECT_EQ(wizard(), nullptr);
  EXPECT_TRUE(
      textOf("create-team-reason").startsWith(QStringLiteral("Could not check whether you can create a team. ")));
  // A failed check names no cause the user could remove, so no fix is offered.
  EXPECT_EQ(shown("create-team-fix"), nullptr);
}

TEST_F(CreateTeamTest, StepZeroChecksTheNameAndTag) {
  open();
  ASSERT_NE(wizard(), nullptr);
  // Spaces alone do not make a name.
  type("team-name", "   ");
  click("wizard-next");
  EXPECT_EQ(errorLine(), QStringLiteral("Team name required"));
  type("team-name", "Harbour");
  click("wizard-next");
  // The name is checked before the tag, so the tag's error appears only now that the name is
  // valid.
  EXPECT_EQ(errorLine(), QStringLiteral("Tag must be 1–6 characters"));
  // The tag field takes only letters and digits, at most six, kept as typed:
  // other characters are dropped, whether typed or pasted whole.
  auto* tag = shown<QLineEdit>(QStringLiteral("team-tag"));
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->placeholderText(), QStringLiteral("Tag (max 6)"));
  // In the first case the hyphen and the space go, which leaves "abcdef1", and the limit of six
  // then cuts the 1. The last case consists of dropped characters only and leaves the field empty.
  const struct {
    const char* input;
    const char* kept;
  } cases[] = {{"ab-cd ef1", "abcdef"}, {"h_b", "hb"}, {"hé", "h"}, {"  KAZ ", "KAZ"}, {"-_ ", ""}};
  for (const auto& c : cases) {
    tag->clear();
    tag->insert(QString::fromUtf8(c.input));  // what a paste inserts
    EXPECT_EQ(tag->text(), QString::fromUtf8(c.kept)) << c.input;
    // An ASCII string has the same bytes in Latin-1 and UTF-8. "hé" has two bytes in the first and
    // three in the second, so it is tested by insertion only.
    if (QString::fromUtf8(c.input).toLatin1() != QByteArray(c.input)) continue;  // keys type ASCII only
    type("team-tag", QString::fromUtf8(c.input));
    EXPECT_EQ(tag->text(), QString::fromUtf8(c.kept)) << c.input;
  }
  type("team-tag", "hbw1234");
  // The seventh character is refused, and the first six stay as they were.
  EXPECT_EQ(tag->text(), QStringLiteral("hbw123"));
  click("wizard-next");
  EXPECT_EQ(wizard()->step(), 1);
  // The error from the earlier attempts goes away once the step passes.
  EXPECT_FALSE(shown("wizard-error"));
  click("wizard-back");
  EXPECT_EQ(wizard()->step(), 0);
  // Going back must not lose what was typed.
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("team-name"))->text(), QStringLiteral("Harbour"));
}

TEST_F(CreateTeamTest, TheRosterListsFreeAgentsAndPicksFounders) {
  open();
  type("team-name", "Harbour");
  type("team-tag", "hbw");
  click("wizard-next");
  ASSERT_TRUE(waitFor([&] { return shown("roster-fa-2") != nullptr; }));
  EXPECT_EQ(textOf("roster-sub-fa-1"), QStringLiteral("ZRS 612 • Oslo"));
  // The score 540.4 is shown as 540, and the missing Zwift ID is pointed out without keeping the
  // rider from being picked.
  EXPECT_EQ(textOf("roster-sub-fa-2"), QStringLiteral("ZRS 540 • No Zwift ID yet: results count once linked"));
  click("roster-fa-1");
  click("roster-fa-2");
  // 612 + 540.4 is 1152.4, shown as 1152.
  EXPECT_EQ(textOf("roster-summary"), QStringLiteral("Picked: 2 • Total ZRS: 1152"));
  // A second click on a picked row takes the pick back.
  click("roster-fa-2");
  EXPECT_EQ(textOf("roster-summary"), QStringLiteral("Picked: 1 • Total ZRS: 612"));

  // A query nobody matches empties the list; the founder stays picked.
  type("roster-search", "Zz");
  ASSERT_TRUE(waitFor([&] { return shown("roster-empty") != nullptr; }));
  // The picks are kept apart from the search results, so a founder who is not listed at the moment
  // still counts.
  EXPECT_EQ(wizard()->founders().size(), 1);
  // The search matches the start of the name and ignores case.
  EXPECT_EQ(tableRequests("riders").last().queryValue(u"display_name"), QStringLiteral("ilike.Zz%"));
}

// The look step checks nothing: a look the save may refuse goes on to the
// confirm step and the team is made.
TEST_F(CreateTeamTest, TheLookStepChecksNothingAndTheTeamIsMade) {
  open();
  type("team-name", "Harbour");
  type("team-tag", "hbw");
  click("wizard-next");
  ASSERT_TRUE(waitFor([&] { return shown("roster-fa-1") != nullptr; }));
  // No rider is picked here: founders are optional and the roster step lets the user pass.
  click("wizard-next");
  ASSERT_EQ(wizard()->step(), 2);
  TeamIdentityChanges broken;
  broken.primaryHex = QStringLiteral("red");
  wizard()->setIdentity(wizard()->identity().copyWith(broken));
  // Makes sure that the look really is invalid; if validate() accepted it, the rest of the test
  // would prove nothing.
  ASSERT_FALSE(wizard()->identity().validate().isEmpty());
  click("wizard-next");
  EXPECT_EQ(wizard()->step(), 3);
  EXPECT_FALSE(wizard()->error());
  click("wizard-submit");
  // The team is made and its page opens; what becomes of its look is the
  // save's to tell.
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/my-team"; }));
  EXPECT_EQ(lastSent("create_team_with_founders").value("p_name").toString(), QStringLiteral("Harbour"));
}

// The search field shows its label and its search icon, and has no tooltip.
TEST_F(CreateTeamTest, TheSearchFieldIsLabelledWithItsIcon) {
  open();
  type("team-name", "Harbour");
  type("team-tag", "hbw");
  click("wizard-next");
  auto* search = shown<QLineEdit>(QStringLiteral("roster-search"));
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(textOf("roster-search-label"), QStringLiteral("Search free agents"));
  EXPECT_EQ(search->placeholderText(), QStringLiteral("Start typing a name…"));
  // The icon is an action inside the line edit, so exactly one action means one icon and no extra
  // button.
  EXPECT_EQ(search->actions().size(), 1);
  EXPECT_TRUE(search->toolTip().isEmpty());
}

// The founder is a free agent until his team exists: the list shows him as
// the league answers, for one who rides too picks himself.
TEST_F(CreateTeamTest, TheFounderIsListedToPickHimselfIfHeRides) {
  QJsonArray riders = freeAgents();
  // The signed-in rider is added as an ordinary free agent, so his row would be missing only if
  // the wizard filtered him out.
  riders.append(QJsonObject{{"id", me}, {"display_name", "Me Myself"}, {"zrs", 500}, {"is_free_agent", true},
                            {"zwift_id", "88003"}, {"banned_at", QJsonValue::Null}});
  backend.setTable("riders", riders);
  open();
  type("team-name", "Harbour");
  type("team-tag", "hbw");
  click("wizard-next");
  ASSERT_TRUE(waitFor([&] { return shown("roster-fa-2") != nullptr; }));
  settle();
  EXPECT_NE(shown("roster-fa-1"), nullptr);
  EXPECT_NE(shown("roster-" + me), nullptr);
}

TEST_F(CreateTeamTest, FoundingSavesTheLookWithTheTrimmedNameAndUpperCasedTag) {
  open();
  // The name has spaces on both sides and the tag is in lower case, so every cleaning step has
  // something to do.
  walkToConfirm("  Harbour Wheelers ", "hbw");
  // The confirm line prints the name as typed: the label's own space plus the two leading ones
  // make three, and the trailing one stays. Only the request below carries the trimmed name.
  EXPECT_EQ(textOf("wizard-confirm-name"), QStringLiteral("Name:   Harbour Wheelers "));
  EXPECT_EQ(textOf("wizard-confirm-tag"), QStringLiteral("Tag: HBW"));
  EXPECT_EQ(textOf("wizard-confirm-founders"), QStringLiteral("Founding invitations: 1"));
  click("wizard-submit");
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/my-team"; }));

  const QJsonObject created = lastSent("create_team_with_founders");
  EXPECT_EQ(created.value("p_name").toString(), QStringLiteral("Harbour Wheelers"));
  EXPECT_EQ(created.value("p_tag").toString(), QStringLiteral("HBW"));
  EXPECT_EQ(created.value("p_commitment").toString(), QStringLiteral("casual"));
  // Founders are sent as rider ids, not names.
  EXPECT_EQ(created.value("p_founders").toArray(), QJsonArray{"fa-1"});
  // The requirements are read from the table and not from the create request, because they are
  // written by a separate update after the team exists.
  EXPECT_EQ(backend.table("teams").first().toObject().value("requirements").toArray(), QJsonArray{"headset"});

  // The look is saved once, for the id the create call answered with.
  ASSERT_EQ(calls("fn_set_team_identity"), 1);
  EXPECT_EQ(lastSent("fn_set_team_identity").value("p_team").toString(), QStringLiteral("t-new"));
  EXPECT_EQ(savedIdentity().value("version").toInt(), 2);
  // The celebration may reach the ledger after the page has changed, so it is waited for on its
  // own.
  ASSERT_TRUE(waitFor([&] { return ledger.current().has_value(); }));
  EXPECT_EQ(ledger.current()->spec.key, QStringLiteral("team_founded"));
  EXPECT_EQ(ledger.current()->title, QStringLiteral("Harbour Wheelers is founded"));
  EXPECT_EQ(ledger.current()->subtitle, QStringLiteral("Founding invitations sent to 1 rider"));
}

TEST_F(CreateTeamTest, AFailedRequirementsUpdateStillFoundsAndSavesTheLook) {
  // With no row to update, the create call still succeeds and only the step after it fails.
  backend.setTable("teams", QJsonArray{});  // the update reaches no row
  open();
  walkToConfirm("Harbour Wheelers", "hbw");
  click("wizard-submit");
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/my-team"; }));
  ASSERT_EQ(calls("fn_set_team_identity"), 1);
  // The team already exists, so the user is sent on and told what is left to set by hand.
  EXPECT_EQ(snackText(), QStringLiteral("Team created — requirements not saved, set them in Team admin"));
  // A failure after the create call must not repeat it, or a second team would be asked for.
  EXPECT_EQ(calls("create_team_with_founders"), 1);
}

TEST_F(CreateTeamTest, AnOwnerIsTakenToTheirTeamWithoutALookSave) {
  backend.rpcError("create_team_with_founders", 400, "P0001", "You already own a team");
  // The row gives the user an existing team that is not dissolved, in keeping with the refusal
  // above.
  backend.setTable("teams", QJsonArray{QJsonObject{{"id", "t-old"}, {"owner_id", me}, {"dissolved_at", QJsonValue()}}});
  open();
  walkToConfirm("Harbour Wheelers", "hbw");
  click("wizard-submit");
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/my-team"; }));
  EXPECT_EQ(snackText(), QStringLiteral("You already own a team — opening My Team"));
  // The existing team has its own look, which the wizard's draft must not overwrite; nothing was
  // founded either, so no moment is queued.
  EXPECT_EQ(calls("fn_set_team_identity"), 0);
  EXPECT_FALSE(ledger.current().has_value());
}

TEST_F(CreateTeamTest, ARefusedCreateStaysOnConfirmWithTheReason) {
  // The message consists of the function's prefix and nothing after it, so there is no reason to
  // quote and the wizard falls back to its general sentence.
  backend.rpcError("create_team_with_founders", 400, "P0001", "create_team_with_founders: ");
  open();
  walkToConfirm("Harbour Wheelers", "hbw");
  click("wizard-submit");
  ASSERT_TRUE(waitFor([&] { return shown("wizard-error") != nullptr; }));
  EXPECT_EQ(errorLine(), QStringLiteral("Could not create the team."));
  EXPECT_EQ(wizard()->step(), 3);
  // Both buttons have to work again after the refusal, so that the user can retry or go back and
  // change something.
  EXPECT_TRUE(enabled("wizard-submit"));
  EXPECT_TRUE(enabled("wizard-back"));
}

// The look step is as long as the team look editor and scrolls in the
// wizard's page: at any window every part keeps its natural height, so no
// text is cut or drawn over another and the figure switch can be scrolled
// to whole. Each size is grabbed in both palettes to look at.
TEST_F(CreateTeamTest, TheLookStepScrollsWithEveryPartAtItsNaturalHeight) {
  open();
  type("team-name", "Harbour Wheelers");
  type("team-tag", "hbw");
  click("wizard-next");
  click("wizard-next");
  ASSERT_EQ(wizard()->step(), 2);
  // Wrapped text needs more height the narrower it gets, so for such widgets the need is computed
  // at the present width; the others use their size hint.
  const auto neededHeight = [](const QWidget* w) {
    return w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
  };
  const auto isText = [](const QWidget* w) { return qobject_cast<const QLabel*>(w) || qobject_cast<const QorStateText*>(w); };
  // Gives a widget's rectangle in the coordinates of one of its ancestors, which makes rectangles
  // from different parents comparable.
  const auto box = [](const QWidget* w, const QWidget* in) { return QRect(w->mapTo(in, QPoint(0, 0)), w->size()); };
  // The same window is resized through wide and narrow sizes, so the layout must also recover when
  // it gets narrower or wider again.
  for (const QSize size : {QSize(1280, 800), QSize(1900, 1000), QSize(600, 800), QSize(900, 800)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    settle();
    auto* editor = shown(QStringLiteral("team-identity-editor"));
    ASSERT_NE(editor, nullptr);
    QScrollArea* scroll = nullptr;
    // Climbs from the editor to the nearest scroll area around it, so the test does not depend on
    // how many containers lie between.
    for (QWidget* up = editor->parentWidget(); up && !scroll; up = up->parentWidget())
      scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(scroll, nullptr) << "the step scrolls";
    EXPECT_GE(editor->height(), neededHeight(editor)) << "the editor is not squeezed into the window";
    // The editor's parts stand one under the other, each as high as it needs.
    QList<QWidget*> parts;
    // Only direct children are stacked in the column. Hidden ones take no room, and popups are
    // windows of their own.
    for (QWidget* w : editor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && !w->isWindow()) parts << w;
    // findChildren() does not list widgets by position, so they are sorted from top to bottom
    // before neighbours are compared.
    std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
      EXPECT_LE(parts[i]->geometry().bottom(), parts[i + 1]->y())
          << parts[i]->objectName().toStdString() << " runs into " << parts[i + 1]->objectName().toStdString();
    for (QWidget* w : editor->findChildren<QWidget*>()) {
      if (!w->isVisible() || !isText(w)) continue;
      EXPECT_GE(w->height(), neededHeight(w)) << "cut text under " << w->parentWidget()->objectName().toStdString();
    }
    // The preview card shows whole, its title with it.
    auto* card = shown(QStringLiteral("look-preview-card"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->size(), QSize(320, 200));
    // The kit section's texts do not lie on top of each other.
    auto* kit = shown(QStringLiteral("look-kit-section"));
    ASSERT_NE(kit, nullptr);
    // Collects the texts that really occupy space; hidden or empty ones cannot cover anything.
    QList<QWidget*> kitTexts;
    for (QWidget* w : kit->findChildren<QWidget*>())
      if (w->isVisible() && isText(w) && !QRect(QPoint(0, 0), w->size()).isEmpty()) kitTexts << w;
    // Starting j at i + 1 visits each pair once and never compares a text with itself.
    for (qsizetype i = 0; i < kitTexts.size(); ++i)
      for (qsizetype j = i + 1; j < kitTexts.size(); ++j) {
        // A text widget that contains another always overlaps it, which is no collision.
        if (kitTexts[i]->isAncestorOf(kitTexts[j]) || kitTexts[j]->isAncestorOf(kitTexts[i])) continue;
        EXPECT_FALSE(box(kitTexts[i], kit).intersects(box(kitTexts[j], kit)))
            << kitTexts[i]->objectName().toStdString() << " over " << kitTexts[j]->objectName().toStdString();
      }
    // The figure switch, scrolled to, lies whole in the visible page.
    auto* figure = shown(QStringLiteral("look-kit-figure"));
    ASSERT_NE(figure, nullptr);
    EXPECT_GE(figure->height(), figure->sizeHint().height());
    // With margins of zero it scrolls only as far as needed, so the switch must fit exactly and
    // not with room to spare.
    scroll->ensureWidgetVisible(figure, 0, 0);
    settle();
    EXPECT_TRUE(scroll->viewport()->rect().contains(box(figure, scroll->viewport())));
    // Back to the top, so the pictures of every size start at the same place.
    scroll->verticalScrollBar()->setValue(0);
    settle();
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      // The active palette is global. Switching it does not tell the widgets, so the notice has to
      // follow before anything is grabbed.
      QorColors::activate(*palette);
      qorThemeChanges().notify();
      settle();
      const QString name = QStringLiteral("create_team_look_%1_%2").arg(size.width()).arg(palette->isDark() ? "dark" : "light");
      grabAsShown(name);
      // The first picture shows the page as the window cuts it; this one takes the editor in its
      // full length.
      grabAsShownToPng(editor, name + QStringLiteral("_whole"), [this] { settle(); });
    }
    // Restores the light palette, so the next size and later tests do not start in the dark one.
    QorColors::activate(QorPalette::light());
    qorThemeChanges().notify();
    settle();
  }
}

TEST(TeamFoundedMomentTest, TheSubtitleCountsTheInvitations) {
  const TeamIdentity identity;
  // With nobody invited, the subtitle suggests the next step instead of counting zero.
  EXPECT_EQ(teamFoundedMoment(0, identity, "t", "A").subtitle,
            QStringLiteral("Next: share your invite link from the roster"));
  // One invitation takes the singular, three the plural.
  EXPECT_EQ(teamFoundedMoment(1, identity, "t", "A").subtitle, QStringLiteral("Founding invitations sent to 1 rider"));
  EXPECT_EQ(teamFoundedMoment(3, identity, "t", "A").subtitle, QStringLiteral("Founding invitations sent to 3 riders"));
  // The key contains the team id, so the moments of different teams have different keys.
  EXPECT_EQ(teamFoundedMoment(3, identity, "t", "A").onceKey, QStringLiteral("team_founded:t"));
}

// Free-agent searches the test answers one by one, in any order.
class ScriptedSearch : public SupabaseEconomyService {
 public:
  // What the test left unanswered ends with it, so no search stays suspended.
  ~ScriptedSearch() override {
    for (Ask& a : asks) a.answer.fail(std::make_exception_ptr(std::runtime_error("test over")));
  }
  // One search as it was received, with the completer through which the test decides when and how
  // it ends.
  struct Ask {
    QString query;
    Completer<QList<RiderStub>> answer;
  };
  // Records the query and returns a future that stays open until the test answers it. The result
  // limit is ignored, since the test supplies the results itself.
  QCoro::Task<QList<RiderStub>> searchFreeAgents(QString query, int) override {
    asks.push_back({query, {}});
    return asks.back().answer.future();
  }
  // A deque leaves its elements in place when more are appended, so completers with a waiting
  // search are not moved by the next one.
  std::deque<Ask> asks;
};

class FounderSearchTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // The search gets its service through the global instance, so the scripted one has to be set
    // before a search starts.
    EconomyService::setInstanceForTesting(&economy);
  }
  // The instance points at a member of this fixture, so it is cleared before that member is
  // destroyed.
  void TearDown() override { EconomyService::setInstanceForTesting(nullptr); }
  // A result list with one rider whose id and name are the same, enough to tell which answer was
  // applied.
  static QList<RiderStub> named(const QString& name) {
    RiderStub r;
    r.id = name;
    r.displayName = name;
    return {r};
  }
  ScriptedSearch economy;
};

TEST_F(FounderSearchTest, KeystrokesWithinTheDebounceStartOneSearch) {
  CreateTeamFounderSearch search;
  search.search("N");
  clock.advance(std::chrono::milliseconds(100));
  search.search("No");
  // The second keystroke came at 100 ms and restarted the wait of 250 ms. At 349 ms nothing has
  // been asked; the next millisecond sends one search, for the latest text.
  clock.advance(std::chrono::milliseconds(249));
  EXPECT_TRUE(economy.asks.empty());
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_EQ(economy.asks.size(), 1u);
  EXPECT_EQ(economy.asks[0].query, QStringLiteral("No"));
  EXPECT_TRUE(search.searching());
}

TEST_F(FounderSearchTest, OnlyTheNewestQueryApplies) {
  CreateTeamFounderSearch search;
  search.search("N");
  // The full debounce passes after each query, so both searches are under way at the same time.
  clock.advance(std::chrono::milliseconds(250));
  search.search("No");
  clock.advance(std::chrono::milliseconds(250));
  ASSERT_EQ(economy.asks.size(), 2u);
  // The newer answer arrives first; the older one, arriving later, is dropped.
  economy.asks[1].answer.complete(named("Noor"));
  // The newest answer ends the spinner even though the older search is still open.
  EXPECT_FALSE(search.searching());
  economy.asks[0].answer.complete(named("Nils"));
  ASSERT_EQ(search.results().size(), 1);
  EXPECT_EQ(search.results().first().displayName, QStringLiteral("Noor"));

  // An older answer never ends the newer search's spinner either.
  search.search("Nor");
  clock.advance(std::chrono::milliseconds(250));
  search.search("Nord");
  clock.advance(std::chrono::milliseconds(250));
  economy.asks[2].answer.complete(named("Nora"));
  // The answer for "Nor" arrives while "Nord" is pending: it neither stops the spinner nor
  // replaces the results still shown from before.
  EXPECT_TRUE(search.searching());
  EXPECT_EQ(search.results().first().displayName, QStringLiteral("Noor"));
  // When the newest search fails, the spinner stops and the old results are cleared, so they
  // cannot pass for matches of the new query.
  economy.asks[3].answer.fail(std::make_exception_ptr(std::runtime_error("down")));
  EXPECT_FALSE(search.searching());
  EXPECT_TRUE(search.results().isEmpty());
}

TEST_F(FounderSearchTest, DestroyingTheSearchCancelsTheTimerAndDropsAnswers) {
  // Held by pointer so that it can be destroyed in the middle of the test.
  auto search = std::make_unique<CreateTeamFounderSearch>();
  search->search("N");
  clock.advance(std::chrono::milliseconds(250));
  // At this point one search is waiting for its answer and a second query is still in its
  // debounce, so the reset meets both cases.
  search->search("No");
  search.reset();
  clock.advance(std::chrono::milliseconds(500));
  // Twice the debounce has passed and the second query was never sent, so the timer went with its
  // owner.
  ASSERT_EQ(economy.asks.size(), 1u);
  economy.asks[0].answer.complete(named("Noor"));  // nothing left to update
}

}  // namespace
}  // namespace qor::test
