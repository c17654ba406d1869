#pragma once

#include "app/features/race_radio/models/race_radio_content.h"
#include "app/features/race_radio/views/race_radio_parts.h"
#include "app/features/race_radio/views/streamdeck_download.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class QorKeptScrollArea;
class ScrollMover;
class StreamDeckSetupCard;

// "/settings/race-radio": the help page for race day's team radio on the
// league's Discord: how it works, the keys every member sets, quick calls,
// the soundboard, a Steam Deck console with its kit, the Stream Deck (the
// setup card, and for team staff their team's profile), the radio voice on
// Windows, phones, the radio check and a section for staff. Jump chips open
// a folded part and scroll to it. Reads the team context; writes nothing.
class RaceRadioScreen : public QWidget {
  Q_OBJECT
 public:
  // Opens an address outside the app; false when that did not work.
  using LinkOpener = std::function<bool(const QUrl& url)>;

  // `opener`: none opens through the system; `teamSource`: none reads the
  // team's Discord panel on the backend.
  explicit RaceRadioScreen(LinkOpener opener = {}, StreamDeckDownload::TeamSource teamSource = {},
                           QWidget* parent = nullptr);
  ~RaceRadioScreen() override;

  bool showsStaff() const { return staff_; }
  const std::optional<QString>& staffTeam() const { return team_; }
  const QSet<RaceRadioPart>& opened() const { return opened_; }
  // The section of a part on the page (none for staff without staff content).
  RadioSection* section(RaceRadioPart part) const { return sections_.value(part); }
  QorKeptScrollArea* scrollArea() const { return scroll_; }
  StreamDeckDownload* downloadView() const { return download_; }

  // Opens the part and scrolls it to just below the top.
  void jump(RaceRadioPart part);
  // Opens the radio kit's address outside the app.
  void downloadKit();

 private:
  void followContext();
  void build();
  void scrollTo(RaceRadioPart part);
  QWidget* buildPart(RaceRadioPart part);

  LinkOpener opener_;
  StreamDeckDownload::TeamSource teamSource_;
  bool staff_ = false;
  std::optional<QString> team_;
  bool built_ = false;
  QSet<RaceRadioPart> opened_;
  QHash<RaceRadioPart, QPointer<RadioSection>> sections_;
  QPointer<StreamDeckDownload> download_;
  QorKeptScrollArea* scroll_ = nullptr;
  ScrollMover* scroller_ = nullptr;
};

}  // namespace qor
