#pragma once

#include "app/core/theme/qor_type.h"
#include "app/features/mail/models/mail_records.h"

#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QLabel;

namespace qor {

// The typed card under an opened mail's subject, chosen by the kind of its
// facts, and the parts the cards share. The facts are outside data: every
// value is read by type (a value of another type counts as missing) and
// shown as plain text.

// Small words of the mail bodies.
std::optional<QString> formatMailTime(const QJsonValue& value);  // "Tue 4 Mar, 19:05", local time
QString mailStatusWord(const QJsonValue& value);                  // "in_progress" → "In progress"
QString mailRoleWord(const QString& key);
QString mailLeadershipWord(const QString& key);
QString seasons(qint64 count);  // "1 season", "3 seasons"
// The jersey news of a result ("Yellow (GC) won · Red (KOM) lost").
QString stageJerseyText(const QJsonObject& results);

// The small views every card and mail sheet is made of: plain text (never
// markup) in a style, a caption in capitals, and a Material icon.
QLabel* mailPlainText(const QString& text, const QorTextStyle& style, const QString& key = {}, bool wrap = true);
QWidget* mailCapsText(const QString& text, const QColor& color, const QString& key = {});
QWidget* mailIcon(const QString& icon, int size, const QColor& color);

// The frame of every body card: rounded, bordered, with the accent border when asked.
class MailCard : public QWidget {
  Q_OBJECT
 public:
  MailCard(QWidget* child, int padding, bool accent, const QString& key = {}, QWidget* parent = nullptr);
  bool accent() const { return accent_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool accent_;
};

// A round disc with an icon at half its diameter: a team or club whose crest is not known.
class MailIconDisc : public QWidget {
  Q_OBJECT
 public:
  MailIconDisc(QString icon, double diameter, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  const QString& icon() const { return icon_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString icon_;
  double diameter_;
};

// The leading view, kicker in capitals, title and optional subline of a card.
QWidget* mailCardHead(QWidget* leading, const QString& kicker, const QString& title,
                      const std::optional<QString>& subline);
// A team's kit with its badge over the corner; the shield disc without a team.
QWidget* mailKitCrest(const std::optional<QString>& teamId, const QString& name, const std::optional<QString>& tag,
                      int size = 112);
// A label over a value that can count up, with an optional note.
QWidget* mailStatTile(const QString& label, const QString& value, const std::optional<QString>& note,
                      std::optional<QColor> noteColor, bool animate);
// Five stars for a mark of 1 to 5 ("mail-stars"), read as the mark and " of 5".
QWidget* mailStars(qint64 mark);

// One term of a contract card: a label over a value with an icon, an
// optional earlier value (struck, with the change sweep) and a note.
struct MailTerm {
  QString label;
  QString value;
  QString icon;
  std::optional<QString> earlier;
  std::optional<QString> note;
  std::optional<QString> id;
};
QWidget* mailTermsGrid(const QList<MailTerm>& terms, bool animate);

// The body card of an opened mail, or null for a mail without one.
QWidget* mailBodyCard(const MailItem& mail, bool animate, const std::optional<QString>& viewerId);

// The podium of a result mail, as read from its "podium" list.
struct MailPodiumPlace {
  qint64 place = 0;
  std::optional<QString> name, teamId, teamName, teamTag;
  static QList<MailPodiumPlace> fromFacts(const QJsonValue& value);
};
// Plays the broadcast stage podium for a result with three placed teams;
// true once it was shown and closed, false at once otherwise.
QCoro::Task<bool> mailPodiumCeremony(QWidget* context, QJsonObject results, QString subtitle);
// Whether the results hold a podium the ceremony can play.
bool mailHasCeremony(const QJsonObject& results);

}  // namespace qor
