/*
 * Shows one rider's contract and the actions open to the viewer. The title and header are built
 * once from what the opener passed in; the rest is rebuilt by showContent from the loaded
 * ContractView, with a full body for a contract and a reduced one for public terms. Offers run as
 * detached coroutines that may outlive the screen, so they hold it through a QPointer and test it
 * after each wait. The clause offer and the renewal share the sending_ flag, which lets only one
 * of them run at a time, and a successful one reloads the page.
 */
#include "app/features/rider/screens/rider_contract_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/league_time.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/economy/contract.h"
#include "app/core/economy/public_contract_terms.h"
#include "app/features/economy/economy_api.h"
#include "app/features/rider/views/clause_offer_dialog.h"
#include "app/features/rider/views/contract_ending_line.h"
#include "app/features/rider/views/rider_profile_blocks.h"
#include "app/features/roster/roster_api.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kInset = 20;

// One line of the contract panel: the label in a column 120 wide, the value beside it.
QWidget* row(const QString& label, const QString& value, EconomyColor color = &QorColors::textPrimary,
             const QString& key = {}) {
  using namespace ui;
  // The fixed width makes the values of successive rows start at the same x, and the top alignment
  // below keeps the label level with the first line of a taller value.
  auto* name = economyLine(label, QorType::font(12, 600), &QorColors::textMuted);
  name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  name->setFixedWidth(120);
  auto* shown = economyParagraph(value, QorType::font(14, 600), color, key);
  return Row{gap(QorSpace::s8), align(name, Qt::AlignTop), grow(shown)}.widget();
}

QWidget* card(std::vector<ui::Item> rows, const QString& key) {
  using namespace ui;
  auto* box = new EconomyCard(EconomyCard::Look::surface);
  box->setObjectName(key);
  Column{padding(QorSpace::card), gap(QorSpace::s8), std::move(rows)}.into(box);
  return box;
}

// Remaining comes first: 2 seasons left of 3 read "2 / 3".
QString seasonsText(qint64 remaining, qint64 total) {
  return QString::number(remaining) + QStringLiteral(" / ") + QString::number(total);
}

// "Release clause": the amount on the warning colour, or locked in the muted one.
QWidget* clauseRow(const std::optional<qint64>& clause) {
  // This tests whether a clause is set, not its size, so a clause of 0 is still shown as an amount
  // and not as locked. Both cases use the same key.
  return clause ? row(QStringLiteral("Release clause"), formatCredits(double(*clause)), &QorColors::warning,
                      QStringLiteral("contract-release-clause"))
                : row(QStringLiteral("Release clause"), QStringLiteral("Locked — no buyout"), &QorColors::textMuted,
                      QStringLiteral("contract-release-clause"));
}

// The comparison uses the status as received, in lower case; only the displayed text is put in
// capitals. A status other than "active" takes the warning colour.
QWidget* statusRow(const QString& status) {
  return row(QStringLiteral("Status"), status.toUpper(),
             status == u"active" ? &QorColors::success : &QorColors::warning, QStringLiteral("contract-status"));
}

// Follows the signed-in user's team context: nothing while the staff panel
// shows itself for the club, else "View-only".
class ViewOnlyUnlessStaff : public QWidget {
 public:
  // The first follow() runs here, so the widget is right before any change signal arrives. With
  // this as the connection's context, Qt drops the connection when the widget is destroyed.
  ViewOnlyUnlessStaff(QString clubId, std::function<QWidget*()> viewOnly)
      : clubId_(std::move(clubId)), viewOnly_(std::move(viewOnly)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { follow(); });
    follow();
  }

 private:
  void follow() {
    const bool staff = RosterStaffPanel::visibleFor(TeamContextService::instance().contextNotifier().value(), clubId_);
    // The context can change without changing this answer, and the mark is then left alone.
    // shownOnce_ is needed for the first call: staff_ starts as false, so a first answer of false
    // would otherwise look like no change and "View-only" would never be built.
    if (staff == staff_ && shownOnce_) return;
    staff_ = staff;
    shownOnce_ = true;
    // Deleting the widget also takes it out of the layout and clears the QPointer, so with staff
    // now true nothing is left behind. On the first call the pointer is null, and deleting null
    // does nothing.
    delete mark_.data();
    if (!staff) {
      mark_ = viewOnly_();
      layout()->addWidget(mark_);
    }
  }

  QString clubId_;
  std::function<QWidget*()> viewOnly_;
  QPointer<QWidget> mark_;
  bool staff_ = false;
  bool shownOnce_ = false;
};

}  // namespace

