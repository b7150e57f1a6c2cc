#pragma once

#include "interchange/TestPackage.h"
#include "tests/support/PrintQString.h"

#include <QString>
#include <functional>

namespace package_testing {

// The RTF header every test starts and ends with.
inline const QString kInitialRtfHeader = QStringLiteral("{\\rtf1\\ansi");

// A package holding a test, three instructions and an item bank with two objectives whose
// questions cover every question type code (1 to 5, and one the import would refuse), with
// choices, keywords, keyword labels and item-bank attributes. RTF values are complete documents.
TestPackage FullPackage();

// Expects the two packages to hold the same values. A question's RTF is compared with
// questionRtf(the first package's RTF), since reading completes it once more.
void ExpectSamePackage(const TestPackage& expected, const TestPackage& actual,
                       const std::function<QString(const QString&)>& questionRtf);

// Writes the package to text and reads it back from a document loaded from that text.
TestPackage WrittenAndRead(const TestPackage& package);

// The package element of a document: its document element, or the first package element below it.
XmlStuff::XmlNode FindPackageElement(const XmlStuff::XmlDocument& document);

} // namespace package_testing
