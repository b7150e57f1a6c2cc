/*
 * Checks a source tree's include directions against a table of folder links. TierTable keeps each
 * folder's direct links in a sorted map. FolderOf maps a file to its folder, and Reachable turns a
 * folder into the set of folders it may include by way of Closure. Cycles and TopFolders answer
 * questions about the table itself. FindViolations walks the files of the top folders, works out
 * each file's folder and allowed set once, resolves each include line to a file of the tree, and
 * reports every target whose folder lies outside that set.
 */
#include "tests/architecture/IncludeChecker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <utility>

namespace architecture {

namespace {

const QString kTests = QStringLiteral("tests/");
const QString kTestSupport = QStringLiteral("tests/support");

// The trailing '/' keeps "model" from holding "modelling/X.h". "model" still holds "model/ui/X.h",
// and FolderOf settles that by taking the longest folder.
bool Holds(const QString& folder, const QString& relativePath) {
    return relativePath.startsWith(folder + u'/');
}

// The file of the tree an include names, relative to the top; empty for a file outside the tree.
QString ResolveInclude(const QString& root, const QString& includingFile, bool quoted, const QString& name) {
    // A path that cleanPath leaves starting with "../" climbs above the top, so it never counts as
    // a file of the tree, even when it exists.
    const auto isFileOfTree = [&root](const QString& relative) {
        return !relative.startsWith(QStringLiteral("../")) && QFileInfo(root + u'/' + relative).isFile();
    };
    if (quoted) {
        // For "../model/Test.h" in platform/Paths.cpp this cleans to "model/Test.h", which then
        // resolves like any other file of the tree.
        const QString beside = QDir::cleanPath(QFileInfo(includingFile).path() + u'/' + name);
        if (isFileOfTree(beside))
            return beside;
    }
    const QString fromTop = QDir::cleanPath(name);
    return isFileOfTree(fromTop) ? fromTop : QString();
}

} // namespace

TierTable::TierTable(std::vector<FolderLinks> folders) {
    for (FolderLinks& entry : folders)
        links_[entry.folder] = std::move(entry.links);
}

QString TierTable::FolderOf(const QString& relativePath) const {
    QString best;
    for (const auto& [folder, links] : links_)
        if (Holds(folder, relativePath) && folder.size() > best.size())
            best = folder;
    // A table folder always wins; only a path under tests/ that no table folder holds is tried as
    // a test folder.
    if (!best.isEmpty() || !relativePath.startsWith(kTests))
        return best;
    const QStringList parts = relativePath.split(u'/');
    // tests/Loose.cpp has only two parts and gets no folder. tests/reports/X.cpp gets
    // tests/reports only when "reports" is a folder of the table.
    if (parts.size() < 3)
        return {};
    const QString testFolder = kTests + parts.at(1);
    return SourceFolderOfTest(testFolder).isEmpty() ? QString() : testFolder;
}

QString TierTable::SourceFolderOfTest(const QString& testFolder) const {
    // tests/richtext_rtf gives richtext/rtf. A name that turns back into tests/..., such as
    // tests/tests_support, is refused, so a test folder never stands for a support folder.
    QString name = testFolder.mid(kTests.size());
    name.replace(u'_', u'/');
    return !name.startsWith(kTests) && links_.count(name) ? name : QString();
}

// Worklist walk: each folder is queued only when it is first inserted, so link cycles end. A
// folder missing from the table is reached but adds no links.
std::set<QString> TierTable::Closure(const QString& folder) const {
    std::set<QString> reached{folder};
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const auto found = links_.find(pending.takeLast());
        if (found == links_.end())
            continue;
        for (const QString& link : found->second)
            if (reached.insert(link).second)
                pending << link;
    }
    return reached;
}

