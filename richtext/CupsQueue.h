#pragma once

#include <QString>

// What a print job asks of a CUPS queue: the Print dialog's choices for a file of finished pages.
struct CCupsChoices {
    enum class Sides { OneSided, LongEdge, ShortEdge };

    QString printer; // the queue's name; empty: the default queue
    QString title;   // the job's name in the queue
    int copies = 1;
    bool collate = true;
    Sides sides = Sides::OneSided;
    QString media; // the paper by its PPD name ("Letter", "A4"); empty: the queue's own
};

// Hands a PDF file to a CUPS queue through the CUPS library, as one job with the choices as its
// options. The server is the one the CUPS client settings name (the CUPS_SERVER variable, the
// user's client.conf, else the local scheduler).
class CCupsQueue {
public:
    // The job's id in the queue, or 0 with the scheduler's reason in error.
    static int Submit(const QString& pdfPath, const CCupsChoices& choices, QString& error);
};
