/*
 * Turns the card on screen into a picture file the user can keep. The share sheet closes with the
 * value of its row, and its callback compares that value and starts the save as a detached
 * coroutine. The coroutine renders the card first and only then waits for the file to be saved.
 * Widgets are held through QPointer across the sheet and the wait, because they may be destroyed
 * meanwhile, and messages are shown only while the window still exists.
 */
#include "app/core/team_card/kit_card/views/kit_card_export.h"

#include "app/core/platform/save_user_file.h"
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_menu_row.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kDownloadIcon = 0xe2c4;  // file_download

// The download glyph in the secondary text colour, read as it paints.
class DownloadGlyph : public QWidget {
 public:
  DownloadGlyph() { setFixedSize(24, 24); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, rect(), kDownloadIcon, 22, QorColors::textSecondary());
  }
};

}  // namespace

QString kitCardFileName(const QString& name, const QString& suffix) {
  static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
  static const QRegularExpression edges(QStringLiteral("^-+|-+$"));
  // Lower-casing comes first because the pattern keeps only a-z and 0-9; capitals would otherwise
  // turn into dashes. Accented letters do become dashes: "Équipe 7" goes through "-quipe-7" to
  // "quipe-7".
  QString base = name.toLower();
  base.replace(others, QStringLiteral("-"));
  base.remove(edges);
  if (base.isEmpty()) base = QStringLiteral("qorvane-racing");
  return base + QStringLiteral("-") + suffix + QStringLiteral(".png");
}

// The parameters are taken by value so that the coroutine's frame owns them after the caller has
// returned.
QCoro::Task<> saveKitCardImage(QPointer<QWidget> context, QPointer<LiveKitCard> card, QString fileName) {
  // The host is taken before the first wait: the sheet that started the
  // save may be gone by the time the answer comes.
  QPointer<QWidget> host = context ? context->window() : nullptr;
  // Rendered before the wait, so the file holds the side shown when the save began and the card
  // may go away afterwards. A card that is already gone ends in the same message as one that is
  // not ready.
  const std::optional<QByteArray> png = card ? card->toPng() : std::nullopt;
  if (!png) {
    if (host) showSnackBar(host, QStringLiteral("The card is not ready yet. Try again in a moment."));
    co_return;
  }
  try {
    const std::optional<QString> path = co_await saveUserFile(fileName, *png, QStringLiteral("Save the card"));
    if (path && host) showSnackBar(host, QStringLiteral("Card saved."));
  } catch (...) {
    // The task is started detached, with no caller to receive an exception, so the failure is
    // logged and shown here.
    log("KitCard", QStringLiteral("could not save the card: ") + errorText(std::current_exception()));
    if (host) showSnackBar(host, QStringLiteral("Could not save the card."));
  }
}

void showKitCardShare(QWidget* context, QPointer<LiveKitCard> card, QString fileName) {
  if (!context) return;
  QPointer<QWidget> from(context);
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Share the card");
  options.maxWidth = 420;
  // Must equal the value given to the QorMenuRow below; otherwise choosing the row would save
  // nothing.
  const QString saveValue = QStringLiteral("save");
  AdaptiveSheet::show(
      context,
      [](AdaptiveSheet* sheet) -> QWidget* {
        auto* row = new QorMenuRow(QStringLiteral("save"), *sheet);
        row->setObjectName(QStringLiteral("kit-card-save"));
        row->setMinimumHeight(48);
        row->setAccessibleName(QStringLiteral("Save as image"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 8, 16, 8);
        line->setSpacing(16);
        line->addWidget(new DownloadGlyph, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(qorPlainLabel(QStringLiteral("Save as image"), QorType::bodyStyle(std::nullopt, 600)));
        texts->addWidget(qorPlainLabel(QStringLiteral("A picture of the side you see, ready to post"),
                                       QorType::captionStyle(QorColors::textSecondary())));
        line->addLayout(texts, 1);
        return row;
      },
      options,
      [from, card, fileName, saveValue](std::optional<QVariant> value) {
        // No value means the sheet was closed without a choice. The pointers may be null by now;
        // saveKitCardImage checks them itself.
        if (value && value->toString() == saveValue) startDetached(saveKitCardImage(from, card, fileName));
      });
}

}  // namespace qor
