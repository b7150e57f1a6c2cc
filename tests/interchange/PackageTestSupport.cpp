/*
 * Builds a fixed, densely filled package and compares packages field by field for the interchange
 * tests. FullPackage holds a test, three instructions, and an item bank with question types 1 to 6
 * spread over two objectives. Its values carry markup, control characters, RTF escapes and
 * non-ASCII text. ExpectSamePackage walks the header fields, test, instructions and item bank in
 * order, and an ASSERT stops it at any size or presence mismatch. The caller supplies how reading
 * changes each question's RTF. WrittenAndRead and FindPackageElement give the write-then-parse
 * path that the fuzz tests use.
 */
#include "PackageTestSupport.h"

#include "interchange/XmlHelpers.h"

#include <gtest/gtest.h>

using namespace XmlStuff;

namespace package_testing {
namespace {

Ptr<PackageChoice> Choice(const QString& name, const QString& rtf) {
    Ptr<PackageChoice> choice = MakePtr<PackageChoice>();
    choice->SetName(name);
    choice->SetRTF(rtf);
    return choice;
}

Ptr<PackageKeyword> Keyword(const QString& name, const QString& number) {
    Ptr<PackageKeyword> keyword = MakePtr<PackageKeyword>();
    keyword->SetName(name);
    keyword->SetNumber(number);
    return keyword;
}

// Field values come from the type so the questions differ: points are type + 1, the penalty is -2
// only for type 1, automatic credit is on for even types, pilot only for type 3, and there is no
// reference for type 4. For example, type 2 gives points 3, penalty 0 and credit true.
Ptr<PackageQuestion> Question(int type, const QString& name) {
    Ptr<PackageQuestion> q = MakePtr<PackageQuestion>();
    q->SetType(type);
    q->SetName(name);
    q->SetText(name + QStringLiteral(" as plain text\r\nsecond line"));
    q->SetRTF(QStringLiteral("{\\rtf1\\ansi {\\b %1} \\u233? caf\\'e9\\par}").arg(name));
    q->SetPoints(type + 1);
    q->SetPenaltyPoints(type == 1 ? -2 : 0);
    q->SetAutomaticCredit(type % 2 == 0);
    q->SetPilot(type == 3);
    q->SetReferenceRTF(type == 4 ? QString() : QStringLiteral("{\\rtf1 Chapter %1}").arg(type));
    q->SetExplanationRTF(QStringLiteral("{\\rtf1 Because <%1> & \"so\"}").arg(type));
    q->SetSid(QStringLiteral("S%1").arg(type));
    q->SetId(QStringLiteral("Q-%1").arg(type));
    switch (type) {
    case 1: // Multiple-Choice
        q->SetAnswer(QStringLiteral("AC"));
        q->SetAndOr(QStringLiteral("or"));
        // Letters are added out of order and one in lower case, so ordering and case in choice
        // keys are tested.
        for (const char* letter : {"D", "a", "C", "B", "E"})
            q->AddChoice(Choice(QLatin1String(letter),
                                QStringLiteral("{\\rtf1 choice %1}").arg(QLatin1String(letter))));
        break;
    case 2: // True-False
        q->SetAnswer(QStringLiteral("A"));
        q->SetAndOr(QStringLiteral("and"));
        q->AddChoice(Choice(QStringLiteral("A"), QStringLiteral("{\\rtf1 True}")));
        q->AddChoice(Choice(QStringLiteral("B"), QStringLiteral("{\\rtf1 False}")));
        break;
    case 3: // Fill-In
        q->SetAnswer(QStringLiteral("Paris\nParis, France"));
        break;
    default: // Essay/Problem, and codes the import refuses
        q->SetAnswer(QString());
        break;
    }
    q->GetKeywords().push_back(Keyword(QStringLiteral("Geography"), QStringLiteral("1")));
    q->GetKeywords().push_back(Keyword(QStringLiteral("Level \u00e9"), QStringLiteral("8")));
    return q;
}

// e is the expected question and a the one read back. Only the question RTF goes through
// questionRtf; the reference and explanation RTF must come back unchanged.
void ExpectSameQuestion(const PackageQuestion& e, const PackageQuestion& a,
                        const std::function<QString(const QString&)>& questionRtf) {
    SCOPED_TRACE(e.GetName().toStdString());
    EXPECT_EQ(a.GetText(), e.GetText());
    EXPECT_EQ(a.GetRTF(), questionRtf(e.GetRTF()));
    EXPECT_EQ(a.GetPoints(), e.GetPoints());
    EXPECT_EQ(a.GetAnswer(), e.GetAnswer());
    EXPECT_EQ(a.GetPenaltyPoints(), e.GetPenaltyPoints());
    EXPECT_EQ(a.GetAutomaticCredit(), e.GetAutomaticCredit());
    EXPECT_EQ(a.GetPilot(), e.GetPilot());
    EXPECT_EQ(a.GetAndOr(), e.GetAndOr());
    EXPECT_EQ(a.GetReferenceRTF(), e.GetReferenceRTF());
    EXPECT_EQ(a.GetExplanationRTF(), e.GetExplanationRTF());
    EXPECT_EQ(a.GetName(), e.GetName());
    EXPECT_EQ(a.GetType(), e.GetType());
    EXPECT_EQ(a.GetSid(), e.GetSid());
    EXPECT_EQ(a.GetId(), e.GetId());
    // The ASSERT returns before the loop on a size mismatch, so the paired iterators never run
    // past the shorter map.
    ASSERT_EQ(a.GetChoices().size(), e.GetChoices().size());
    for (auto ei = e.GetChoices().begin(), ai = a.GetChoices().begin(); ei != e.GetChoices().end();
         ++ei, ++ai) {
        // A key keeps the spelling it was first added with; written and read again it takes the
        // spelling of the choice that replaced it.
        EXPECT_EQ(ai->first.toCaseFolded(), ei->first.toCaseFolded());
        EXPECT_EQ(ai->second->GetName(), ei->second->GetName());
        EXPECT_EQ(ai->second->GetRTF(), ei->second->GetRTF());
    }
    ASSERT_EQ(a.GetKeywords().size(), e.GetKeywords().size());
    for (std::size_t i = 0; i < e.GetKeywords().size(); ++i) {
        EXPECT_EQ(a.GetKeywords()[i]->GetName(), e.GetKeywords()[i]->GetName());
        EXPECT_EQ(a.GetKeywords()[i]->GetNumber(), e.GetKeywords()[i]->GetNumber());
    }
}

} // namespace

// Question types o * 3 + 1 through o * 3 + 3 put types 1 to 3 in the first objective and 4 to 6 in
// the second, six in all, matching both question counts of 6.
TestPackage FullPackage() {
    TestPackage package;
    package.SetCreatedBy(QStringLiteral("ExambryWIN"));
    package.SetVersion(QStringLiteral("6.5"));
    package.SetRTFHeader(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"));

    Ptr<PackageTest> test = MakePtr<PackageTest>();
    test->SetName(QStringLiteral("Unit 3 \u2013 Europe"));
    test->SetDescription(QStringLiteral("Capitals, rivers\tand <mountains>"));
    test->SetQuestionCount(6);
    test->SetNumberOfVersions(4);
    test->SetScrambleQuestions(true);
    test->SetScrambleAnswers(false);
    test->SetId(QStringLiteral("T-77"));
    package.SetTest(test);

    for (int i = 1; i <= 3; ++i) {
        Ptr<PackageInstruction> instruction = MakePtr<PackageInstruction>();
        instruction->SetName(QStringLiteral("Section %1").arg(i));
        // Instruction 2 has empty RTF, so an empty value is also written and read.
        instruction->SetRTF(i == 2 ? QString()
                                   : QStringLiteral("{\\rtf1 Read section %1 carefully.\\par}").arg(i));
        package.GetInstructions().push_back(instruction);
    }

    Ptr<PackageItemBank> bank = MakePtr<PackageItemBank>();
    bank->SetName(QStringLiteral("Geography"));
    bank->SetDescription(QStringLiteral("Grade 7 \u00e9dition"));
    bank->SetQuestionCount(6);
    for (int o = 0; o < 2; ++o) {
        Ptr<PackageObjective> objective = MakePtr<PackageObjective>();
        objective->SetName(QStringLiteral("Objective %1").arg(o + 1));
        // The second objective's description is empty.
        objective->SetDescription(o == 0 ? QStringLiteral("Europe") : QString());
        for (int type = o * 3 + 1; type <= o * 3 + 3; ++type)
            objective->GetQuestions().push_back(Question(type, QStringLiteral("Q%1").arg(type)));
        bank->GetObjectives().push_back(objective);
    }
    for (int n = 1; n <= 3; ++n) {
        Ptr<PackageKeywordLabel> label = MakePtr<PackageKeywordLabel>();
        label->SetName(QStringLiteral("Label %1").arg(n));
        label->SetNumber(n);
        bank->GetKeywordLabels().push_back(label);
    }
    for (const char* name : {"State", "Subject"}) {
        Ptr<PackageAttribute> attribute = MakePtr<PackageAttribute>();
        attribute->SetName(QLatin1String(name));
        attribute->SetRTF(QStringLiteral("{\\rtf1 %1 value}").arg(QLatin1String(name)));
        bank->GetAttributes().push_back(attribute);
    }
    package.SetItemBank(bank);
    return package;
}

void ExpectSamePackage(const TestPackage& e, const TestPackage& a,
                       const std::function<QString(const QString&)>& questionRtf) {
    EXPECT_EQ(a.GetCreatedBy(), e.GetCreatedBy());
    EXPECT_EQ(a.GetVersion(), e.GetVersion());
    EXPECT_EQ(a.GetRTFHeader(), e.GetRTFHeader());

    // Presence must match before either side is dereferenced; when the expected package has a
    // test, the read one has one too.
    ASSERT_EQ(a.GetTest().IsEmpty(), e.GetTest().IsEmpty());
    if (const PackageTest* et = e.GetTest().Get()) {
        const PackageTest& at = *a.GetTest();
        EXPECT_EQ(at.GetName(), et->GetName());
        EXPECT_EQ(at.GetDescription(), et->GetDescription());
        EXPECT_EQ(at.GetQuestionCount(), et->GetQuestionCount());
        EXPECT_EQ(at.GetNumberOfVersions(), et->GetNumberOfVersions());
        EXPECT_EQ(at.GetScrambleQuestions(), et->GetScrambleQuestions());
        EXPECT_EQ(at.GetScrambleAnswers(), et->GetScrambleAnswers());
        EXPECT_EQ(at.GetId(), et->GetId());
    }

    ASSERT_EQ(a.GetInstructions().size(), e.GetInstructions().size());
    for (std::size_t i = 0; i < e.GetInstructions().size(); ++i) {
        EXPECT_EQ(a.GetInstructions()[i]->GetName(), e.GetInstructions()[i]->GetName());
        EXPECT_EQ(a.GetInstructions()[i]->GetRTF(), e.GetInstructions()[i]->GetRTF());
    }

    // The same presence check guards the item bank dereference below.
    ASSERT_EQ(a.GetItemBank().IsEmpty(), e.GetItemBank().IsEmpty());
    const PackageItemBank* eb = e.GetItemBank().Get();
    if (eb == nullptr)
        return;
    const PackageItemBank& ab = *a.GetItemBank();
    EXPECT_EQ(ab.GetName(), eb->GetName());
    EXPECT_EQ(ab.GetDescription(), eb->GetDescription());
    EXPECT_EQ(ab.GetQuestionCount(), eb->GetQuestionCount());
    ASSERT_EQ(ab.GetObjectives().size(), eb->GetObjectives().size());
    for (std::size_t o = 0; o < eb->GetObjectives().size(); ++o) {
        const PackageObjective& eo = *eb->GetObjectives()[o];
        const PackageObjective& ao = *ab.GetObjectives()[o];
        EXPECT_EQ(ao.GetName(), eo.GetName());
        EXPECT_EQ(ao.GetDescription(), eo.GetDescription());
        ASSERT_EQ(ao.GetQuestions().size(), eo.GetQuestions().size());
        for (std::size_t q = 0; q < eo.GetQuestions().size(); ++q)
            ExpectSameQuestion(*eo.GetQuestions()[q], *ao.GetQuestions()[q], questionRtf);
    }
    ASSERT_EQ(ab.GetKeywordLabels().size(), eb->GetKeywordLabels().size());
    for (std::size_t i = 0; i < eb->GetKeywordLabels().size(); ++i) {
        EXPECT_EQ(ab.GetKeywordLabels()[i]->GetName(), eb->GetKeywordLabels()[i]->GetName());
        EXPECT_EQ(ab.GetKeywordLabels()[i]->GetNumber(), eb->GetKeywordLabels()[i]->GetNumber());
    }
    ASSERT_EQ(ab.GetAttributes().size(), eb->GetAttributes().size());
    for (std::size_t i = 0; i < eb->GetAttributes().size(); ++i) {
        EXPECT_EQ(ab.GetAttributes()[i]->GetName(), eb->GetAttributes()[i]->GetName());
        EXPECT_EQ(ab.GetAttributes()[i]->GetRTF(), eb->GetAttributes()[i]->GetRTF());
    }
}

TestPackage WrittenAndRead(const TestPackage& package) {
    // The package goes through its text form and is parsed again, as a saved file would be.
    const XmlDocument reread = LoadXmlFromString(package.ToXmlDocument().Xml());
    TestPackage result;
    result.FromXmlNode(FindPackageElement(reread));
    return result;
}

// Binds prefix ns1 to the package namespace and looks for the package element as the root first,
// then anywhere below some element. The result is a null node when neither query matches.
XmlNode FindPackageElement(const XmlDocument& document) {
    document.SetSelectionNamespaces(QStringLiteral("xmlns:ns1='%1'").arg(GetTestPackageNamespace()));
    const XmlNode root = document.SelectSingleNode(QStringLiteral("ns1:%1").arg(GetTestPackageElementName()));
    return root.IsNull()
               ? document.SelectSingleNode(QStringLiteral("//*/ns1:%1").arg(GetTestPackageElementName()))
               : root;
}

} // namespace package_testing
