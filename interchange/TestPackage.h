#pragma once

#include "interchange/Ptr.h"
#include "interchange/XmlDom.h"
#include "interchange/XmlSerializer.h"

#include <QString>
#include <deque>
#include <map>

// The XML test package: one test, the item bank its questions come from and the instructions it
// uses, all in attributes of the elements below (the package element in its namespace, the rest
// without one). Each class reads and writes one element kind; children are held through Ptr.

// "testPackage".
QString GetTestPackageElementName();
// "urn:schema-exambry-com:testpackage".
QString GetTestPackageNamespace();

// The package schema compiled into the program.
XmlStuff::XmlDocument LoadTestPackageSchema();
// Validates a document, or the package element within one, against the package schema; the
// result's errorCode is 0 when it is valid.
XmlStuff::XmlParseError ValidateAgainstPackageSchema(const XmlStuff::XmlDocument& document);
XmlStuff::XmlParseError ValidateAgainstPackageSchema(const XmlStuff::XmlNode& packageElement);

// Choice names order and match without regard to letter case.
struct ChoiceNameLess {
    bool operator()(const QString& a, const QString& b) const {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

// A package element without children: its element is the whole of it.
class PackageLeaf : public XmlStuff::XmlSerializer {
public:
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const final {
        return ToXmlElement(document);
    }
};

// An element of a name and an RTF value, written in that order.
class PackageNamedRtf : public PackageLeaf {
public:
    const QString& GetName() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    const QString& GetRTF() const { return rtf_; }
    void SetRTF(const QString& value) { rtf_ = value; }

    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const final;
    void FromXmlNode(const XmlStuff::XmlNode& node) final;

protected:
    explicit PackageNamedRtf(const char* elementName) : elementName_(elementName) {}

private:
    const char* elementName_;
    QString name_;
    QString rtf_;
};

class PackageTest final : public PackageLeaf {
public:
    const QString& GetName() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    const QString& GetDescription() const { return description_; }
    void SetDescription(const QString& value) { description_ = value; }
    int GetQuestionCount() const { return questionCount_; }
    void SetQuestionCount(int value) { questionCount_ = value; }
    int GetNumberOfVersions() const { return numberOfVersions_; }
    void SetNumberOfVersions(int value) { numberOfVersions_ = value; }
    bool GetScrambleQuestions() const { return scrambleQuestions_; }
    void SetScrambleQuestions(bool value) { scrambleQuestions_ = value; }
    bool GetScrambleAnswers() const { return scrambleAnswers_; }
    void SetScrambleAnswers(bool value) { scrambleAnswers_ = value; }
    const QString& GetId() const { return id_; }
    void SetId(const QString& value) { id_ = value; }

    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

private:
    QString name_;
    QString description_;
    int questionCount_ = 0;
    int numberOfVersions_ = 0;
    bool scrambleAnswers_ = false;
    bool scrambleQuestions_ = false;
    QString id_;
};

// A choice of a question; its name ("A", "B" ...) is its key in the question.
class PackageChoice final : public PackageNamedRtf {
public:
    PackageChoice() : PackageNamedRtf("choice") {}
};

class PackageKeyword final : public PackageLeaf {
public:
    const QString& GetName() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    // The keyword category's number, as text.
    const QString& GetNumber() const { return number_; }
    void SetNumber(const QString& value) { number_ = value; }

    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

private:
    QString name_;
    QString number_;
};

class PackageKeywordLabel final : public PackageLeaf {
public:
    const QString& GetName() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    int GetNumber() const { return number_; }
    void SetNumber(int value) { number_ = value; }

    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

private:
    QString name_;
    int number_ = 0;
};

// An item-bank attribute and its value.
class PackageAttribute final : public PackageNamedRtf {
public:
    PackageAttribute() : PackageNamedRtf("ibAttribute") {}
};

class PackageInstruction final : public PackageLeaf {
public:
    const QString& GetRTF() const { return rtf_; }
    void SetRTF(const QString& value) { rtf_ = value; }
    const QString& GetName() const { return name_; }
    void SetName(const QString& value) { name_ = value; }

    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

private:
    QString rtf_;
    QString name_;
};

class PackageQuestion final : public XmlStuff::XmlSerializer {
public:
    using ChoiceMap = std::map<QString, XmlStuff::Ptr<PackageChoice>, ChoiceNameLess>;
    using KeywordList = std::deque<XmlStuff::Ptr<PackageKeyword>>;

    const QString& GetText() const { return text_; }
    void SetText(const QString& value) { text_ = value; }
    const QString& GetRTF() const { return rtf_; }
    void SetRTF(const QString& value) { rtf_ = value; }
    int GetPoints() const { return points_; }
    void SetPoints(int value) { points_ = value; }
    const QString& GetAnswer() const { return answer_; }
    void SetAnswer(const QString& value) { answer_ = value; }
    int GetPenaltyPoints() const { return penaltyPoints_; }
    void SetPenaltyPoints(int value) { penaltyPoints_ = value; }
    bool GetAutomaticCredit() const { return automaticCredit_; }
    void SetAutomaticCredit(bool value) { automaticCredit_ = value; }
    bool GetPilot() const { return pilot_; }
    void SetPilot(bool value) { pilot_ = value; }
    const QString& GetAndOr() const { return andOr_; }
    void SetAndOr(const QString& value) { andOr_ = value; }
    const QString& GetReferenceRTF() const { return referenceRTF_; }
    void SetReferenceRTF(const QString& value) { referenceRTF_ = value; }
    const QString& GetExplanationRTF() const { return explanationRTF_; }
    void SetExplanationRTF(const QString& value) { explanationRTF_ = value; }
    const QString& GetName() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    // Question type in the online services' numbering: 1 Multiple-Choice, 2 True-False,
    // 3 Fill-In, 4 and 5 Essay/Problem.
    int GetType() const { return type_; }
    void SetType(int value) { type_ = value; }
    const QString& GetSid() const { return sid_; }
    void SetSid(const QString& value) { sid_ = value; }
    const QString& GetId() const { return id_; }
    void SetId(const QString& value) { id_ = value; }

    // The choices by name, in ascending order of their names (letter case ignored).
    const ChoiceMap& GetChoices() const { return choices_; }
    // The choice of that name (letter case ignored); empty when there is none.
    XmlStuff::Ptr<PackageChoice> FindChoice(const QString& name) const;
    // Adds a choice under its name. A name already present (letter case ignored) keeps its key as
    // first spelled and now holds the new choice.
    void AddChoice(const XmlStuff::Ptr<PackageChoice>& choice);
    void ClearChoices() { choices_.clear(); }

    const KeywordList& GetKeywords() const { return keywords_; }
    KeywordList& GetKeywords() { return keywords_; }

    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const override;
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

private:
    QString text_;
    QString rtf_;
    int points_ = 1;
    QString answer_;
    int penaltyPoints_ = 0;
    bool automaticCredit_ = false;
    bool pilot_ = false;
    QString andOr_;
    QString referenceRTF_;
    QString explanationRTF_;
    QString name_;
    int type_ = 0;
    QString sid_;
    QString id_;
    ChoiceMap choices_;
    KeywordList keywords_;
};

class PackageObjective final : public XmlStuff::XmlSerializer {
public:
    using QuestionList = std::deque<XmlStuff::Ptr<PackageQuestion>>;

    const QString& GetName() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    const QString& GetDescription() const { return description_; }
    void SetDescription(const QString& value) { description_ = value; }
    const QuestionList& GetQuestions() const { return questions_; }
    QuestionList& GetQuestions() { return questions_; }

    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const override;
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

private:
    QString name_;
    QString description_;
    QuestionList questions_;
};

class PackageItemBank final : public XmlStuff::XmlSerializer {
public:
    using ObjectiveList = std::deque<XmlStuff::Ptr<PackageObjective>>;
    using KeywordLabelList = std::deque<XmlStuff::Ptr<PackageKeywordLabel>>;
    using AttributeList = std::deque<XmlStuff::Ptr<PackageAttribute>>;

    const QString& GetName() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    const QString& GetDescription() const { return description_; }
    void SetDescription(const QString& value) { description_ = value; }
    int GetQuestionCount() const { return questionCount_; }
    void SetQuestionCount(int value) { questionCount_ = value; }
    const ObjectiveList& GetObjectives() const { return objectives_; }
    ObjectiveList& GetObjectives() { return objectives_; }
    const KeywordLabelList& GetKeywordLabels() const { return keywordLabels_; }
    KeywordLabelList& GetKeywordLabels() { return keywordLabels_; }
    const AttributeList& GetAttributes() const { return attributes_; }
    AttributeList& GetAttributes() { return attributes_; }

    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const override;
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

private:
    QString name_;
    QString description_;
    int questionCount_ = 0;
    ObjectiveList objectives_;
    KeywordLabelList keywordLabels_;
    AttributeList attributes_;
};

class TestPackage final : public XmlStuff::XmlSerializer {
public:
    using InstructionList = std::deque<XmlStuff::Ptr<PackageInstruction>>;

    const QString& GetCreatedBy() const { return createdBy_; }
    void SetCreatedBy(const QString& value) { createdBy_ = value; }
    const QString& GetVersion() const { return version_; }
    void SetVersion(const QString& value) { version_ = value; }
    // The RTF header the package's RTF values are completed with; empty keeps the program's.
    const QString& GetRTFHeader() const { return rtfHeader_; }
    void SetRTFHeader(const QString& value) { rtfHeader_ = value; }
    // Empty when the package has no test / item bank.
    const XmlStuff::Ptr<PackageTest>& GetTest() const { return test_; }
    void SetTest(const XmlStuff::Ptr<PackageTest>& value) { test_ = value; }
    const XmlStuff::Ptr<PackageItemBank>& GetItemBank() const { return itemBank_; }
    void SetItemBank(const XmlStuff::Ptr<PackageItemBank>& value) { itemBank_ = value; }
    const InstructionList& GetInstructions() const { return instructions_; }
    InstructionList& GetInstructions() { return instructions_; }

    // The package element, in the package namespace; a new document is made for a null one.
    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const override;
    // Reads a package element. While it reads, a non-empty "RTFHeader" is the program's RTF
    // header; the header is put back however the reading ends.
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

    // A document whose document element is this package, ready to be saved or validated.
    XmlStuff::XmlDocument ToXmlDocument() const;

private:
    QString createdBy_;
    QString version_;
    QString rtfHeader_;
    XmlStuff::Ptr<PackageTest> test_;
    XmlStuff::Ptr<PackageItemBank> itemBank_;
    InstructionList instructions_;
};
