#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace qor {

class SupabaseDiscordService;
class TeamDiscordPromptStore;

// The line in the team Discord prompt's place (key "team-discord-line"), for
// a rider who was shown the prompt for the team and has not linked since:
// the team's channels are on the Discord, and "Connect Discord" opens the
// prompt's sheet again. Hidden (taking no room) until the record says the
// prompt was shown and the link status says linking is open and not done;
// it reads both again when the record changes and when the sheet closes.
class TeamDiscordPromptLine : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString riderId;
    QString teamId;
    std::optional<QString> teamName;
    SupabaseDiscordService* api = nullptr;    // none: SupabaseDiscordService::instance()
    TeamDiscordPromptStore* store = nullptr;  // none: the preferences
  };

  explicit TeamDiscordPromptLine(Options options, QWidget* parent = nullptr);

  // Reads the record and the link status again; only the newest read shows.
  void check();

 protected:
  bool event(QEvent* event) override;

 private:
  // Shown only inside a page: a line with no parent yet waits for one.
  void setWanted(bool wanted);

  static QCoro::Task<> runCheck(QPointer<TeamDiscordPromptLine> self, quint64 generation);
  static QCoro::Task<> runOpen(QPointer<TeamDiscordPromptLine> self);

  SupabaseDiscordService& api() const;
  TeamDiscordPromptStore& store() const;

  Options options_;
  quint64 generation_ = 0;
  bool opening_ = false;
  bool wanted_ = false;
  QPushButton* connect_ = nullptr;
};

}  // namespace qor
