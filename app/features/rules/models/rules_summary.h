#pragma once

#include <QString>

namespace qor {

struct JourneyTopic;

// A topic's one line under its closed heading: the first sentence of its
// first paragraph without the bold marks, cut to 110 characters a reader
// sees ("…" after the first 107); empty for a topic without paragraphs.
QString rulesTopicSummary(const JourneyTopic& topic);

// A flowchart step's one line: its detail text up to its first ".".
QString rulesStepLine(const QString& detail);

}  // namespace qor