// A name that is missing or only spaces is stored as none; the title is then just "Contract" and
// the header with the avatar is left out. What is built here comes from the arguments alone, so it
// stands before any data has loaded and is not rebuilt by showContent.
RiderContractScreen::RiderContractScreen(QString riderId, std::optional<QString> name, std::optional<QString> avatarUrl,
                                         QWidget* parent)
    : QorDataScreen<ContractView>(parent),
      riderId_(std::move(riderId)),
      name_(name && !name->trimmed().isEmpty() ? name : std::nullopt),
      avatarUrl_(std::move(avatarUrl)) {
  setObjectName(QStringLiteral("rider-contract-screen"));
  using namespace ui;
  // The unchecked cast relies on the base class having installed a QVBoxLayout. Positions 0 and 1
  // put the title bar and then the header above whatever the base class has already added.
  auto* top = static_cast<QVBoxLayout*>(layout());
  top->insertWidget(
      0, new EconomyTitleBar(name_ ? *name_ + QStringLiteral(" — Contract") : QStringLiteral("Contract"), {}, this));
  if (name_) {
    auto* avatar = new AvatarCircle(avatarUrl_.value_or(QString()), *name_, riderId_, 56);
    avatar->setObjectName(riderAvatarHeroTag(riderId_));
    auto* shown = economyLine(formatRiderName(*name_), QorType::headingStyle(std::nullopt, 800).font,
                              &QorColors::textPrimary, QStringLiteral("contract-rider-name"));
    // The 1200 here matches the one in showContent, which keeps the header and the scrolled
    // content on the same page width; change them together.
    auto* header = new QorPage(
        Row{padding(kInset, QorSpace::s16, kInset, 0), gap(QorSpace::s12), avatar, grow(shown)}.widget(), 1200);
    header->setParent(this);
    top->insertWidget(1, header);
  }
}

QString RiderContractScreen::riderAvatarHeroTag(const QString& riderId) {
  return QStringLiteral("rider-avatar-") + riderId;
}

QString RiderContractScreen::signedText(const QDateTime& signedAt) {
  return formatDate(signedAt);
}

// Used by "Retry", by the staff panel after a change and by both offers after sending. It asks for
// a forced load that is not silent.
void RiderContractScreen::reloadPage() {
  reload(LoadOptions{.force = true, .silent = false});
}

QCoro::Task<ContractView> RiderContractScreen::fetchData(LoadOptions) {
  return ContractView::load(riderId_);
}

QString RiderContractScreen::nameInTexts() const {
  return name_.value_or(QStringLiteral("the rider"));
}

// Needs loaded data, as data() is dereferenced without a test. The order of the branches is the
// rule: a failure carried inside the view wins over anything else in it, the full contract wins
// over the public terms, and only a view with none of the three is reported as a free agent.
void RiderContractScreen::showContent() {
  using namespace ui;
  const ContractView& view = *data();
  QWidget* shown = nullptr;
  if (view.failure) {
    shown = loadError(view.failure);
  } else if (view.contract) {
    shown = body(view);
  } else if (view.terms) {
    shown = publicBody(view);
  } else {
    auto* none = economyParagraph(QStringLiteral("No active contract — free agent"), QorType::bodyStyle().font,
                                  &QorColors::textMuted, QStringLiteral("no-contract"));
    none->setAlignment(Qt::AlignCenter);
    shown = Column{padding(kInset), none, Stretch{}}.widget();
  }
  setScrolledContent(new QorPage(shown, 1200));
}

QWidget* RiderContractScreen::loadError(const std::exception_ptr& failure) {
  using namespace ui;
  auto* text =
      economyParagraph(loadErrorText(failure, QStringLiteral("Could not load the contract. Tap Retry to try again.")),
                       QorType::bodyStyle().font, &QorColors::textMuted, QStringLiteral("contract-load-error"));
  text->setAlignment(Qt::AlignCenter);
  auto* retry = economyButton(QStringLiteral("Retry"), QStringLiteral("contract-retry"), QorButtonKind::outlined);
  retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(retry, &QPushButton::clicked, this, [this] { reloadPage(); });
  return Column{padding(kInset), gap(QorSpace::s12), text, align(retry, Qt::AlignHCenter), Stretch{}}.widget();
}

