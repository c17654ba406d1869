#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/team_share/models/share_card_data.h"
#include "app/features/team_share/models/team_public_status.h"
#include "lib/base/load_ticket.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

class TeamIdentityService;
class TeamShareService;

struct ShareSheetBodyState {
  std::optional<TeamPublicStatus> status;
  std::optional<TeamIdentity> identity;
  std::shared_ptr<const QImage> logo;
  std::exception_ptr loadError;
  std::optional<QString> cardError;
  bool busy = false;
  bool publishing = false;
  std::optional<QString> note;
};

// "Share your team": the card preview, the page state, "Copy link" and
// "Save image" for every member, and for the team's editors the three
// switches. An editor's sheet draws and publishes the card afresh on
// opening and after every change that leaves the page on; a publish asked
// for while one runs follows it once, drawn from the newest state.
class ShareSheetBody : public QWidget {
  Q_OBJECT
 public:
  ShareSheetBody(QString teamId, TeamShareService& shares, TeamIdentityService& identities,
                 QWidget* parent = nullptr);

  const ShareSheetBodyState& state() const { return state_; }
  // The page address shown and copied: only while the page is on and live.
  std::optional<QString> pageAddress() const;
  std::optional<ShareCardData> cardData() const;
  // The font family the card is drawn in.
  static QString cardFontFamily();

  void load();
  void publish();
  void set(std::optional<bool> enabled, std::optional<bool> showCode, std::optional<bool> listRiders);
  void saveImage(const QString& address);
  void copyLink(const QString& address);

 private:
  static QCoro::Task<> runLoad(QPointer<ShareSheetBody> self, LoadTicket ticket, TeamShareService* shares,
                               TeamIdentityService* identities, QString teamId);
  static QCoro::Task<> loadLogo(QPointer<ShareSheetBody> self, TeamIdentity identity);
  static QCoro::Task<> runPublish(QPointer<ShareSheetBody> self, TeamShareService* shares, QString teamId,
                                  ShareCardData data, QString fontFamily, std::optional<QImage> logo, int version);
  static QCoro::Task<> runSet(QPointer<ShareSheetBody> self, TeamShareService* shares, QString teamId, bool enabled,
                              bool showCode, bool listRiders);
  void rebuild();
  QWidget* loadedFace();
  QWidget* switchRow(const QString& key, const QString& title, const QString& subtitle, bool on, bool enabled,
                     std::function<void(bool)> change);

  QString teamId_;
  TeamShareService* shares_;
  TeamIdentityService* identities_;
  ShareSheetBodyState state_;
  bool publishAgain_ = false;
  int statusVersion_ = 0;  // counts the switch answers that landed
  LoadTickets loads_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* face_ = nullptr;
};

// Opens "Share your team" for the team over the context's window.
void showShareSheet(QWidget* context, const QString& teamId);

}  // namespace qor
