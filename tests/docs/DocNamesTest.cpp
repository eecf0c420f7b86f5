// The pages under docs/ name where each rule lives: a file, and after it in the same point the
// functions, classes and constants of that file. A maintainer follows such a name to the one reader
// of a rule, so a name that no longer stands where a page says is a fault of the page.
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A point of a page: a list item with its continued lines, a heading, or a paragraph. A name
// belongs to the file named before it in its own point.
QStringList Points(const QString& page) {
    QStringList points;
    QString point;
    const auto end = [&] {
        if (!point.trimmed().isEmpty())
            points << point;
        point.clear();
    };
    for (const QString& line : page.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(QLatin1String("- ")) ||
            trimmed.startsWith(QLatin1String("* ")))
            end();
        point += line + u'\n';
        if (trimmed.startsWith(u'#'))
            end();
    }
    end();
    return points;
}

// The words that begin a statement, never a declaration.
const QSet<QString>& StatementWords() {
    static const QSet<QString> words = {"return",    "else",  "case",   "if",    "while",  "for",
                                        "switch",    "throw", "delete", "new",   "emit",   "Q_EMIT",
                                        "co_return", "goto",  "do",     "using", "typedef"};
    return words;
}

// Whether `text` (a file's source) defines `name` without its qualifiers: a function or method (its
// name after a type at the start of a line, never a call), a class, a struct, an enumeration or a
// namespace (not only declared ahead), or a constant. A definition written with a qualifier
// ("void Window::Close(") counts only where that qualifier is `owner`, or where no owner is asked.
bool DefinesUnqualified(const QString& text, const QString& name, const QString& owner) {
    const QString word = QRegularExpression::escape(name);
    static const QRegularExpression typeWords(
        QStringLiteral(R"(^\s*(?:template\s*<[^;{}]*>\s*)?(?:[A-Za-z_][\w:]*(?:<[^;{}]*>)?[\s*&]+)+$)"));
    static const QRegularExpression qualifier(QStringLiteral(R"((\w+)::$)"));
    static const QRegularExpression separator(QStringLiteral(R"([\s<*&])"));
    const QRegularExpression use(QStringLiteral(R"((?<![\w~])%1\s*\()").arg(word));
    for (auto match = use.globalMatch(text); match.hasNext();) {
        const qsizetype at = match.next().capturedStart();
        const qsizetype lineStart = text.lastIndexOf(u'\n', at) + 1;
        QString before = text.mid(lineStart, at - lineStart);
        if (const QRegularExpressionMatch qualified = qualifier.match(before); qualified.hasMatch()) {
            if (!owner.isEmpty() && qualified.captured(1) != owner)
                continue;
            before.chop(qualified.capturedLength());
        }
        const QString first = before.trimmed().section(separator, 0, 0);
        if (typeWords.match(before).hasMatch() && !StatementWords().contains(first))
            return true;
    }
    const QRegularExpression type(
        QStringLiteral(R"(\b(?:class|struct|enum(?:\s+class)?|namespace)\s+%1\b(?!\s*;))").arg(word));
    const QRegularExpression constant(
        QStringLiteral(R"(\b(?:constexpr|const)\b[^;(){}]*\b%1\s*[={])").arg(word));
    return type.match(text).hasMatch() || constant.match(text).hasMatch();
}

// Whether `text` defines `name` ("Outer::Inner::name" or "name"): the qualified name begins a
// definition at the start of a line ("void Outer::name("), or its last part is defined where every
// qualifier stands as a namespace or a class of the file.
bool Defines(const QString& text, const QString& name) {
    QStringList parts = name.split(QStringLiteral("::"));
    const QString last = parts.takeLast();
    if (parts.isEmpty())
        return DefinesUnqualified(text, last, QString());
    const QRegularExpression outOfLine(
        QStringLiteral(R"(^(?:[A-Za-z_][^;=(\n]*?[\s*&])?%1\s*\()").arg(QRegularExpression::escape(name)),
        QRegularExpression::MultilineOption);
    if (outOfLine.match(text).hasMatch())
        return true;
    for (const QString& part : parts) {
        const QRegularExpression scope(QStringLiteral(R"(\b(?:class|struct|namespace)\s+%1\b(?!\s*;))")
                                           .arg(QRegularExpression::escape(part)));
        if (!scope.match(text).hasMatch())
            return false;
    }
    return DefinesUnqualified(text, last, parts.last());
}

// The anchor a heading gets: lower case, its punctuation dropped, blanks as "-".
QString Anchor(const QString& heading) {
    QString anchor;
    for (const QChar c : heading.trimmed().toLower())
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            anchor += c;
        else if (c == u' ')
            anchor += u'-';
    return anchor;
}

QSet<QString> Anchors(const QString& page) {
    QSet<QString> anchors;
    static const QRegularExpression heading(QStringLiteral(R"(^#+\s+(.*)$)"),
                                            QRegularExpression::MultilineOption);
    for (auto match = heading.globalMatch(page); match.hasNext();)
        anchors << Anchor(match.next().captured(1));
    return anchors;
}

struct Check {
    QStringList problems;
    int names = 0; // the names found where their pages say
};

// Checks the links of `page` (a file under `root`) to the pages under docs/: each page exists and
// has the heading its anchor names.
void CheckLinks(const QString& root, const QString& pagePath, Check& check) {
    static const QRegularExpression link(
        QStringLiteral(R"(\]\(((?:\.\./)?(?:docs/)?[\w.-]+\.md)(?:#([\w-]+))?\))"));
    const QFileInfo page(root + u'/' + pagePath);
    for (auto match = link.globalMatch(ReadText(page.filePath())); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QString target = QDir::cleanPath(page.dir().filePath(found.captured(1)));
        if (!QFileInfo(target).isFile()) {
            check.problems << pagePath + ": no page " + found.captured(1);
            continue;
        }
        if (!found.captured(2).isEmpty() && !Anchors(ReadText(target)).contains(found.captured(2)))
            check.problems << pagePath + ": no heading " + found.captured(1) + "#" + found.captured(2);
    }
}

