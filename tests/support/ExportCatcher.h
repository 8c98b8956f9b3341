#pragma once
#include "frameworks/export/ExportGridsToExcel.h"

#include <QFile>
#include <QString>

// Keeps the workbook an export writes, instead of opening it, until the test has read it;
// the program's own opener comes back when the catcher goes.
class ExportCatcher {
public:
    ExportCatcher() : m_opener(openExportedWorkbook)
    {
        openExportedWorkbook = [this](const QString& path) {
            const QString kept = path + QStringLiteral(".kept.xlsx");
            QFile::remove(kept);
            QFile::copy(path, kept);
            m_written = kept;
            return true;
        };
    }
    ~ExportCatcher()
    {
        openExportedWorkbook = m_opener;
        if (!m_written.isEmpty()) QFile::remove(m_written);
    }
    ExportCatcher(const ExportCatcher&) = delete;
    ExportCatcher& operator=(const ExportCatcher&) = delete;

    // The kept workbook; empty while nothing was exported.
    const QString& written() const { return m_written; }

private:
    std::function<bool(const QString&)> m_opener;
    QString m_written;
};