// Null blocks are dropped here, so the callers can put a gap after each returned block without
// leaving a gap for one that does not exist.
std::vector<QWidget*> RiderContractScreen::profileBlocks() {
  std::vector<QWidget*> blocks;
  if (QWidget* dossier = RiderProfileBlocks::dossier(riderId_, 200)) blocks.push_back(dossier);
  if (QWidget* age = RiderProfileBlocks::ageBlock(riderId_)) blocks.push_back(age);
  return blocks;
}

QWidget* RiderContractScreen::body(const ContractView& view) {
  using namespace ui;
  const Contract& c = *view.contract;
  std::vector<Item> rows;
  rows.push_back(Item(statusRow(c.status)));
  rows.push_back(Item(row(QStringLiteral("Signed"), signedText(c.signedAt), &QorColors::textPrimary,
                          QStringLiteral("contract-signed"))));
  rows.push_back(Item(row(QStringLiteral("Seasons"), seasonsText(c.seasonsRemaining, c.seasonsTotal),
                          &QorColors::textPrimary, QStringLiteral("contract-seasons"))));
  // Only an active contract in its last season, with 1 or fewer remaining, gets the ending line;
  // one with 2 remaining does not, nor does an inactive one with 0.
  if (c.isActive() && c.seasonsRemaining <= 1) rows.push_back(Item(new ContractEndingLine(c.id)));
  rows.push_back(Item(row(QStringLiteral("Signing cost"), formatCredits(double(c.signingCost)), &QorColors::textPrimary,
                          QStringLiteral("contract-signing-cost"))));
  rows.push_back(
      Item(row(QStringLiteral("Annual salary"), formatCredits(double(c.annualSalary)) + QStringLiteral("/season"),
               &QorColors::textPrimary, QStringLiteral("contract-salary"))));
  rows.push_back(Item(row(QStringLiteral("Rider V (est.)"), formatCredits(double(ContractCard::riderValue(c))),
                          &QorColors::textPrimary, QStringLiteral("contract-rider-value"))));
  rows.push_back(Item(row(QStringLiteral("Renewal"),
                          c.isRenewal ? QStringLiteral("Yes (") + renewalDiscountText() + QStringLiteral(" loyalty)")
                                      : QStringLiteral("No"),
                          &QorColors::textPrimary, QStringLiteral("contract-renewal"))));
  rows.push_back(Item(clauseRow(c.releaseClause)));
  std::vector<Item> items;
  for (QWidget* block : profileBlocks()) {
    items.push_back(Item(block));
    items.push_back(Item(Space{kInset}));
  }
  items.push_back(Item(card(std::move(rows), QStringLiteral("contract-card"))));
  items.push_back(Item(Space{kInset}));
  for (QWidget* w : actionsBlock(view)) items.push_back(Item(w));
  items.push_back(Item(Stretch{}));
  return Column{padding(kInset), std::move(items)}.widget();
}

// Picks the actions by role first, so a club owner looking at the club's own rider is never
// offered the release clause, even with a club and a clause set. The buy-out branch needs all
// three: a viewing club, a clause and an active contract. An owner with neither a staff panel nor
// a renewal on offer gets an empty list, not "View-only".
std::vector<QWidget*> RiderContractScreen::actionsBlock(const ContractView& view) {
  using namespace ui;
  const Contract& c = *view.contract;
  std::vector<QWidget*> out;
  if (view.role == ActorRole::rider) {
    out.push_back(makeReleaseRequestPanel(QMargins(0, 0, 0, QorSpace::s16)));
    out.push_back(makeContractActionsBar(c.id, ActorRole::rider));
  } else if (view.role == ActorRole::clubOwner) {
    if (QWidget* panel = staffPanel(c.clubId, true)) out.push_back(panel);
    if (QWidget* renewal = renewalBlock(c)) out.push_back(renewal);
  } else if (view.viewerClub && c.releaseClause && c.isActive()) {
    out.push_back(clauseOfferBlock(view, c.seasonsRemaining));
  } else {
    out.push_back(viewOnly());
  }
  return out;
}

