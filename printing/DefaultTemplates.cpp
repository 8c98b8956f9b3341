/*
 * Supplies each window's starting report templates and stores the missing ones in an account set's
 * database through ReportStore. The built-in ones are JSON files in the printing Qt resource.
 * Windows may register their own with add.
 */
#include "printing/DefaultTemplates.h"

#include "database/Database.h"
#include "printing/ReceiptSettings.h"
#include "printing/ReportStore.h"

#include <QFile>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in a file-scope function.
static void initPrintingResources() { Q_INIT_RESOURCE(printing); }

const QString DefaultTemplates::kListName = QStringLiteral("标准列表");
const QString DefaultTemplates::kReceiptName = QStringLiteral("销售小票");

namespace {

struct Own {
    QString windowKey, name;
    std::function<ReportTemplate()> make;
};
// A function-local static, so add works whenever it is first called; entries are never removed and
// duplicates are kept.
QList<Own>& own()
{
    static QList<Own> list;
    return list;
}

ReportTemplate fromResource(const QString& path)
{
    initPrintingResources();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const auto t = ReportTemplate::fromJson(f.readAll());
    Q_ASSERT_X(t, "DefaultTemplates", qPrintable(path));
    return t.value_or(ReportTemplate{});
}

// Receipt settings matching receipt.json: bands of 29.92, 4.42 and 32 mm.
const ReceiptSettings::Values kReceiptSettings{88, 95, 13};

} // namespace

ReportTemplate DefaultTemplates::listTemplate() { return fromResource(QStringLiteral(":/printing/templates/list.json")); }

ReportTemplate DefaultTemplates::receiptTemplate()
{
    return fromResource(QStringLiteral(":/printing/templates/receipt.json"));
}

void DefaultTemplates::add(const QString& windowKey, const QString& displayName, std::function<ReportTemplate()> make)
{
    own().append(Own{windowKey, displayName, std::move(make)});
}

QList<QPair<QString, ReportTemplate>> DefaultTemplates::forWindow(const QString& windowKey)
{
    QList<QPair<QString, ReportTemplate>> out;
    for (const Own& o : own())
        if (o.windowKey == windowKey) out.append({o.name, o.make()});
    if (windowKey == ReceiptSettings::kSaleWindow) out.append({kReceiptName, receiptTemplate()});
    out.append({kListName, listTemplate()});
    return out;
}

int DefaultTemplates::reset(Database& db, const QString& windowKey)
{
    QStringList have;
    for (const ReportStore::Entry& e : ReportStore::list(windowKey, &db)) have << e.name;
    int n = 0;
    for (const auto& [name, tpl] : forWindow(windowKey)) {
        // Only missing names are stored. A window that already has "标准列表" gets its own defaults,
        // and for the sale window the receipt, but not a second list.
        if (have.contains(name)) continue;
        ReportStore::add(windowKey, name, tpl, &db);
        ++n;
    }
    // Receipt settings are written only when the window has none yet, so changed settings survive
    // a reset.
    if (windowKey == ReceiptSettings::kSaleWindow && !ReceiptSettings::load(windowKey, &db))
        ReceiptSettings::save(windowKey, kReceiptSettings, &db);
    return n;
}

int DefaultTemplates::installAll(Database& db, const QStringList& windowKeys)
{
    int n = 0;
    // A window with any stored template is left untouched.
    for (const QString& key : windowKeys)
        if (ReportStore::list(key, &db).isEmpty()) n += reset(db, key);
    return n;
}
