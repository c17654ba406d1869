#pragma once

#include "app/core/team_card/kit_card/kit_card_enums.h"
#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/core/team_identity/team_identity.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace qor {

// What the designer shows: the team, its card settings and the facts of
// every card it can preview.
struct KitCardDesignerInputs {
  TeamIdentity identity;
  KitCardSettings settings;
  KitCardFacts teamFacts;
  QList<KitCardPerson> riderPeople;
  QList<KitCardPerson> staffPeople;
};

// Edits one team's card settings with a live preview: the card kind to look
// at, that card large and live (it flips and its sheen follows the pointer),
// any roster person on it, and the Layout, Stats, Finish and Back tabs; it
// also shares or saves the card as a picture. It owns no settings: every
// control hands new settings to `onChange`, and the owner gives them back
// through setInputs. The card kind, the tab and the previewed person stay
// across new inputs. Narrow (below 760) one scrolling column, else a
// preview pane beside a controls pane.
class KitCardDesigner : public QWidget {
  Q_OBJECT
 public:
  using OnChange = std::function<void(KitCardSettings)>;
  static constexpr int kWideFrom = 760;

  KitCardDesigner(KitCardDesignerInputs inputs, OnChange onChange,
                  KitCardVariant initialVariant = KitCardVariant::team,
                  KitCardDesignerTab initialTab = KitCardDesignerTab::layout, QWidget* parent = nullptr);

  void setInputs(KitCardDesignerInputs inputs);
  const KitCardDesignerInputs& inputs() const { return inputs_; }

  KitCardVariant variant() const { return variant_; }
  KitCardDesignerTab tab() const { return tab_; }
  // The previewed person's position, clamped to the current list.
  int previewIndex() const;
  void selectVariant(KitCardVariant variant);
  void selectTab(KitCardDesignerTab tab);
  void selectPreview(int index);

  KitCardDesign design() const;
  const QList<KitCardPerson>& people() const;
  KitCardFacts facts() const;
  bool isWide() const { return wide_; }
  LiveKitCard* liveCard() const { return liveCard_; }
  // The file the card of the shown kind is saved as.
  QString fileName() const;

  void shareCard();
  void saveImage();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuildFrame();
  void rebuild();
  static void clear(QVBoxLayout* layout);
  double liveWidth() const;
  // Whether the wide stage holds the front and the back side by side.
  bool pairFits() const;

  QWidget* stage();
  QWidget* variantSwitch();
  QWidget* personPicker();
  QWidget* stageBox();
  QWidget* matches();
  QWidget* actions();
  QWidget* sameKit();
  QWidget* controls();
  QWidget* tabs();
  QWidget* layoutTab();
  QWidget* statsTab();
  QWidget* finishTab();
  QWidget* backTab();
  QWidget* section(const QString& title, const QString& trailing = {});
  QWidget* swatch(const QString& label, const QColor& color, const QString& description);
  QWidget* seg(const QList<QPair<int, QString>>& options, int selected, std::function<void(int)> choose,
               const std::function<QString(int)>& keyOf);
  QWidget* sw(const QString& option, const QString& title, const QString& caption, bool on,
              std::function<KitCardBack(bool)> changed);
  QWidget* caption(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
  void change(const KitCardSettings& settings);

  KitCardDesignerInputs inputs_;
  OnChange onChange_;
  KitCardVariant variant_;
  KitCardDesignerTab tab_;
  int preview_ = 0;
  bool wide_ = false;
  bool framed_ = false;
  bool pairInRow_ = false;
  QVBoxLayout* stageColumn_ = nullptr;
  QVBoxLayout* controlsColumn_ = nullptr;
  QList<QPointer<QScrollArea>> scrolls_;
  QPointer<LiveKitCard> liveCard_;
};

}  // namespace qor
