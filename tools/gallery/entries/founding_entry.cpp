// Founding a team and signing a free agent: the create-team gate's locked
// card with and without a fix, the wizard's four steps over canned free
// agents, and the sign rider sheet with an open and a closed window.
#include "tools/gallery/gallery_registry.h"

#include "app/features/economy/controllers/create_team_founder_search.h"
#include "app/features/economy/screens/create_team_wizard_screen.h"
#include "app/core/economy/supabase_economy_service.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/features/economy/views/create_team_locked.h"
#include "app/features/economy/views/sign_rider_modal.h"
#include "app/features/team_look/widgets/identity_editor/team_identity_editor_view.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/virtual_clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

namespace qor::gallery {
namespace {

QWidget* locked() {
  using namespace ui;
  auto* page = new QWidget;
  page->setAutoFillBackground(true);
  Column{padding(24), gap(24),
         align(Item(new CreateTeamLocked(QStringLiteral("You already own Harbour Flyers — a user founds one team."),
                                         QStringLiteral("/my-team"))),
               Qt::AlignHCenter),
         align(Item(new CreateTeamLocked(QStringLiteral("Could not check whether you can create a team. Check your "
                                                        "connection and try again."),
                                         std::nullopt)),
               Qt::AlignHCenter),
         Stretch{}}
      .into(page);
  return page;
}

// Free agents answered at once.
class CannedFreeAgents : public SupabaseEconomyService {
 public:
  QCoro::Task<QList<RiderStub>> searchFreeAgents(QString, int) override {
    QList<RiderStub> out;
    const char* rows[][4] = {{"fa-1", "Wren Rossi", "408", "IT"},
                             {"fa-2", "Uma Gallo", "360", "ES"},
                             {"fa-3", "Tove Berg", "358", ""}};
    for (const auto& r : rows) {
      RiderStub s;
      s.id = QString::fromLatin1(r[0]);
      s.displayName = QString::fromLatin1(r[1]);
      s.zrs = QString::fromLatin1(r[2]).toInt();
      if (*r[3]) s.location = QString::fromLatin1(r[3]);
      s.hasZwiftId = *r[3] != 0;
      out.append(s);
    }
    co_return out;
  }
};

// The wizard walked to `step` as a user would, with a name, a tag, a
// requirement and one founder.
QWidget* wizardAt(int step) {
  static CannedFreeAgents agents;
  EconomyService::setInstanceForTesting(&agents);
  // The look step is the team look area's editor, as the app installs it.
  TeamIdentityEditor::install(makeTeamIdentityEditorView);
  auto* wizard = new CreateTeamWizardScreen;
  auto press = [wizard](const QString& key) {
    if (auto* b = wizard->findChild<QAbstractButton*>(key)) b->click();
  };
  wizard->findChild<QLineEdit*>(QStringLiteral("team-name"))->setText(QStringLiteral("Fjord Riders"));
  wizard->findChild<QLineEdit*>(QStringLiteral("team-tag"))->setText(QStringLiteral("fjr"));
  press(QStringLiteral("commitment-hardcore"));
  press(QStringLiteral("requirement-headset"));
  press(QStringLiteral("requirement-timezone_eu"));
  press(QStringLiteral("requirement-min_availability_3"));
  for (int i = 0; i < step; ++i) {
    press(QStringLiteral("wizard-next"));
    if (wizard->step() == 1) {
      // The list as it stands once the first search has answered: the
      // gallery's clock stands still, so the debounce is stepped over.
      if (auto* frozen = dynamic_cast<VirtualClock*>(&clock())) frozen->advance(CreateTeamFounderSearch::kDebounce);
      QCoreApplication::processEvents();
      press(QStringLiteral("roster-fa-1"));
    }
  }
  return wizard;
}

QWidget* signSheet(bool windowOpen) {
  class CannedQuotes : public TransferService {
   public:
    bool open = true;
    QCoro::Task<OfferQuote> quoteOffer(QString, qint64 seasons) override {
      OfferQuote q;
      q.kind = OfferKind::freeAgent;
      q.seasons = seasons;
      q.fee = 1250 * seasons;
      q.windowOpen = open;
      q.clubBalance = 18400;
      co_return q;
    }
    QCoro::Task<QString> makeOffer(QString, std::optional<qint64>, qint64, std::optional<QString>) override {
      co_return QString();
    }
  };
  static CannedQuotes open;
  static CannedQuotes closed;
  closed.open = false;
  TransferService::setInstanceForTesting(windowOpen ? &open : &closed);
  auto* sheet = new SignRiderModal(nullptr, QStringLiteral("fa-1"), QStringLiteral("Wren Rossi"));
  sheet->setAutoFillBackground(true);
  return sheet;
}

const GalleryRegistration gate{QStringLiteral("create-team-locked"), locked};
const GalleryRegistration identity{QStringLiteral("create-team-wizard-0-identity"), [] { return wizardAt(0); }, 760};
const GalleryRegistration roster{QStringLiteral("create-team-wizard-1-roster"), [] { return wizardAt(1); }, 760};
const GalleryRegistration look{QStringLiteral("create-team-wizard-2-look"), [] { return wizardAt(2); }, 760};
const GalleryRegistration confirm{QStringLiteral("create-team-wizard-3-confirm"), [] { return wizardAt(3); }, 760};
const GalleryRegistration signOpen{QStringLiteral("sign-rider-modal"), [] { return signSheet(true); }};
const GalleryRegistration signClosed{QStringLiteral("sign-rider-modal-window-closed"), [] { return signSheet(false); }};

}  // namespace
}  // namespace qor::gallery
