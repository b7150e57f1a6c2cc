// Random packages must survive writing and reading unchanged, and random or mutated documents must
// never crash the loader, the schema check or the package readers. A document the schema admits
// must also read without error.
#include "PackageTestSupport.h"
#include "interchange/TestPackage.h"
#include "interchange/XmlException.h"
#include "interchange/XmlHelpers.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace XmlStuff;
using package_testing::kInitialRtfHeader;

namespace {

// Wraps one seeded mt19937 that every helper draws from, so a seed gives the same sequence on each
// run; adding or reordering a draw changes all later values for that seed.
class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}

    // Uniform over 0 to n - 1, so n must be positive. Chance(30) is true when Below(100) is 0 to
    // 29, that is 30 in 100 draws.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    bool Chance(int percent) { return Below(100) < percent; }
    // Spans the full int range, so points and counts can reach the extremes.
    int AnyInt() {
        return std::uniform_int_distribution<int>(std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max())(engine_);
    }

    // Text of characters XML can carry, markup and RTF characters included.
    QString Text(int maxLength = 24) {
        static const QString pool = QStringLiteral("abcXYZ019 <>&\"'\\{}\r\n\t;:=/-\u00e9\u00a0\u20ac\u4e2d");
        QString text;
        // The length counts draws, not code units. With maxLength 24 there are 0 to 24 draws, and
        // each surrogate pair adds two code units, so size() can exceed maxLength.
        const int length = Below(maxLength + 1);
        for (int i = 0; i < length; ++i) {
            if (Chance(3))
                text += QStringLiteral("\U0001F600"); // a surrogate pair
            else
                text += pool.at(Below(static_cast<int>(pool.size())));
        }
        return text;
    }

    // Empty or a complete RTF document, which reading leaves as it is.
    QString Rtf() { return Chance(25) ? QString() : QStringLiteral("{\\rtf1 ") + Text() + QLatin1Char('}'); }

    std::mt19937& Engine() { return engine_; }

private:
    std::mt19937 engine_;
};

// Fills every field of a question with random values. The question RTF is plain text half the
// time, so the completion applied on reading is tested on non-RTF text too.
Ptr<PackageQuestion> RandomQuestion(Random& random) {
    Ptr<PackageQuestion> q = MakePtr<PackageQuestion>();
    q->SetText(random.Text());
    q->SetRTF(random.Chance(50) ? random.Text() : random.Rtf());
    q->SetPoints(random.AnyInt());
    q->SetAnswer(random.Text(5));
    q->SetPenaltyPoints(random.AnyInt());
    q->SetAutomaticCredit(random.Chance(50));
    q->SetPilot(random.Chance(50));
    q->SetAndOr(random.Chance(50) ? QStringLiteral("and") : QStringLiteral("or"));
    q->SetReferenceRTF(random.Rtf());
    q->SetExplanationRTF(random.Rtf());
    q->SetName(random.Text(10));
    // Below(9) - 1 gives -1 through 7.
    q->SetType(random.Below(9) - 1);
    q->SetSid(random.Text(4));
    q->SetId(random.Text(4));
    // Names that differ in more than letter case, so that each keeps its spelling as key.
    QSet<QString> used;
    // Up to six attempts; a name equal to an earlier one after case folding is skipped, so a
    // question can end with fewer choices.
    for (int c = random.Below(7); c > 0; --c) {
        const QString name = random.Text(2);
        if (used.contains(name.toCaseFolded()))
            continue;
        used.insert(name.toCaseFolded());
        Ptr<PackageChoice> choice = MakePtr<PackageChoice>();
        choice->SetName(name);
        choice->SetRTF(random.Rtf());
        q->AddChoice(choice);
    }
    for (int k = random.Below(4); k > 0; --k) {
        Ptr<PackageKeyword> keyword = MakePtr<PackageKeyword>();
        keyword->SetName(random.Text(8));
        // Usually a single digit, otherwise random text, so keyword numbers that are not numeric
        // also go through writing and reading.
        keyword->SetNumber(random.Chance(80) ? QString::number(random.Below(9)) : random.Text(3));
        q->GetKeywords().push_back(keyword);
    }
    return q;
}

