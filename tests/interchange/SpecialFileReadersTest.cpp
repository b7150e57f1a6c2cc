// Every reader of an import file refuses what is not a regular file at once, with a message that
// says so: a FIFO put in place of an import file must not hang the import.
#include "interchange/DosImport.h"
#include "interchange/XmlDom.h"
#include "platform/Files.h"
#include "tests/support/FakeServices.h"
#include "tests/support/SpecialFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using testing_support::SpecialFile;

struct Reader {
    const char* name;
    const char* fileName;
    // Reads the file; true when it was taken.
    std::function<bool(const QString& path)> read;
};

const Reader kReaders[] = {
    {"DOS binary item bank", "BANK.BNK",
     [](const QString& path) { return CDOSImport().OpenDOSItemBank(path) == 1; }},
    {"DOS text item bank", "BANK.TXT",
     [](const QString& path) { return CDOSImport().OpenTextItemBank(path) == 1; }},
    {"DOS test", "TEST.EXM", [](const QString& path) { return CDOSImport().OpenDOSTest(path) == 1; }},
    {"XML file", "TEST.XML",
     [](const QString& path) {
         try {
             XmlStuff::ReadXmlFile(path);
             return true;
         } catch (const std::runtime_error& error) {
             platform::Prompt().Ok(QString::fromStdString(error.what()));
             return false;
         }
     }},
};

TEST(SpecialFileReadersTest, EachReaderRefusesWhatIsNotAFile) {
    for (const Reader& reader : kReaders) {
        for (const SpecialFile kind : testing_support::kSpecialFiles) {
            testing_support::FakeServices fakes;
            fakes.prompt.AllowOkBoxes();
            QTemporaryDir folder;
            const QString path = QDir(folder.path()).filePath(QString::fromLatin1(reader.fileName));
            ASSERT_TRUE(testing_support::MakeSpecialFile(kind, path)) << NameOf(kind);
            EXPECT_FALSE(reader.read(path)) << reader.name << ", " << NameOf(kind);
            ASSERT_FALSE(fakes.prompt.Texts().isEmpty()) << reader.name << ", " << NameOf(kind);
            EXPECT_EQ(fakes.prompt.Texts().first(), platform::NotRegularFileMessage(path))
                << reader.name << ", " << NameOf(kind);
        }
    }
}

} // namespace
