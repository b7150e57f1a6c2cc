#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

namespace architecture {

// One folder of the source tree ("richtext/rtf", "tests/support") and the folders it links to.
struct FolderLinks {
    QString folder;
    QStringList links;
};

// The tiers of the source tree: which folder may include which. A folder may include its own
// headers and those of every folder it links to, directly or through the folders those link to.
//
// A test folder tests/<name> that is not in the table stands for the source folder <name> ('_' for
// '/': tests/richtext_rtf for richtext/rtf). It may include what its source folder may, its own
// files, and every test support folder (tests/support...) whose source folders its source folder
// reaches: a test of a lower tier cannot pull in a higher one through a fixture.
class TierTable {
public:
    explicit TierTable(std::vector<FolderLinks> folders);

    // The folder a file belongs to, from its path relative to the top of the tree: the longest
    // folder of the table that holds it, else the test folder that holds it; empty for a file of no
    // known folder.
    QString FolderOf(const QString& relativePath) const;
    // Every folder the code of the folder may include, the folder itself with them; empty for a
    // folder of no tier.
    std::set<QString> Reachable(const QString& folder) const;
    // The folders whose links lead back to themselves.
    QStringList Cycles() const;
    // The top-level folders of the tree that hold code of some tier.
    QStringList TopFolders() const;

private:
    std::set<QString> Closure(const QString& folder) const;
    QString SourceFolderOfTest(const QString& testFolder) const;

    std::map<QString, QStringList> links_;
};

// An include that goes against the tiers, or a file of no tier (include and target empty).
struct Violation {
    QString file; // relative to the top of the tree
    int line = 0;
    QString include;
    QString from;
    QString to;

    QString Describe() const;
};

// Reads every .h and .cpp file below the top folders of the table and gives the includes that
// name a file of the tree outside what the including file's folder may include. A quoted include
// is looked up beside the including file first, then at the top of the tree (as the compiler's
// include path does); an angle include only at the top. Includes of no file of the tree (Qt, the
// C++ library) are not checked.
std::vector<Violation> FindViolations(const QString& root, const TierTable& table);

} // namespace architecture