// Each optional part appears by chance: RTF header 50%, test 70%, item bank 80%, and 0 to 3
// instructions. Packages lacking any of these parts are therefore written and read as well.
TestPackage RandomPackage(Random& random) {
    TestPackage package;
    package.SetCreatedBy(random.Text(12));
    package.SetVersion(random.Text(4));
    if (random.Chance(50))
        package.SetRTFHeader(random.Chance(50) ? QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}")
                                               : QStringLiteral("{\\rtf1\\mac"));
    if (random.Chance(70)) {
        Ptr<PackageTest> test = MakePtr<PackageTest>();
        test->SetName(random.Text());
        test->SetDescription(random.Text());
        test->SetQuestionCount(random.AnyInt());
        // 0 to 29 versions.
        test->SetNumberOfVersions(random.Below(30));
        test->SetScrambleQuestions(random.Chance(50));
        test->SetScrambleAnswers(random.Chance(50));
        test->SetId(random.Text(6));
        package.SetTest(test);
    }
    for (int i = random.Below(4); i > 0; --i) {
        Ptr<PackageInstruction> instruction = MakePtr<PackageInstruction>();
        instruction->SetName(random.Text(20));
        instruction->SetRTF(random.Rtf());
        package.GetInstructions().push_back(instruction);
    }
    if (random.Chance(80)) {
        Ptr<PackageItemBank> bank = MakePtr<PackageItemBank>();
        bank->SetName(random.Text());
        bank->SetDescription(random.Text());
        bank->SetQuestionCount(random.AnyInt());
        for (int o = random.Below(4); o > 0; --o) {
            Ptr<PackageObjective> objective = MakePtr<PackageObjective>();
            objective->SetName(random.Text());
            objective->SetDescription(random.Text());
            for (int q = random.Below(5); q > 0; --q)
                objective->GetQuestions().push_back(RandomQuestion(random));
            bank->GetObjectives().push_back(objective);
        }
        for (int l = random.Below(5); l > 0; --l) {
            Ptr<PackageKeywordLabel> label = MakePtr<PackageKeywordLabel>();
            label->SetName(random.Text());
            label->SetNumber(random.AnyInt());
            bank->GetKeywordLabels().push_back(label);
        }
        for (int a = random.Below(4); a > 0; --a) {
            Ptr<PackageAttribute> attribute = MakePtr<PackageAttribute>();
            attribute->SetName(random.Text(8));
            attribute->SetRTF(random.Rtf());
            bank->GetAttributes().push_back(attribute);
        }
        package.SetItemBank(bank);
    }
    return package;
}

// What reading makes of a question's RTF in this package.
std::function<QString(const QString&)> QuestionRtfAfterReading(const TestPackage& package) {
    // Reading puts the package header in front of each question's RTF, or kInitialRtfHeader when
    // the package has none. It adds a space unless the header ends with "}" and closes with
    // \par\pard\par}. For example, header {\rtf1\mac with RTF abc gives {\rtf1\mac
    // abc\par\pard\par}.
    const QString header = package.GetRTFHeader().isEmpty() ? kInitialRtfHeader : package.GetRTFHeader();
    return [header](const QString& rtf) {
        return header + (header.endsWith(QLatin1Char('}')) ? QString() : QStringLiteral(" ")) + rtf +
               QStringLiteral("\\par\\pard\\par}");
    };
}

// Each round writes a random package, requires the schema to admit it, reads it back and compares.
// The loop stops at the first failing round so the trace names it.
TEST(PackageFuzzTest, RandomPackagesSurviveWritingAndReading) {
    // A fixed seed makes every run draw the same packages, so a failing round can be reproduced.
    Random random(20240611);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const TestPackage package = RandomPackage(random);
        const XmlDocument written = package.ToXmlDocument();
        const XmlParseError validation = ValidateAgainstPackageSchema(written);
        ASSERT_FALSE(validation.Failed()) << GetParseErrorText(validation).toStdString();

        TestPackage reread;
        reread.FromXmlNode(package_testing::FindPackageElement(LoadXmlFromString(written.Xml())));
        package_testing::ExpectSamePackage(package, reread, QuestionRtfAfterReading(package));
        // GetRtfHeader is global state, and it must be back at kInitialRtfHeader after a read.
        ASSERT_EQ(GetRtfHeader(), kInitialRtfHeader);
        if (HasFailure())
            break;
    }
}

