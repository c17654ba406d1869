#include "app/core/team_card/kit_card/kit_card_enums.h"

namespace qor {

const QList<KitCardVariant>& allKitCardVariants() {
  static const QList<KitCardVariant> all{KitCardVariant::team, KitCardVariant::rider, KitCardVariant::staff};
  return all;
}

const QList<KitCardPreset>& allKitCardPresets() {
  static const QList<KitCardPreset> all{KitCardPreset::band, KitCardPreset::trading, KitCardPreset::sash,
                                        KitCardPreset::fullKit};
  return all;
}

const QList<KitCardFinish>& allKitCardFinishes() {
  static const QList<KitCardFinish> all{KitCardFinish::matte, KitCardFinish::foil, KitCardFinish::holo};
  return all;
}

const QList<KitCardCrop>& allKitCardCrops() {
  static const QList<KitCardCrop> all{KitCardCrop::shoulders, KitCardCrop::chest, KitCardCrop::hem};
  return all;
}

const QList<KitCardDesignerTab>& allKitCardDesignerTabs() {
  static const QList<KitCardDesignerTab> all{KitCardDesignerTab::layout, KitCardDesignerTab::stats,
                                             KitCardDesignerTab::finish, KitCardDesignerTab::back};
  return all;
}

QString label(KitCardVariant variant) {
  switch (variant) {
    case KitCardVariant::team:
      return QStringLiteral("Team card");
    case KitCardVariant::rider:
      return QStringLiteral("Rider card");
    case KitCardVariant::staff:
      return QStringLiteral("Staff card");
  }
  return {};
}

QString label(KitCardPreset preset) {
  switch (preset) {
    case KitCardPreset::band:
      return QStringLiteral("Kit band");
    case KitCardPreset::trading:
      return QStringLiteral("Trading card");
    case KitCardPreset::sash:
      return QStringLiteral("Sash");
    case KitCardPreset::fullKit:
      return QStringLiteral("Full kit");
  }
  return {};
}

QString label(KitCardFinish finish) {
  switch (finish) {
    case KitCardFinish::matte:
      return QStringLiteral("Matte");
    case KitCardFinish::foil:
      return QStringLiteral("Foil");
    case KitCardFinish::holo:
      return QStringLiteral("Holo");
  }
  return {};
}

QString label(KitCardCrop crop) {
  switch (crop) {
    case KitCardCrop::shoulders:
      return QStringLiteral("Shoulders");
    case KitCardCrop::chest:
      return QStringLiteral("Chest");
    case KitCardCrop::hem:
      return QStringLiteral("Hem");
  }
  return {};
}

QString label(KitCardDesignerTab tab) {
  switch (tab) {
    case KitCardDesignerTab::layout:
      return QStringLiteral("Layout");
    case KitCardDesignerTab::stats:
      return QStringLiteral("Stats");
    case KitCardDesignerTab::finish:
      return QStringLiteral("Finish");
    case KitCardDesignerTab::back:
      return QStringLiteral("Back");
  }
  return {};
}

QString description(KitCardPreset preset) {
  switch (preset) {
    case KitCardPreset::band:
      return QStringLiteral("Fabric down one side");
    case KitCardPreset::trading:
      return QStringLiteral("Portrait, face on the line");
    case KitCardPreset::sash:
      return QStringLiteral("A diagonal kit strip");
    case KitCardPreset::fullKit:
      return QStringLiteral("All fabric, calm plate");
  }
  return {};
}

QString description(KitCardFinish finish) {
  switch (finish) {
    case KitCardFinish::matte:
      return QStringLiteral("Soft print");
    case KitCardFinish::foil:
      return QStringLiteral("Metal name + rim");
    case KitCardFinish::holo:
      return QStringLiteral("Rainbow sheen");
  }
  return {};
}

bool landscape(KitCardPreset preset) {
  return preset != KitCardPreset::trading;
}

double centreY(KitCardCrop crop) {
  switch (crop) {
    case KitCardCrop::shoulders:
      return 72.0;
    case KitCardCrop::chest:
      return 124.0;
    case KitCardCrop::hem:
      return 196.0;
  }
  return 124.0;
}

QString wireName(KitCardVariant variant) {
  switch (variant) {
    case KitCardVariant::team:
      return QStringLiteral("team");
    case KitCardVariant::rider:
      return QStringLiteral("rider");
    case KitCardVariant::staff:
      return QStringLiteral("staff");
  }
  return {};
}

QString wireName(KitCardPreset preset) {
  switch (preset) {
    case KitCardPreset::band:
      return QStringLiteral("band");
    case KitCardPreset::trading:
      return QStringLiteral("trading");
    case KitCardPreset::sash:
      return QStringLiteral("sash");
    case KitCardPreset::fullKit:
      return QStringLiteral("full_kit");
  }
  return {};
}

QString wireName(KitCardFinish finish) {
  switch (finish) {
    case KitCardFinish::matte:
      return QStringLiteral("matte");
    case KitCardFinish::foil:
      return QStringLiteral("foil");
    case KitCardFinish::holo:
      return QStringLiteral("holo");
  }
  return {};
}

QString wireName(KitCardCrop crop) {
  switch (crop) {
    case KitCardCrop::shoulders:
      return QStringLiteral("shoulders");
    case KitCardCrop::chest:
      return QStringLiteral("chest");
    case KitCardCrop::hem:
      return QStringLiteral("hem");
  }
  return {};
}

std::optional<KitCardPreset> kitCardPresetFromWire(const QString& text) {
  for (KitCardPreset p : allKitCardPresets())
    if (wireName(p) == text) return p;
  return std::nullopt;
}

std::optional<KitCardFinish> kitCardFinishFromWire(const QString& text) {
  for (KitCardFinish f : allKitCardFinishes())
    if (wireName(f) == text) return f;
  return std::nullopt;
}

std::optional<KitCardCrop> kitCardCropFromWire(const QString& text) {
  for (KitCardCrop c : allKitCardCrops())
    if (wireName(c) == text) return c;
  return std::nullopt;
}

}  // namespace qor
