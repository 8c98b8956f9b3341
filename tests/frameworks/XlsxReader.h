/*
 * Reads an .xlsx file for test checks by extracting its XML parts with the unzip command and
 * parsing them with QXmlStreamReader. The constructor loads the shared-string table and the sheet
 * names once. cells() then parses one worksheet on each call and resolves shared-string cells
 * through that table.
 */
#pragma once
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

// Just enough of an .xlsx reader for tests: sheet names and cell values ("A1" -> text).
class XlsxReader {
public:
    explicit XlsxReader(const QString& path) : m_path(path)
    {
        // Each si entry's full text, including rich-text runs held in child elements, is appended
        // in order, so its list index is the shared-string index that cells refer to.
        QXmlStreamReader strings(part("xl/sharedStrings.xml"));
        while (!strings.atEnd())
            if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("si"))
                m_strings << strings.readElementText(QXmlStreamReader::IncludeChildElements);
        QXmlStreamReader book(part("xl/workbook.xml"));
        while (!book.atEnd())
            if (book.readNext() == QXmlStreamReader::StartElement && book.name() == QLatin1String("sheet"))
                sheets << book.attributes().value("name").toString();
    }

    QStringList sheets;

    QMap<QString, QString> cells(int sheet) const
    {
        QMap<QString, QString> out;
        // Sheet numbers here start at 0, while the part names start at sheet1.xml.
        QXmlStreamReader x(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
        QString ref, type;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("c")) {
                ref = x.attributes().value("r").toString();
                type = x.attributes().value("t").toString();
            } else if (x.name() == QLatin1String("v")) {
                const QString v = x.readElementText();
                // A t="s" cell holds an index into the shared strings; any other value is returned
                // as stored, so numbers and dates come back as raw number text. A cell with no v
                // element gets no entry.
                out[ref] = type == QLatin1String("s") ? m_strings.value(v.toInt()) : v;
            }
        }
        return out;
    }

    // A part of the package as it is stored ("xl/styles.xml").
    QByteArray part(const QString& name) const
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), m_path, name});
        unzip.waitForFinished();
        // Only standard output is read, so unzip's error messages never reach the returned bytes.
        return unzip.readAllStandardOutput();
    }

private:
    QString m_path;
    QStringList m_strings;
};
