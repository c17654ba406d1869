#pragma once

// What other features use of the journey: the help texts' light markup
// (JourneyRichText, JourneyPoints, journeySpans), which the league rules page
// and the race radio help page show their lines with, and the "How it works"
// topics in their order (JourneyContent::topics, JourneyContent::topic), which
// make up the rules page.
#include "app/features/journey/models/journey_content.h"
#include "app/features/journey/views/journey_rich_text.h"
