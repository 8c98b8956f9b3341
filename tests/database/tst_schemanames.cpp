/*
 * Scans the program's source folders for string literals that read like SQL and checks every table
 * and column they name against the declared Schema. sqlLiterals collects each such literal with
 * its file and line. tablesAndColumnsExist gathers the schema's column names and the aliases each
 * file defines with AS, then checks every literal against them. All unknown tables and columns are
 * reported together in one failure message, each as file:line and name.
 */
#include "database/Schema.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Every table and column the code names in its SQL exists in the declared schema.
class TestSchemaNames : public QObject {
    Q_OBJECT

    struct Literal { QString file; int line; QString text; };

    QList<Literal> sqlLiterals()
    {
        // Matches a double-quoted string that may contain escaped characters such as \"; group 1
        // is the text between the quotes. The scan works line by line, so only literals that open
        // and close on one line are seen.
        static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
        // A literal counts as SQL only if it holds one of these words as a whole word, in any
        // case.
        static const QRegularExpression sqlWord(QStringLiteral(R"(\b(select|insert|update|delete|where)\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
        QList<Literal> out;
        const QStringList dirs = {"database", "core", "frameworks", "printing", "mainwindow", "masterdata", "members",
                                  "purchasing", "sales", "frontcounter", "repair", "stock", "billqueries", "statistics", "accounts", "reminders", "admin"};
        for (const QString& d : dirs) {
            // QARVO_SOURCE_DIR is joined to "/" as a string literal at compile time, and each
            // folder is walked recursively for .cpp and .h files.
            QDirIterator it(QStringLiteral(QARVO_SOURCE_DIR "/") + d, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile f(path);
                // An unreadable file is skipped rather than failing the test.
                if (!f.open(QIODevice::ReadOnly)) continue;
                int n = 0;
                for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
                    ++n;
                    // Whole-line comments are skipped so that SQL quoted in them is not checked; a
                    // comment trailing code on the same line is still scanned.
                    if (line.trimmed().startsWith("//")) continue;
                    auto m = literal.globalMatch(line);
                    while (m.hasNext()) {
                        const QString text = m.next().captured(1);
                        // mid() drops the source directory and the slash after it, so messages
                        // show paths relative to the source tree.
                        if (sqlWord.match(text).hasMatch()) out.append({path.mid(int(strlen(QARVO_SOURCE_DIR)) + 1), n, text});
                    }
                }
            }
        }
        return out;
    }

private slots:
    void tablesAndColumnsExist()
    {
        const Schema& schema = Schema::instance();
        QSet<QString> columns;
        for (const TableDef& t : schema.tables())
            for (const ColumnDef& c : t.columns) columns << c.name.toLower();

        // A table reference is a name after FROM, JOIN, INTO or UPDATE that starts with one of
        // these prefixes and an underscore; names without such a prefix are not checked.
        static const QRegularExpression tableRef(QStringLiteral(R"(\b(?:from|join|into|update)\s+((?:Sys|Bs|B|S|C|WX|Wx)_\w+))"),
                                                 QRegularExpression::CaseInsensitiveOption);
        // Case-sensitive: F, an uppercase letter, and a lowercase letter somewhere after it.
        // FUnitID matches, while FROM and FUNITID do not, because they have no lowercase letter.
        static const QRegularExpression columnRef(QStringLiteral(R"(\bF[A-Z][A-Za-z0-9]*[a-z]\w*)"));
        // Names such as FTotal defined with AS are result columns absent from the schema; they are
        // collected so that they are not reported.
        static const QRegularExpression alias(QStringLiteral(R"(\bAS\s+(F[A-Z]\w*))"), QRegularExpression::CaseInsensitiveOption);
        QStringList missing;
        const QList<Literal> literals = sqlLiterals();
        // Aliases named anywhere in a file: a statement built from several literals names a
        // column in one line and defines it in the next.
        QHash<QString, QSet<QString>> fileAliases;
        // A full first pass over all literals means an alias defined later in a file also covers
        // an earlier use.
        for (const Literal& l : literals) {
            auto a = alias.globalMatch(l.text);
            while (a.hasNext()) fileAliases[l.file] << a.next().captured(1).toLower();
        }
        for (const Literal& l : literals) {
            auto t = tableRef.globalMatch(l.text);
            while (t.hasNext()) {
                const QString name = t.next().captured(1);
                // The table name is passed as written, not lowercased, so whether case matters is
                // decided by Schema::table.
                if (!schema.table(name)) missing << QStringLiteral("%1:%2 table %3").arg(l.file).arg(l.line).arg(name);
            }
            const QSet<QString> aliases = fileAliases.value(l.file);
            auto c = columnRef.globalMatch(l.text);
            while (c.hasNext()) {
                // Lowercasing on both sides makes FUnitId and FUnitID count as the same column.
                const QString name = c.next().captured(0).toLower();
                if (!columns.contains(name) && !aliases.contains(name))
                    missing << QStringLiteral("%1:%2 column %3").arg(l.file).arg(l.line).arg(name);
            }
        }
        // A name that appears several times on one line is reported only once.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable("\n" + missing.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestSchemaNames)
#include "tst_schemanames.moc"
