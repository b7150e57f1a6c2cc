/*
 * Submits a PDF file to a CUPS queue. It picks the named printer or the CUPS default, collects the
 * job's options in a holder that frees them on every return, and calls cupsPrintFile2 on the
 * default server connection. The caller gets the job id, or 0 with the CUPS error text.
 */
#include "richtext/CupsQueue.h"

#include <QFile>
#include <algorithm>
#include <cups/cups.h>

namespace {

// The options of a job, freed with it.
class Options {
public:
    Options() = default;
    // cupsAddOption can move the array, so the holder keeps the latest pointer and count and frees
    // both together.
    ~Options() { cupsFreeOptions(count_, options_); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    void Add(const char* name, const QByteArray& value) {
        count_ = cupsAddOption(name, value.constData(), count_, &options_);
    }
    int Count() const { return count_; }
    cups_option_t* Get() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

const char* SidesName(CCupsChoices::Sides sides) {
    switch (sides) {
    case CCupsChoices::Sides::LongEdge:
        return "two-sided-long-edge";
    case CCupsChoices::Sides::ShortEdge:
        return "two-sided-short-edge";
    case CCupsChoices::Sides::OneSided:
        break;
    }
    return "one-sided";
}

} // namespace

int CCupsQueue::Submit(const QString& pdfPath, const CCupsChoices& choices, QString& error) {
    // An empty choice asks CUPS for its default destination; with no default the name stays empty
    // and the job is refused below.
    const QByteArray printer =
        choices.printer.isEmpty() ? QByteArray(cupsGetDefault()) : choices.printer.toUtf8();
    if (printer.isEmpty()) {
        error = QStringLiteral("No printer is chosen.");
        return 0;
    }
    Options options;
    // A copy count below 1 is sent as 1, so 0 or -3 both print one copy.
    options.Add("copies", QByteArray::number(std::max(1, choices.copies)));
    options.Add("collate", choices.collate ? "true" : "false");
    options.Add("sides", SidesName(choices.sides));
    if (!choices.media.isEmpty())
        options.Add("media", choices.media.toUtf8());
    options.Add("document-format", "application/pdf");
    const int job =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.constData(), QFile::encodeName(pdfPath).constData(),
                       choices.title.toUtf8().constData(), options.Count(), options.Get());
    // The error text is read right after the failed call, while it still describes that call.
    if (job == 0)
        error = QString::fromUtf8(cupsLastErrorString());
    return job;
}
