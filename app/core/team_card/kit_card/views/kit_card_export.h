#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

class LiveKitCard;

// The file a card is saved as: the name lower-cased, every run of other
// characters than a-z and 0-9 made one "-", dashes at either end dropped
// ("qorvane-racing" when nothing is left), then "-", the suffix and ".png":
// "FC Nordic Wolves" with "team-card" gives "fc-nordic-wolves-team-card.png".
QString kitCardFileName(const QString& name, const QString& suffix);

// Renders the side of `card` now shown (1004 px wide) and lets the user save
// it where they choose. Every outcome is a message in `context`'s window
// (none when it has gone): the card not laid out yet, "Card saved.", a failed
// dialog or write; a cancelled dialog is silent. Never throws.
QCoro::Task<> saveKitCardImage(QPointer<QWidget> context, QPointer<LiveKitCard> card, QString fileName);

// The "Share the card" sheet over `context`'s window: its one row
// ["kit-card-save"] closes the sheet and then saves the card as above.
void showKitCardShare(QWidget* context, QPointer<LiveKitCard> card, QString fileName);

}  // namespace qor
