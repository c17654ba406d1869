#pragma once

#include "app/core/kit/v3/kit_v3.h"
#include "app/core/team_identity/kit/team_kit_v3.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/team_look/widgets/kit_designer/designer_components.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QLabel;
class QVBoxLayout;

namespace qor {

class DesignerChip;

const QList<KitV3Tab>& allKitV3Tabs();
// "Pattern", "Colours", "Names", "Sponsors", "Figure".
QString label(KitV3Tab tab);
// The member's name ("names"): the tab chips' keys end in it.
QString memberName(KitV3Tab tab);

// Rounding of what the sliders store: whole degrees in 0 to 359 (NaN gives
// 0), and one decimal, half away from zero (NaN gives the default).
int kitV3RoundAngle(double value);
double kitV3RoundTenth(double value, double fallback);
// The shuffle's next seed: (seed x 7919 + 17) modulo 10000, never negative.
int kitV3NextSeed(int seed);

// The designer's controls for a generated kit: tabs for the pattern, the
// colours, the team marks, the sponsors and the figure. They keep no kit of
// their own: every edit hands a whole new identity to `onChanged`, and the
// owner passes the identity it keeps back through setIdentity (the open tab,
// the selected colour slot and the custom-colour text stay). setIdentity may
// be called from inside onChanged.
class KitV3Controls : public QWidget {
  Q_OBJECT

 public:
  using SponsorsTab = std::function<QWidget*()>;
  using FigureTab = std::function<QList<QWidget*>()>;

  KitV3Controls(const TeamIdentity& identity, std::function<void(const TeamIdentity&)> onChanged,
                SponsorsTab sponsorsTab = {}, FigureTab figureTab = {}, QWidget* parent = nullptr);
  ~KitV3Controls() override;

  void setIdentity(const TeamIdentity& identity);
  const TeamIdentity& identity() const { return identity_; }
  // The design the controls edit: the identity's, else the default one.
  const KitV3& design() const { return design_; }

  KitV3Tab tab() const { return tab_; }
  void openTab(KitV3Tab tab);
  int selectedSlot() const { return slot_; }
  void selectSlot(int slot);
  QString customColourText() const;
  // Empty while there is no error.
  QString customColourError() const { return error_.value_or(QString()); }

  // The colour of a slot 0 to 4: the accent for 4, else the colour at that
  // place of the design's list; none for a slot the list does not reach.
  std::optional<QColor> slotColor(int slot) const;
  static QString slotLabel(int slot);

  // The edits, as the controls run them (the owner's page and tests).
  void pick(const QColor& color);
  void applyHex();
  void remove(int slot);

 private:
  void set(const KitV3& design);
  void rebuild();
  QWidget* buildPattern(const KitV3& d);
  QWidget* buildColours(const KitV3& d);
  QWidget* buildNames(const KitV3& d);
  QWidget* swatch(const QColor& color, const QString& name, const QString& key);

  TeamIdentity identity_;
  // Read once per identity: the identity's design, else the default one.
  KitV3 design_;
  std::function<void(const TeamIdentity&)> onChanged_;
  SponsorsTab sponsorsTab_;
  FigureTab figureTab_;
  KitV3Tab tab_ = KitV3Tab::pattern;
  int slot_ = 0;
  std::optional<QString> error_;
  QList<DesignerChip*> tabChips_;
  QVBoxLayout* contentHost_ = nullptr;
  QPointer<QWidget> content_;
  // Lives as long as the controls, so that its text survives rebuilds.
  QWidget* hexRow_ = nullptr;
  QLineEdit* hex_ = nullptr;
  QLabel* hexError_ = nullptr;
};

}  // namespace qor