// Every file and name the pages under `root`/docs write in backticks, and every link of the README
// and of those pages to them. A text in backticks with a blank in it (a command) is no name.
Check CheckDocs(const QString& root) {
    Check check;
    static const QRegularExpression source(QStringLiteral(R"(\.(?:cpp|h|md|html|txt)$)"));
    static const QRegularExpression path(QStringLiteral(R"(^[\w.-]+(?:/[\w.-]*)*$)"));
    static const QRegularExpression name(QStringLiteral(R"(^~?[A-Za-z_]\w*(?:::~?[A-Za-z_]\w*)*$)"));
    QHash<QString, QString> sources;
    const QStringList pages =
        QDir(root + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}, QDir::Files);
    if (pages.isEmpty())
        check.problems << QStringLiteral("no page under docs/");
    for (const QString& pageName : pages) {
        const QString pagePath = QStringLiteral("docs/") + pageName;
        CheckLinks(root, pagePath, check);
        for (const QString& point : Points(ReadText(root + u'/' + pagePath))) {
            // The file the names that follow belong to; a file that is not there was told once.
            QString file;
            bool fileMissing = false;
            const QStringList spans = point.split(u'`');
            for (qsizetype i = 1; i < spans.size(); i += 2) {
                const QString& token = spans.at(i);
                if (token.contains(QRegularExpression(QStringLiteral(R"(\s)"))))
                    continue;
                if (path.match(token).hasMatch() &&
                    (token.contains(u'/') || source.match(token).hasMatch())) {
                    const QFileInfo info(root + u'/' + token);
                    fileMissing = !info.exists();
                    if (fileMissing)
                        check.problems << pagePath + ": no file " + token;
                    file = info.isDir() ? QString() : token;
                } else if (name.match(token).hasMatch()) {
                    if (fileMissing)
                        continue;
                    if (file.isEmpty()) {
                        check.problems << pagePath + ": " + token + " follows no file in its point";
                        continue;
                    }
                    if (!sources.contains(file))
                        sources.insert(file, ReadText(root + u'/' + file));
                    if (Defines(sources.value(file), token))
                        ++check.names;
                    else
                        check.problems << pagePath + ": " + file + " defines no " + token;
                }
            }
        }
    }
    CheckLinks(root, QStringLiteral("README.md"), check);
    return check;
}

TEST(DocNames, EveryFileAndNameTheDocsWriteStandsWhereTheySay) {
    const Check check = CheckDocs(QStringLiteral(TREVA_SOURCE_DIR));
    EXPECT_EQ(check.problems, QStringList());
    EXPECT_GT(check.names, 0);
}

// The check itself, over a tree of its own: each way a name can move from where a page says.
TEST(DocNames, ANameThatMovesOrIsRenamedIsFound) {
    const QString source = QStringLiteral(
        "namespace Store {\n"
        "namespace {\n"
        "bool Helper(int x) {\n    return x > 0;\n}\n"
        "} // namespace\n"
        "void Save(const QString& name) {\n    Helper(1);\n    Other(2);\n}\n"
        "constexpr int Bound = 10;\n"
        "} // namespace Store\n"
        "class Guard : public QObject {\n"
        "    bool eventFilter(QObject* watched, QEvent* event) override {\n        return false;\n    }\n"
        "};\n"
        "void Window::Close(bool now) {\n    Store::Save(\"x\");\n}\n"
        "Window::Window(QWidget* parent) : QWidget(parent) {}\n");
    const struct {
        const char* page;
        int problems;
    } cases[] = {
        {"- Saves. `lib/Store.cpp` `Store::Save`, `Store::Helper`, `Store::Bound`, `Guard`\n", 0},
        {"- Members. `lib/Store.cpp` `Guard::eventFilter`, `Window::Close`, `Window::Window`\n", 0},
        {"- Folders and files. `lib/` `lib/Store.cpp` `Save`\n", 0},
        {"- Two files. `lib/Store.cpp` `Store::Save`; `lib/Other.cpp` `Store::Save`\n", 1},
        {"- Renamed. `lib/Store.cpp` `Store::Load`\n", 1},
        {"- Only called here. `lib/Store.cpp` `Store::Other`, `Other`\n", 2},
        {"- Another scope. `lib/Store.cpp` `Archive::Save`, `Guard::Close`\n", 2},
        {"- A file moved. `lib/Moved.cpp` `Store::Save`\n", 1},
        {"- No file. `Store::Save`\n", 1},
        {"- The name is in the next point. `lib/Store.cpp`\n- `Store::Save`\n", 1},
        {"- A command is no name. `scripts/try word` `Store::Save`\n", 1},
        {"## Topic\n\nSee [it](guarantees.md#topic) and [gone](guarantees.md#gone).\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("lib")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("docs")));
        for (const auto& [file, text] :
             {std::pair<QString, QString>{"lib/Store.cpp", source},
              {"docs/guarantees.md", QString::fromUtf8(c.page)},
              {"README.md", QStringLiteral("[What holds](docs/guarantees.md)\n")}}) {
            QFile out(root.filePath(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
        }
        const Check check = CheckDocs(root.path());
        EXPECT_EQ(check.problems.size(), c.problems) << check.problems.join(u'\n').toStdString();
    }
}

} // namespace