QWidget* RiderContractScreen::renewalBlock(const Contract& c) {
  using namespace ui;
  // Null tells actionsBlock to add nothing.
  if (!renewalEligible(c.seasonsRemaining, c.status)) return nullptr;
  auto* renew = economyButton(QStringLiteral("Offer renewal"), QStringLiteral("offer-renewal-btn"),
                              QorButtonKind::outlined, QorButtonTone::accent, economyicon::autorenew);
  // The argument refers to data the screen has loaded, which a reload may replace before the click
  // comes, so the handler keeps its own copy.
  const Contract contract = c;
  connect(renew, &QPushButton::clicked, this, [this, contract] { openRenewalSheet(contract); });
  renewalButton_ = renew;
  return Column{Space{10}, align(renew, Qt::AlignLeft)}.widget();
}

// Mirrors body() for a viewer who gets only the public terms: the money rows give way to a note
// saying they are private, and the signing date appears only if the terms carry one.
QWidget* RiderContractScreen::publicBody(const ContractView& view) {
  using namespace ui;
  const PublicContractTerms& t = *view.terms;
  std::vector<Item> rows;
  rows.push_back(Item(statusRow(t.status)));
  rows.push_back(
      Item(row(QStringLiteral("Club"), t.clubLabel(), &QorColors::textPrimary, QStringLiteral("contract-club"))));
  if (t.signedAt)
    rows.push_back(Item(row(QStringLiteral("Signed"), signedText(*t.signedAt), &QorColors::textPrimary,
                            QStringLiteral("contract-signed"))));
  rows.push_back(Item(row(QStringLiteral("Seasons"), seasonsText(t.seasonsRemaining, t.seasonsTotal),
                          &QorColors::textPrimary, QStringLiteral("contract-seasons"))));
  rows.push_back(Item(clauseRow(t.releaseClause)));
  rows.push_back(Item(
      Row{gap(QorSpace::s6), new QorIconGlyph(economyicon::lock, 16, QorColors::textMuted()),
          grow(economyParagraph(QStringLiteral("Salary and signing cost are private to the rider and "
                                               "the club."),
                                QorType::font(12), &QorColors::textMuted, QStringLiteral("contract-private-note")))}));
  std::vector<Item> items;
  for (QWidget* block : profileBlocks()) {
    items.push_back(Item(block));
    items.push_back(Item(Space{kInset}));
  }
  items.push_back(Item(card(std::move(rows), QStringLiteral("contract-public-card"))));
  items.push_back(Item(Space{kInset}));
  if (t.isActive()) {
    // Passing 0 removes the panel's own padding, because the gap after it is added as a separate
    // item and only when there is a panel.
    if (QWidget* panel = staffPanel(t.clubId, false, 0)) {
      items.push_back(Item(panel));
      items.push_back(Item(Space{QorSpace::s16}));
    }
  }
  // The clause offer comes first; without it an active contract gets a mark that follows the
  // viewer's team context, since the staff panel may take its place while the page is open. An
  // inactive contract had no staff panel added above, so its mark is fixed.
  if (view.viewerClub && t.releaseClause && t.isActive()) {
    items.push_back(Item(clauseOfferBlock(view, t.seasonsRemaining)));
  } else if (t.isActive()) {
    // The widget calls this whenever it needs a new mark, so the bare this relies on the widget
    // living inside the screen's content.
    items.push_back(Item(new ViewOnlyUnlessStaff(t.clubId, [this] { return viewOnly(); })));
  } else {
    items.push_back(Item(viewOnly()));
  }
  items.push_back(Item(Stretch{}));
  return Column{padding(kInset), std::move(items)}.widget();
}

// Builds a new label on each call, as ViewOnlyUnlessStaff needs: it deletes the old mark before
// asking for another.
QWidget* RiderContractScreen::viewOnly() {
  QFont font = QorType::bodyStyle().font;
  font.setItalic(true);
  return economyLine(QStringLiteral("View-only"), font, &QorColors::textMuted, QStringLiteral("contract-view-only"));
}

// May return null, which both callers check. The change callback can come late, so it goes through
// a QPointer and does nothing once the screen is gone.
QWidget* RiderContractScreen::staffPanel(const QString& clubId, bool isOwner, int padding) {
  QPointer<RiderContractScreen> self(this);
  return RosterStaffPanel::make({.clubId = clubId,
                                 .riderId = riderId_,
                                 .riderName = name_.value_or(QStringLiteral("This rider")),
                                 .isOwner = isOwner,
                                 .userId = currentUserIdProvider(),
                                 .onChanged =
                                     [self] {
                                       if (self) self->reloadPage();
                                     },
                                 .padding = padding});
}

