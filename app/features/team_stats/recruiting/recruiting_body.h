#pragma once

#include "app/features/team_stats/recruiting/recruiting_screen.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

class QorCollapsibleSection;
template <class T>
class TaLoader;

// The recruiting page's body for one team and squad ["recruiting-body"]:
// the loader of the overview and ideas ["recruiting-loader"] and what the
// candidate rows ask of it: shortlisting, a conversation, an offer, a squad
// move. Shortlist and Mail are busy per rider from the tap until they end (a
// shortlist until the reload after it has shown), and a second tap while
// one runs does nothing. Which idea sections are open survives a reload.
class RecruitingBody : public QWidget {
  Q_OBJECT
 public:
  explicit RecruitingBody(TeamStatsScope scope, QWidget* parent = nullptr);
  ~RecruitingBody() override;

  const TeamStatsScope& scope() const { return scope_; }
  TaLoader<RecruitingData>* loader() const { return loader_; }
  void reload();

  // Puts the rider on the team's watchlist; a rider already watched keeps his row.
  void shortlist(const RecruitCandidate& candidate);
  // Opens (or makes) the conversation with the rider and goes to it.
  void mail(const RecruitCandidate& candidate);
  void offer(const RecruitCandidate& candidate);
  // Opens the squad move sheet for a rider of the club into the chosen squad.
  void proposeMove(const RecruitCandidate& candidate);

  bool isShortlisting(const QString& riderId) const { return shortlisting_.contains(riderId); }
  bool isMailing(const QString& riderId) const { return mailing_.contains(riderId); }
  // Whether the section of an idea's role is open (kept across reloads).
  bool isSectionOpen(const QString& key) const { return openSections_.contains(key); }
  void setSectionOpen(const QString& key, bool open);

 Q_SIGNALS:
  void busyChanged();

 private:
  static QCoro::Task<> runShortlist(QPointer<RecruitingBody> self, QString teamId, QString riderId, QString name);
  static QCoro::Task<> runMail(QPointer<RecruitingBody> self, QString riderId, QString name);
  static QCoro::Task<> runMoveSheet(QPointer<RecruitingBody> self, QCoro::Task<std::optional<bool>> sheet);
  QWidget* build(const RecruitingData& data);
  void rememberOpen(QorCollapsibleSection* section, const QString& key);

  TeamStatsScope scope_;
  TaLoader<RecruitingData>* loader_ = nullptr;
  QSet<QString> shortlisting_;
  // Shortlists that went through, busy until the reload after them shows.
  QSet<QString> landed_;
  QSet<QString> mailing_;
  QSet<QString> openSections_;
};

// The path of a conversation in the mail screen: "/mail?thread=<id>" (the id encoded).
QString recruitThreadLocation(const QString& conversationId);

}  // namespace qor
