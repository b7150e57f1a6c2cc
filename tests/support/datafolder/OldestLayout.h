#pragma once

#include "tests/support/datafolder/DataFolderFixture.h"

#include <QString>

namespace testing_support {

// Turns a data folder into one written by the oldest release: the columns and tables of the 4.X
// and 6.5 layouts are dropped from the system databases and from every listed item bank and test
// (the administration database keeps six columns, the test list's index allows duplicates), and
// every stored path (users' folders, item-bank paths in the main database and in each item bank's
// own record, test paths) becomes a full path: `root` followed by the path as stored. The listed
// files must be inside the data folder beforehand. Failures are reported to the running test.
void MakeOldestLayout(const DataFolderFixture& data, const QString& root);

} // namespace testing_support