QWidget* RiderContractScreen::clauseOfferBlock(const ContractView& view, qint64 seasonsRemaining) {
  using namespace ui;
  std::vector<Item> items;
  // The meter appears only when the viewer's cap figures are known; the offer button does not
  // depend on them.
  if (view.viewerCap) items.push_back(Item(makeSalaryCapMeter(view.viewerCap->committed, view.viewerCap->cap)));
  items.push_back(Item(Space{QorSpace::s12}));
  auto* offer = economyButton(QStringLiteral("Offer the release clause"), QStringLiteral("offer-release-clause-btn"),
                              QorButtonKind::outlined, QorButtonTone::danger, economyicon::handshake);
  offer->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  // The block can be rebuilt by a reload while an offer is still under way, and the new button
  // must then start out disabled like the one it replaces.
  offer->setEnabled(!sending_);
  connect(offer, &QPushButton::clicked, this, [this, seasonsRemaining] { confirmClauseOffer(seasonsRemaining); });
  clauseButton_ = offer;
  items.push_back(Item(align(offer, Qt::AlignLeft)));
  return Column{std::move(items)}.widget();
}

// Sets the flag and disables the button before the coroutine starts, so a second click cannot open
// a second dialog. The clamp gives the dialog a starting choice within 1 to 4: a contract with 6
// seasons left starts at 4, one with 0 at 1.
void RiderContractScreen::confirmClauseOffer(qint64 seasonsRemaining) {
  if (sending_) return;
  sending_ = true;
  if (clauseButton_) clauseButton_->setEnabled(false);
  startDetached(sendClauseOffer(QPointer<RiderContractScreen>(this), riderId_, nameInTexts(),
                                std::clamp<qint64>(seasonsRemaining, 1, 4)));
}

// Static, with its arguments taken by value, because the coroutine goes on after the caller has
// returned and perhaps after the screen is deleted. Those copies live in the coroutine's own
// frame; self has to be tested again after each co_await before it is used.
QCoro::Task<> RiderContractScreen::sendClauseOffer(QPointer<RiderContractScreen> self, QString riderId, QString name,
                                                   qint64 initialSeasons) {
  auto dialog = ClauseOfferDialog::show(self, riderId, name, initialSeasons, &offerQuoterProvider);
  const std::optional<ClauseOfferDialog::Result> chosen = co_await std::move(dialog);
  if (!self) co_return;
  // No result means the dialog ended without a choice: nothing is sent, and the flag and the
  // button are put back so the user can try again.
  if (!chosen) {
    self->sending_ = false;
    if (self->clauseButton_) self->clauseButton_->setEnabled(true);
    co_return;
  }
  auto sent = offerSenderProvider(riderId, chosen->fee, chosen->seasons);
  // settle hands a failure back as a value instead of throwing it here, so the lines that clear
  // sending_ and re-enable the button run in that case too.
  const std::exception_ptr failure = (co_await settle(std::move(sent))).failure;
  if (!self) co_return;
  self->sending_ = false;
  if (failure) {
    showSnackBar(self, QStringLiteral("That did not work. ") + friendlyErrorText(failure));
    if (self->clauseButton_) self->clauseButton_->setEnabled(true);
    co_return;
  }
  // The flag was cleared before this reload, so the button clauseOfferBlock builds for the new
  // content starts enabled. That is why the old button is not re-enabled on success.
  showSnackBar(self, QStringLiteral("Offer sent — ") + name + QStringLiteral(" joins when they accept"));
  self->reloadPage();
}

// Tests the same flag as confirmClauseOffer, so the sheet does not open while a clause offer is
// under way.
void RiderContractScreen::openRenewalSheet(const Contract& contract) {
  if (sending_) return;
  sending_ = true;
  if (renewalButton_) renewalButton_->setEnabled(false);
  startDetached(renew(QPointer<RiderContractScreen>(this), contract.id, nameInTexts()));
}

QCoro::Task<> RiderContractScreen::renew(QPointer<RiderContractScreen> self, QString contractId, QString name) {
  auto sheet = RenewalOfferSheet::show(self, contractId, name);
  // The flag and the button are restored whatever the answer, as the sheet has closed by then;
  // only a sent offer goes on to the message and the reload.
  const bool sent = co_await std::move(sheet);
  if (!self) co_return;
  self->sending_ = false;
  if (self->renewalButton_) self->renewalButton_->setEnabled(true);
  if (!sent) co_return;
  showSnackBar(self, QStringLiteral("Renewal offer sent"));
  self->reloadPage();
}

}  // namespace qor
