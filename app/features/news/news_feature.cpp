#include "app/core/feature/feature_registry.h"
#include "app/features/news/screens/news_site_screen.h"

namespace qor {

// The league's news at "/news-site", read from the table the admins write.
void installNewsFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("NewsSiteScreen"), [](const ScreenRequest&) { return new NewsSiteScreen(); });
}

}  // namespace qor
