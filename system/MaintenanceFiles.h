#pragma once

#include <QString>
#include <functional>
#include <optional>

// The files the maintenance operations of the system object walk over: the system databases of
// the data folder, and the item banks and tests listed in the main and test-list databases.
namespace maintenance {

// One listed item bank or test: its name and stored path (without extension).
struct ListedFile {
    QString name;
    QString storedPath;
};

// The native path of a system database of the folder ("Main.MDB"), its name matched without regard
// to case.
QString SystemFile(const QString& folder, const QString& name);

// The native file of a stored path + suffix inside the data folder. A stored path that starts with
// the data folder itself (as files of older releases hold them) loses it first. No value when the
// rest is not made of plain names inside the data folder, except for a full path whose real file
// (once "..", "." and links are resolved) exists inside the real data folder: that file is taken.
// A full path that leads anywhere else gives no value, so that nothing outside is touched.
std::optional<QString> ListedFilePath(const QString& dataFolder, const QString& storedPath,
                                      const QString& suffix);

// The text of such a file in messages: the stored path + suffix as stored.
QString DisplayedFile(const QString& storedPath, const QString& suffix);

// Opens a short-lived main database (item banks) or test-list database (tests) of the folder for
// every user and calls visit for each row in order: 1 when every row gave 1, else the status of
// the opening, of a row read, or of the first visit that did not give 1.
using Visitor = std::function<int(const ListedFile&)>;
using Walk = int (*)(const QString& folder, const Visitor& visit);
int ForEachItemBank(const QString& folder, const Visitor& visit);
int ForEachTest(const QString& folder, const Visitor& visit);

// The ".V40" copy beside a database file.
QString CompactedCopyPath(const QString& file);

} // namespace maintenance
