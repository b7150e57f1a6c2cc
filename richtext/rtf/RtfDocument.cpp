/*
 * Keeps two invariants of the model as it is built up: tab stops stay sorted by position with no
 * position twice, and adjacent text in one format merges into one run.
 */
#include "richtext/rtf/RtfDocument.h"

#include <algorithm>

namespace rtf {

void ParagraphFormat::AddTabStop(TabStop stop) {
    const auto at = std::lower_bound(tabs.begin(), tabs.end(), stop.position,
                                     [](const TabStop& t, int position) { return t.position < position; });
    if (at != tabs.end() && at->position == stop.position) {
        *at = stop;
        return;
    }
    if (static_cast<int>(tabs.size()) >= kMaxTabStops)
        return;
    tabs.insert(at, stop);
}

void Paragraph::AppendText(const QString& text, const CharFormat& format) {
    if (text.isEmpty())
        return;
    markFormat = format;
    if (!content.empty()) {
        // Only a Run at the end can take the text, so after a picture or object a new run starts.
        if (auto* last = std::get_if<Run>(&content.back()); last && last->format == format) {
            last->text += text;
            return;
        }
    }
    content.emplace_back(Run{text, format});
}

} // namespace rtf
