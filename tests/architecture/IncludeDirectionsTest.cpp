// Include directions: every source and test file includes only headers of its own folder and of the
// folders below it that its folder links to. The table below is the one statement of the tiers.
#include "tests/architecture/IncludeChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using architecture::FindViolations;
using architecture::TierTable;
using architecture::Violation;

// Which folder links which; a folder may include what it links to, directly or through them.
// The design's tiers, with three links the code has besides: the online client builds on the XML
// helpers of interchange/, the shell, the dialogs and the rich-edit control use the data model's
// widgets (message boxes, the font registry), and the shell runs the online service's commands and
// the importers.
TierTable Tiers() {
    return TierTable({
        // GUI tier.
        {"app", {"shell", "dialogs", "richtext", "richtext/image", "model/ui", "interchange", "online"}},
        {"shell", {"dialogs", "richtext", "system", "model/ui", "online", "interchange", "richtext/image"}},
        {"dialogs", {"richtext", "system", "model/ui"}},
        {"richtext", {"richtext/rtf", "model/ui", "richtext/image"}},
        {"richtext/image", {"richtext/rtf"}},
        {"model/ui", {"model"}},
        // Headless tier.
        {"interchange", {"system", "richtext/rtf"}},
        {"online", {"interchange", "system", "richtext/rtf"}},
        {"richtext/rtf", {"model", "platform"}},
        {"system", {"database", "richtext/rtf", "model"}},
        {"database", {"model"}},
        {"model", {"platform"}},
        {"platform", {}},
        // Programs, benchmarks and test support. Each tests/<folder> stands for its folder.
        {"tools", {"system"}},
        {"bench", {"shell", "richtext", "interchange", "online", "tests/support/datafolder"}},
        {"tests/support", {"platform"}},
        {"tests/support/datafolder", {"system", "tests/support"}},
        {"tests/support/rtf", {"richtext/rtf", "tests/support"}},
        {"tests/support/online", {"online", "tests/support"}},
        {"tests/support/widgets", {"tests/support"}},
        {"tests/support/spell", {"richtext", "tests/support"}},
        {"tests/architecture", {}},
    });
}

TEST(IncludeDirectionsTest, EveryFileIncludesOnlyWhatItsFolderLinksTo) {
    const std::vector<Violation> violations = FindViolations(QStringLiteral(EXAMBRY_SOURCE_DIR), Tiers());
    for (const Violation& violation : violations)
        ADD_FAILURE() << violation.Describe().toStdString();
    EXPECT_TRUE(violations.empty());
}

TEST(IncludeDirectionsTest, DependenciesPointDownwardOnly) {
    EXPECT_TRUE(Tiers().Cycles().isEmpty()) << Tiers().Cycles().join(u' ').toStdString();
}

void Write(const QTemporaryDir& tree, const QString& relative, const QByteArray& text) {
    const QString path = tree.filePath(relative);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A small tree of one file that includes one header: whether the tiers let it.
TEST(IncludeCheckerTest, IncludesAreJudgedByTheFoldersOfBothFiles) {
    struct Case {
        const char* file;
        const char* header;    // the file included, or null for none of the tree
        const char* include;   // as written after #include
        const char* refusedAs; // "from -> to", or null when the include is allowed
    } cases[] = {
        {"richtext/rtf/Composer.cpp", "system/BankSystem.h", "\"system/BankSystem.h\"",
         "richtext/rtf -> system"},
        {"model/Question.cpp", "database/AdoHelper.h", "\"database/AdoHelper.h\"", "model -> database"},
        {"model/Question.h", "model/ui/FontResources.h", "\"model/ui/FontResources.h\"", "model -> model/ui"},
        {"database/Table.cpp", "system/DataPaths.h", "<system/DataPaths.h>", "database -> system"},
        {"platform/Paths.cpp", "model/Test.h", "\"../model/Test.h\"", "platform -> model"},
        {"tests/richtext_rtf/ReportTest.cpp", "tests/system/Support.h", "\"tests/system/Support.h\"",
         "tests/richtext_rtf -> tests/system"},
        {"tests/richtext_rtf/ReportTest.cpp", "tests/support/datafolder/DataFolderFixture.h",
         "\"tests/support/datafolder/DataFolderFixture.h\"",
         "tests/richtext_rtf -> tests/support/datafolder"},
        {"tests/model/QuestionTest.cpp", "database/AdoHelper.h", "\"database/AdoHelper.h\"",
         "tests/model -> database"},
        // Allowed: the folder itself, a folder below it directly or through others, a header beside
        // the file, the test support a test's library reaches, a header outside the tree.
        {"model/Question.cpp", "model/Question.h", "\"model/Question.h\"", nullptr},
        {"system/BankSystem.cpp", "platform/Paths.h", "\"platform/Paths.h\"", nullptr},
        {"model/ui/FontResources.cpp", "platform/Services.h", "\"platform/Services.h\"", nullptr},
        {"tests/richtext_rtf/RtfTest.cpp", "tests/richtext_rtf/RtfTestSupport.h", "\"RtfTestSupport.h\"",
         nullptr},
        {"tests/system/LoginTest.cpp", "tests/support/datafolder/DataFolderFixture.h",
         "\"tests/support/datafolder/DataFolderFixture.h\"", nullptr},
        {"tests/model_ui/PromptTest.cpp", "tests/support/FakeServices.h", "\"tests/support/FakeServices.h\"",
         nullptr},
        {"richtext/rtf/RtfReader.cpp", nullptr, "<QString>", nullptr},
    };
    for (const Case& c : cases) {
        const QTemporaryDir tree;
        ASSERT_TRUE(tree.isValid());
        if (c.header)
            Write(tree, QString::fromLatin1(c.header), "#pragma once\n");
        Write(tree, QString::fromLatin1(c.file), QByteArray("// a file\n#include ") + c.include + "\n");
        const std::vector<Violation> violations = FindViolations(tree.path(), Tiers());
        if (!c.refusedAs) {
            EXPECT_TRUE(violations.empty())
                << c.file << " " << c.include << ": "
                << (violations.empty() ? "" : violations[0].Describe().toStdString());
            continue;
        }
        ASSERT_EQ(violations.size(), 1u) << c.file << " " << c.include;
        EXPECT_EQ(violations[0].file, QString::fromLatin1(c.file));
        EXPECT_EQ(violations[0].line, 2);
        EXPECT_EQ(violations[0].from + " -> " + violations[0].to, QString::fromLatin1(c.refusedAs));
    }
}

TEST(IncludeCheckerTest, AFileOfNoFolderOfTheTableIsReported) {
    const QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    Write(tree, "tests/Loose.cpp", "int x;\n");
    Write(tree, "tests/reports/ReportTest.cpp", "int y;\n");
    Write(tree, "model/Fine.cpp", "int z;\n");
    const std::vector<Violation> violations = FindViolations(tree.path(), Tiers());
    ASSERT_EQ(violations.size(), 2u);
    EXPECT_EQ(violations[0].file, "tests/Loose.cpp");
    EXPECT_EQ(violations[1].file, "tests/reports/ReportTest.cpp");
    EXPECT_TRUE(violations[0].include.isEmpty());
}

TEST(TierTableTest, AFolderThatLinksBackIsACycle) {
    const TierTable table({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}});
    EXPECT_EQ(table.Cycles(), QStringList({"a", "b", "c"}));
}

} // namespace
