#pragma once

#include <QString>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QWidget;

// The read-only "Last" and "Cumulative" columns of the question editor's analysis pages: a header
// row, then one line per figure with its label and two narrow edits named edit<id>.
class CAnalysisColumns {
public:
    // The header row, in a grid added to the end of the page's layout.
    void Create(QWidget* page, QBoxLayout* layout);
    // The next line: the label, then the edits edit<lastId> and edit<cumulativeId>.
    void AddLine(QWidget* label, int lastId, int cumulativeId);
    void SetTexts(int line, const QString& last, const QString& cumulative);
    // The line's label and both edits.
    void SetLineVisible(int line, bool visible);

private:
    struct Line {
        QWidget* label;
        QLineEdit* last;
        QLineEdit* cumulative;
    };

    QWidget* page_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::vector<Line> lines_;
};