std::set<QString> TierTable::Reachable(const QString& folder) const {
    if (links_.count(folder))
        return Closure(folder);
    const QString source = SourceFolderOfTest(folder);
    if (source.isEmpty())
        return {};
    std::set<QString> reached = Closure(source);
    // Copied before any support folder is merged, so each support folder is judged only against
    // the source's reach and never widened by another's.
    const std::set<QString> sourceReach = reached;
    reached.insert(folder);
    for (const auto& [support, links] : links_) {
        if (support != kTestSupport && !Holds(kTestSupport, support))
            continue;
        const std::set<QString> supportReach = Closure(support);
        // Example: for tests/richtext_rtf the source reach is richtext/rtf, model and platform.
        // tests/support reaches only platform besides itself and is let in;
        // tests/support/datafolder reaches system and is left out.
        const bool withinReach = std::all_of(supportReach.begin(), supportReach.end(), [&](const QString& f) {
            return f.startsWith(kTests) || sourceReach.count(f);
        });
        if (withinReach)
            reached.insert(supportReach.begin(), supportReach.end());
    }
    return reached;
}

QStringList TierTable::Cycles() const {
    QStringList cycles;
    for (const auto& [folder, links] : links_) {
        for (const QString& link : links) {
            // A folder is listed once, in map order, when any of its links reaches it again. For
            // a→b→c→a all three are listed, while d, which only leads into the cycle, is not.
            if (Closure(link).count(folder)) {
                cycles << folder;
                break;
            }
        }
    }
    return cycles;
}

QStringList TierTable::TopFolders() const {
    QStringList tops;
    for (const auto& [folder, links] : links_) {
        // The first path part: "richtext/rtf" and "richtext" both give "richtext", which is kept
        // once.
        const QString top = folder.section(u'/', 0, 0);
        if (!tops.contains(top))
            tops << top;
    }
    return tops;
}

QString Violation::Describe() const {
    // A file of no folder has an empty include, so its line and folders are not printed.
    if (include.isEmpty())
        return QStringLiteral("%1: a file of no folder of the tier table").arg(file);
    return QStringLiteral("%1:%2 includes %3: %4 may not include %5")
        .arg(file)
        .arg(line)
        .arg(include, from, to);
}

std::vector<Violation> FindViolations(const QString& root, const TierTable& table) {
    // Group 1 captures the opening '<' or '"', which decides the lookup; group 2 captures the
    // name.
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    const QDir top(root);
    QStringList files;
    // Only files under the first parts of table folders are read; a file elsewhere in the root is
    // neither checked nor reported.
    for (const QString& folder : table.TopFolders()) {
        QDirIterator it(top.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << top.relativeFilePath(it.next());
    }
    // Sorted so that violations come in path order, which the tests compare against.
    files.sort();

    std::vector<Violation> violations;
    std::map<QString, std::set<QString>> reachable;
    for (const QString& file : files) {
        const QString from = table.FolderOf(file);
        if (from.isEmpty()) {
            violations.push_back({file, 0, {}, {}, {}});
            continue;
        }
        // Reachable is computed once per folder and reused for every file of that folder.
        if (!reachable.count(from))
            reachable[from] = table.Reachable(from);
        const std::set<QString>& allowed = reachable[from];

        QFile source(top.filePath(file));
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
            violations.push_back({file, 0, QStringLiteral("(unreadable)"), from, {}});
            continue;
        }
        QTextStream in(&source);
        for (int number = 1; !in.atEnd(); ++number) {
            const QRegularExpressionMatch match = includeLine.match(in.readLine());
            if (!match.hasMatch())
                continue;
            const QString name = match.captured(2);
            const QString target = ResolveInclude(root, file, match.captured(1) == u'"', name);
            // An include of no file of the tree, or of a tree file that belongs to no folder, is
            // skipped rather than reported.
            const QString to = target.isEmpty() ? QString() : table.FolderOf(target);
            if (!to.isEmpty() && !allowed.count(to))
                violations.push_back({file, number, name, from, to});
        }
    }
    return violations;
}

} // namespace architecture