TEST(PackageFuzzTest, TextsXmlCannotCarryAreRefusedWhenWriting) {
    TestPackage package = package_testing::FullPackage();
    package.GetItemBank()->GetObjectives().at(0)->GetQuestions().at(0)->SetName(QStringLiteral("bell\x07"));
    EXPECT_THROW(package.ToXmlDocument(), XmlDomError);
}

// Fragments spliced into documents: markup, entities, numbers and flags the readers refuse.
const char* const kFragments[] = {
    "<",
    ">",
    "&",
    "&amp;",
    "&#0;",
    "&#x10FFFF;",
    "\"",
    "'",
    "/>",
    "</itembank>",
    "<test scrambleQuestions='yes' questionCount='x'/>",
    "<itembank><objective><question points='abc'/></objective></itembank>",
    "<choice name='a' RTF='x'/>",
    "<choice name='A'/>",
    "<keyword number='three'/>",
    "<keywordLabel number='three'/>",
    "<instruction RTF='plain'/>",
    " RTFHeader='{\\rtf1}' ",
    " points='2147483648' ",
    " type='-1' ",
    "<![CDATA[x]]>",
    "<!-- c -->",
    "<?pi x?>",
    "<!DOCTYPE r [<!ENTITY e 'x'>]>",
    "&e;",
    " xmlns='urn:schema-exambry-com:testpackage' ",
    " xmlns:tp='urn:other' ",
    "<tp:testPackage xmlns:tp='urn:schema-exambry-com:testpackage'>",
    "</tp:testPackage>",
    "\xC3\xA9",
    "\xF0\x9F\x98\x80",
};

// Attribute values the readers or the schema treat specially.
const char* const kValues[] = {"",           "abc",        "TRUE",       "False",          "yes", "1",
                               "-1",         "2147483647", "2147483648", " 12 ",           "2.5", "1e3",
                               "{\\rtf1 x}", "{\\RT",      "plain",      "&amp;&lt;&#65;", "a",   "A",
                               "3"};

// Changes that keep the document well-formed: an attribute's value replaced or the attribute
// dropped, an empty element dropped or repeated.
QString MutatedValues(QString text, Random& random) {
    // Matches a space, a letter-only attribute name as capture 1 and a double-quoted value;
    // single-quoted attributes are not matched.
    static const QRegularExpression attribute(QStringLiteral(R"re( ([A-Za-z]+)="[^"]*")re"));
    // Matches a self-closing element with no markup inside it.
    static const QRegularExpression element(QStringLiteral(R"re(<[A-Za-z]+[^<>]*/>)re"));
    // One to four changes. The text is scanned again each time because the previous replacement
    // moves the offsets.
    for (int changes = 1 + random.Below(4); changes > 0; --changes) {
        const bool onAttribute = random.Chance(70);
        QList<QRegularExpressionMatch> matches;
        for (auto it = (onAttribute ? attribute : element).globalMatch(text); it.hasNext();)
            matches << it.next();
        // When nothing of the chosen kind is left, the changes made so far are returned.
        if (matches.isEmpty())
            return text;
        const QRegularExpressionMatch m = matches.at(random.Below(static_cast<int>(matches.size())));
        QString replacement;
        // For an attribute, the value is replaced from kValues 80% of the time and otherwise the
        // empty replacement drops the attribute. For an element, it is doubled or dropped with
        // equal chance.
        if (onAttribute && random.Chance(80))
            replacement =
                QStringLiteral(" %1=\"%2\"")
                    .arg(m.captured(1),
                         QString::fromUtf8(kValues[random.Below(static_cast<int>(std::size(kValues)))]));
        else if (!onAttribute && random.Chance(50))
            replacement = m.captured(0) + m.captured(0);
        text.replace(m.capturedStart(), m.capturedLength(), replacement);
    }
    return text;
}

// Half the time this makes the well-formed changes; otherwise it edits the UTF-8 bytes, which can
// break both the markup and the encoding.
QString Mutated(const QString& text, Random& random) {
    if (random.Chance(50))
        return MutatedValues(text, random);
    QByteArray bytes = text.toUtf8();
    for (int changes = 1 + random.Below(3); changes > 0; --changes) {
        // at may equal the size, meaning the end: an insert there appends, and a remove there
        // changes nothing.
        const int at = random.Below(static_cast<int>(bytes.size()) + 1);
        switch (random.Below(5)) {
        case 0: // delete a run
            bytes.remove(at, 1 + random.Below(20));
            break;
        case 1: // duplicate a run
            bytes.insert(at,
                         bytes.mid(random.Below(static_cast<int>(bytes.size()) + 1), 1 + random.Below(60)));
            break;
        case 2: // a random byte
            // Any byte value can go in, so invalid UTF-8 reaches fromUtf8, which turns it into
            // replacement characters.
            bytes.insert(at, static_cast<char>(random.Below(256)));
            break;
        default: // a fragment
            bytes.insert(at, kFragments[random.Below(static_cast<int>(std::size(kFragments)))]);
            break;
        }
    }
    return QString::fromUtf8(bytes);
}

// Loads, finds, validates and reads a document. Failures must be the layer's own exceptions; a
// document the schema admits must read, and what it reads must survive writing and reading.
void ReadAsPackage(const QString& text) {
    // Only XmlDomError, XmlException and std::runtime_error are caught below. Any other exception
    // escapes and fails the test.
    try {
        const XmlDocument document = LoadXmlFromString(text);
        const XmlNode element = package_testing::FindPackageElement(document);
        // A document without a package element is not a failure.
        if (element.IsNull())
            return;
        // Validity is recorded before reading, because a read failure is allowed only for a
        // document the schema refused.
        const bool valid = !ValidateAgainstPackageSchema(element).Failed();
        TestPackage package;
        try {
            package.FromXmlNode(element);
        } catch (const std::exception& e) {
            EXPECT_FALSE(valid) << "an admitted package failed to read: " << e.what() << "\n"
                                << text.toStdString();
            return;
        }
        // Values completed with a header that is no RTF are completed again on the next read.
        if (!package.GetRTFHeader().isEmpty() &&
            !package.GetRTFHeader().startsWith(QLatin1String("{\\rt"), Qt::CaseInsensitive))
            return;
        // A package that was read must then survive writing and reading, compared with the same
        // RTF completion as the random-package test.
        const TestPackage reread = package_testing::WrittenAndRead(package);
        package_testing::ExpectSamePackage(package, reread, QuestionRtfAfterReading(package));
    } catch (const XmlDomError&) {
    } catch (const XmlException&) {
    } catch (const std::runtime_error&) {
    }
    // Reached after a full round trip or a caught exception; the early returns skip this check.
    EXPECT_EQ(GetRtfHeader(), kInitialRtfHeader);
}

TEST(PackageFuzzTest, MutatedPackagesNeverCrash) {
    Random random(7);
    // One full package and two random ones; round % 3 cycles through them.
    const QString seeds[] = {
        package_testing::FullPackage().ToXmlDocument().Xml(),
        RandomPackage(random).ToXmlDocument().Xml(),
        RandomPackage(random).ToXmlDocument().Xml(),
    };
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        ReadAsPackage(Mutated(seeds[round % std::size(seeds)], random));
        if (HasFailure())
            break;
    }
}

// Each document has 0 to 39 pieces, about 60% fragments and the rest random text. Half are wrapped
// in a package element, so the schema check and the readers see the junk, not only
// FindPackageElement.
TEST(PackageFuzzTest, RandomDocumentsNeverCrash) {
    Random random(99);
    for (int round = 0; round < 500; ++round) {
        QString text;
        for (int parts = random.Below(40); parts > 0; --parts)
            text += random.Chance(60)
                        ? QString::fromUtf8(kFragments[random.Below(static_cast<int>(std::size(kFragments)))])
                        : random.Text(6);
        if (random.Chance(50))
            text = QStringLiteral("<tp:testPackage xmlns:tp='urn:schema-exambry-com:testpackage'>") + text +
                   QStringLiteral("</tp:testPackage>");
        ReadAsPackage(text);
        if (HasFailure())
            break;
    }
}

} // namespace
