/*
 * Implements the one data module of a run, held in the global DM. create or createFor builds it
 * over an open Database, loads the company values and makes a session GUID; destroy frees it along
 * with the lookup lists it cached. Windows then go through DM for single values, rows, server
 * dates, bill numbers, reference checks, the negative-stock check, login, rights, lookup lists,
 * category trees and grid column settings. Database errors reach callers as DbError, except in
 * ExecSQL and GetBillCode, which outside a transaction show a prompt and return false or an empty
 * code. The rights checks read CurRoleID, which CheckLogin fills.
 */
#include "core/DataModule.h"

#include "core/LineTable.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "database/DecimalPlaces.h"
#include "database/Passwords.h"
#include "database/Procedures.h"
#include "database/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QUuid>

// Null before create or createFor has run, and again after destroy.
TDM* DM = nullptr;

// The default starts QarvoSetup detached from the program's own directory, which is also its
// working directory; create calls it only when it is non-null, so tests can empty it or replace
// it.
std::function<void()> TDM::startSetupProgram = [] {
    const QString dir = QCoreApplication::applicationDirPath();
    QProcess::startDetached(QDir(dir).filePath(QStringLiteral("QarvoSetup")), {}, dir);
};

namespace {

// keyed selects LookupList::Mode::Keyed. probe is the table handed to the list for its change
// probe; it is empty for the two keyed lists.
struct LookupDef { const char* name; const char* sql; const char* key; const char* probe; bool keyed = false; };
// The shared lookup lists and their statements. Goods and members are keyed: never read
// whole, rows fetched by key. The others are read whole and again when their table changed.
const LookupDef kLookups[] = {
    {"qryProvider", "Select FProviderID,FProviderCode,FProviderName,FLinkMain,FPhone,FMobile,FFax From Bs_ProviderInfo Where 1=1", "FProviderID", "Bs_ProviderInfo"},
    {"qryUnit", "Select FUnitID,FChUnitName From Bs_Unit Where 1=1", "FUnitID", "Bs_Unit"},
    {"qryColour", "Select FColourID,FChColourName From Bs_Colour Where 1=1", "FColourID", "Bs_Colour"},
    {"qryStock", "Select FStockID,FStockName From Bs_StockInfo Where 1=1", "FStockID", "Bs_StockInfo"},
    {"qryGoodsInfo", "Select FGoodsID,FGoodsCode,FGoodsName,FTypeID,FUnitID,FSpec,FColourID,FStockID,FBarCode,FProperty From Bs_GoodsInfo Where 1=1", "FGoodsID", "", true},
    {"qryType", "Select FTypeID,FTypeName From Bs_Type Where 1=1", "FTypeID", "Bs_Type"},
    {"qryPack", "Select FPackID,FChPackName From Bs_Pack Where 1=1", "FPackID", "Bs_Pack"},
    {"qryAreaInfo", "Select FAreaID,FAreaName From Bs_AreaInfo Where 1=1", "FAreaID", "Bs_AreaInfo"},
    {"qryClientType", "Select FTypeID,FTypeName,FDiscount From Bs_ClientType Where 1=1", "FTypeID", "Bs_ClientType"},
    {"qryClientTypeInfo", "Select FTypeID,FTypeName From Bs_ClientTypeInfo Where 1=1", "FTypeID", "Bs_ClientTypeInfo"},
    {"qryClientInfo", "Select FClientID,FClientCode,FClientName,FTypeID,FClientTypeID,FCardMoney,FAllMark,FEnable,FCarNum,FPhone,FMobile From Bs_ClientInfo Where 1=1", "FClientID", "", true},
    {"qryEmployee", "select FEmployeeID,FEmployeeCode,FName from Bs_Employee Where 1=1", "FEmployeeID", "Bs_Employee"},
    {"qryBank", "select * from Bs_BankInfo where 1=1", "FBankID", "Bs_BankInfo"},
    {"qryCharge", "select * from Bs_ChargeInfo where 1=1", "FChargeID", "Bs_ChargeInfo"},
    {"qryRole", "Select FRoleID,FRoleName From Sys_RoleInfo", "FRoleID", "Sys_RoleInfo"},
    {"qryUser", "Select FUserName From Sys_UserInfo", "FUserName", "Sys_UserInfo"},
};

// Right rows of one role and module joined to their function names. Callers append a FListName
// filter, and the third column, FIsSelect, decides the grant.
const QString kRightSql = QStringLiteral(
    "Select A.FListID,B.FListName,A.FIsSelect From Sys_Right A  Left Join Sys_ModuleList B On A.FModuleID=B.FModuleID "
    "And A.FListID=B.FListID  Where A.FRoleID=? And A.FModuleID=?");

// SQL NULL becomes a null QString, so callers test NULL and '' alike with isEmpty.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

// Private: only createFor constructs a module, and it always assigns it to DM.
TDM::TDM(std::unique_ptr<Database> db, SystemIni ini) : m_db(std::move(db)), m_ini(std::move(ini)) {}

// The lookup lists are raw pointers created in lookup() and owned here.
TDM::~TDM() { qDeleteAll(m_lookups); }

TDM::ConnectResult TDM::create(const QString& iniPath)
{
    // The old module is freed first, so a failed or unconfigured connection leaves DM null rather
    // than the previous module.
    destroy();
    SystemIni ini = SystemIni::read(iniPath);
    // A blank database name counts as not configured: the prompt is shown, setup is started and DM
    // stays null.
    if (ini.databaseName.trimmed().isEmpty()) {
        Prompt::current().show(QStringLiteral("系统提示"), QStringLiteral("请设置系统连接帐套！"), Prompt::Question,
                               Prompt::OkButton);
        if (startSetupProgram) startSetupProgram();
        return ConnectResult::NotConfigured;
    }
    auto db = std::make_unique<Database>(ini.connection());
    if (!db->open()) {
        Prompt::current().show(QStringLiteral("错误框"),
                               QStringLiteral("连接数据库服务器失败,程序异常终止,请检查局域网络通讯是否畅通！"),
                               Prompt::Critical, Prompt::OkButton);
        return ConnectResult::Failed;
    }
    // createFor sets the name fields from the connection settings; the next three lines overwrite
    // them with the ini read at the top of create.
    createFor(std::move(db), iniPath);
    DM->m_ini = ini;
    DM->CurDatabaseName = ini.databaseName;
    DM->CurUserName = ini.lastUser;
    return ConnectResult::Connected;
}

void TDM::createFor(std::unique_ptr<Database> db, const QString& iniPath)
{
    destroy();
    // Without a path the ini is default-constructed. The path is stored so that CheckLogin knows
    // whether to write the last user back.
    SystemIni ini = iniPath.isEmpty() ? SystemIni{} : SystemIni::read(iniPath);
    ini.path = iniPath;
    DM = new TDM(std::move(db), ini);
    // The name comes from the connection itself, because no ini need exist.
    DM->CurDatabaseName = DM->m_db->settings().database;
    DM->CurUserName = ini.lastUser;
    // A new module starts over with three login attempts.
    DM->FailedLogins = 0;
    DM->LoadCompany();
    // Tags this run's Sys_UnStockAmount rows, so each run clears and nets only its own rows.
    DM->SessionGuid = NewGuid().trimmed();
}

void TDM::destroy()
{
    delete DM;
    DM = nullptr;
}

void TDM::LoadCompany()
{
    // Only the first company row counts. With no row, negative stock is refused and MoneyMark is
    // empty.
    const QList<QSqlRecord> rows = m_db->rows(QStringLiteral("Select FIsStock,FMoneyMark From Sys_Company LIMIT 1"));
    AllowNegativeStock = !rows.isEmpty() && rows.first().value(0).toInt() != 0;
    MoneyMark = rows.isEmpty() ? QString() : text(rows.first().value(1));
    // The count comes back as text and is compared with "0"; a nonzero count of audited
    // initial-stock bills sets the flag.
    StockInitAudited = QueryValue(QStringLiteral("select count(*) from C_StockInitMain where coalesce(FAuditing,0)=1")) != QLatin1String("0");
    // Decimal places are stored as the process-wide current setting, not on the module.
    DecimalPlaces::setCurrent(DecimalPlaces::load(*m_db));
}

// Gives uppercase hex in 8-4-4-4-12 groups, 36 characters with no braces.
QString TDM::NewGuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

QString TDM::QueryValue(const QString& sql, const Params& params)
{
    // An invalid result means no row and gives a null string; a NULL column gives one too, through
    // text.
    const QVariant v = m_db->scalar(sql, params);
    return v.isValid() ? text(v) : QString();
}

bool TDM::ExecSQL(const QString& sql, const Params& params)
{
    try {
        m_db->exec(sql, params);
        return true;
    } catch (const DbError&) {
        // Inside a transaction the error is rethrown, so the enclosing transaction fails as a
        // whole instead of going on after a lost statement.
        if (m_db->inTransaction()) throw;
        Prompt::plain(QStringLiteral("执行失败!!!"));
        return false;
    }
}

QList<QSqlRecord> TDM::OpenSQL(const QString& sql, const Params& params) { return m_db->rows(sql, params); }

QString TDM::GetServerDate() { return m_db->serverToday(); }
QString TDM::GetServerDateTime() { return m_db->serverNow(); }

QDate TDM::MonthFirstDay(const QDate& date) { return QDate(date.year(), date.month(), 1); }
// First of the month, one month on, one day back: for February of a leap year this gives the 29th.
QDate TDM::MonthLastDay(const QDate& date) { return MonthFirstDay(date).addMonths(1).addDays(-1); }

QString TDM::GetBillCode(const QString& table, const QString& field, int flag)
{
    try {
        // The procedure's code is trimmed of padding. Outside a transaction a failure gives an
        // empty code, which callers must check.
        return Sp_GetCode(*m_db, table, field, flag).trimmed();
    } catch (const DbError&) {
        if (m_db->inTransaction()) throw;
        Prompt::hint(QStringLiteral("获取编号失败!"));
        return {};
    }
}

bool TDM::CheckDataUsed(const QString& tableName, const QString& fieldName, bool showMessage, const QString& value)
{
    // The procedure returns the places that refer to the value as text; empty means unused, so
    // deletion is allowed and false is returned.
    const QString mess = sp_A_Correlate(*m_db, tableName, fieldName, value);
    if (mess.isEmpty()) return false;
    if (showMessage) Prompt::info(QStringLiteral("此资料已被引用：") + mess + QStringLiteral(" 不允许删除！"), Prompt::Warning);
    return true;
}

bool TDM::CheckUnStockAmount(const LineTable& lines, const QString& stockFields, const QString& formName,
                             const QString& mode, const QString& amountSign, const QString& bill)
{
    // Returns true when the bill would drive stock negative. With negative stock allowed, or no
    // lines open, nothing is recorded and false is returned.
    if (AllowNegativeStock || !lines.isOpen()) return false;
    const Params own = {CurUserID, SessionGuid, formName};
    // "save" clears only this user's, session's and form's save rows. Other modes clear all of
    // this session's rows for the form, plus any row of any user dated more than seven days before
    // the server's day.
    if (mode == QLatin1String("save"))
        ExecSQL(QStringLiteral("Delete from Sys_UnStockAmount where FUserID=? and FGuid=? and FFormName=? and FType='save'"), own);
    else
        ExecSQL(QStringLiteral("Delete from Sys_UnStockAmount where (FUserID=? and FGuid=? and FFormName=?) or FBillDate<?"),
                Params(own) << m_db->scalar("SELECT " + m_db->dialect().daysAgoExpr(7)).toString());

    // Each line gets one row per stock field: the first field takes +amount, the others −amount.
    // With sign "-", FAmount 3 and two fields, the rows carry −3 and +3.
    const QStringList fields = stockFields.split(';');
    // Only a leading '-' flips the sign; any other text keeps it positive.
    const double sign = amountSign.startsWith('-') ? -1.0 : 1.0;
    // A fixed number of statements, whatever the number of lines: which goods keep stock,
    // then the rows in batches of one statement each.
    QStringList goodsKeys;
    // Distinct goods keys in line order; lines without goods are skipped.
    for (int row = 0; row < lines.lineCount(); ++row) {
        const QString goods = text(lines.lineValue(row, QStringLiteral("FGoodsID")));
        if (!goods.isEmpty() && !goodsKeys.contains(goods)) goodsKeys << goods;
    }
    QSet<QString> stocked;
    // At most 500 placeholders per IN list, so 1,200 goods take three queries.
    for (int from = 0; from < goodsKeys.size(); from += 500) {
        const QStringList part = goodsKeys.mid(from, 500);
        Params p;
        for (const QString& g : part) p << g;
        // Only goods whose FProperty is nonzero keep stock; lines of other goods add no rows.
        for (const QSqlRecord& r : m_db->rows(
                 QStringLiteral("Select FGoodsID from Bs_GoodsInfo where coalesce(FProperty,0)<>0 and FGoodsID in (%1)")
                     .arg(QStringList(part.size(), QStringLiteral("?")).join(',')),
                 p))
            stocked.insert(text(r.value(0)));
    }
    // The server time is read only when there are rows to write. It becomes FBillDate, which the
    // seven-day purge above tests.
    const QString now = stocked.isEmpty() ? QString() : GetServerDateTime();
    // The given bill ID wins; otherwise the first stocked line's FBillID is used.
    QString billID = bill;
    QList<Params> rows;
    for (int row = 0; row < lines.lineCount(); ++row) {
        const QString goods = text(lines.lineValue(row, QStringLiteral("FGoodsID")));
        if (!stocked.contains(goods)) continue;
        const QString bill = text(lines.lineValue(row, QStringLiteral("FBillID")));
        if (billID.isEmpty()) billID = bill;
        const QVariant listID = lines.lineValue(row, QStringLiteral("FListID"));
        const QString colour = text(lines.lineValue(row, QStringLiteral("FColourID")));
        const double amount = lines.lineValue(row, QStringLiteral("FAmount")).toDouble() * sign;
        for (int i = 0; i < fields.size(); ++i)
            rows << Params{CurUserID, SessionGuid, mode, formName, bill, listID, now, goods, colour,
                           text(lines.lineValue(row, fields.at(i))), i == 0 ? amount : -amount};
    }
    const QString insert = QStringLiteral(
        "Insert Into Sys_UnStockAmount(FUserID,FGuid,FType,FFormName,FBillID,FListID,FBillDate,FGoodsID,FColourID,FStockID,FAmount)"
        " Values");
    // 200 rows per INSERT at 11 values each, so 450 rows take three statements.
    for (int from = 0; from < rows.size(); from += 200) {
        QStringList marks;
        Params p;
        for (int r = from; r < std::min<int>(rows.size(), from + 200); ++r) {
            marks << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?)");
            p << rows.at(r);
        }
        m_db->exec(insert + marks.join(','), p);
    }
    // "modif" only records rows for a later check. Without a bill ID there is nothing to net.
    if (mode == QLatin1String("modif") || billID.isEmpty()) return false;

    // Only this bill's rows are netted: rows another bill's edit left behind in the same
    // run and window must not hide a shortage.
    const QList<QSqlRecord> short_ = sp_CheckStockAmount(*m_db, CurUserID, SessionGuid, formName, billID);
    if (short_.isEmpty()) return false;
    // The detail is shown only if the user says yes and a viewer is installed.
    if (Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("操作中断，导致负库存，是否查看明细？")) && showUnStockDetail)
        showUnStockDetail(short_);
    // After a refusal this session's save and delete rows for the form are removed, so the refused
    // attempt leaves nothing to net; modif rows stay.
    ExecSQL(QStringLiteral("Delete from Sys_UnStockAmount where FUserID=? and FGuid=? and FFormName=? and "
                           "( FType='save' or FType='delete' )"),
            own);
    return true;
}

TDM::LoginResult TDM::CheckLogin(const QString& userName, const QString& password)
{
    // From the third failure on, every call returns TooMany without touching the database.
    if (FailedLogins >= 3) return LoginResult::TooMany;
    const QString name = userName.trimmed();
    QList<QSqlRecord> rows;
    // A blank name skips the query and fails like an unknown user.
    if (!name.isEmpty())
        rows = m_db->rows(QStringLiteral("Select FUserID,FRoleID,FPassWord,FEnable From Sys_UserInfo Where FUserName=?"), {name});
    // The account is accepted only when FEnable reads 0 and the trimmed password verifies against
    // the stored value.
    const bool ok = !rows.isEmpty() && rows.first().value(3).toInt() == 0
        && Passwords::verify(text(rows.first().value(2)), password.trimmed());
    if (!ok) {
        // Unknown users, disabled accounts and wrong passwords get the same message, and each one
        // counts a failure.
        Prompt::plain(QStringLiteral("不存在此用户!"));
        ++FailedLogins;
        return LoginResult::Failed;
    }
    CurUserID = text(rows.first().value(0));
    CurRoleID = text(rows.first().value(1));
    CurUserName = name;
    // The last user is written back only when the module has an ini path; a write error is shown
    // and the login returns Failed.
    if (!m_ini.path.isEmpty()) {
        QString error;
        if (!m_ini.writeLastUser(CurUserName, &error)) {
            Prompt::plain(error);
            return LoginResult::Failed;
        }
    }
    return LoginResult::Ok;
}

bool TDM::grantedRow(const QString& sql, const Params& params)
{
    const QList<QSqlRecord> rows = m_db->rows(sql, params);
    // Only the first matching row counts. No row, or FIsSelect 0, means not granted.
    return !rows.isEmpty() && rows.first().value(2).toInt() != 0;
}

bool TDM::CheckRight(const QString& moduleID, const QString& listName, bool showMessage)
{
    // Role "1" is never denied and never prompted.
    if (CurRoleID == QLatin1String("1")) return false;
    if (grantedRow(kRightSql + QStringLiteral(" and B.FListName=? "), {CurRoleID, moduleID, listName})) return false;
    if (showMessage) Prompt::info(QStringLiteral("您没有该窗口的:") + listName + QStringLiteral(" 权限！"), Prompt::Warning);
    return true;
}

bool TDM::CheckEnterRight(const QString& moduleID, bool showMessage)
{
    if (CurRoleID == QLatin1String("1")) return false;
    if (grantedRow(kRightSql + QStringLiteral(" and B.FListName='进入' "), {CurRoleID, moduleID})) return false;
    if (showMessage) Prompt::info(QStringLiteral("您没有该窗口的进入权限！"), Prompt::Warning);
    return true;
}

void TDM::ApplyToolbarRights(QList<ToolbarButtonState>& buttons, const QString& roleID, const QString& moduleID)
{
    // Role "1" keeps every button as the window set it.
    if (roleID == QLatin1String("1")) return;
    QHash<QString, bool> grants;
    const QList<QSqlRecord> rows = m_db->rows(kRightSql, {roleID, moduleID});
    for (const QSqlRecord& r : rows) {
        const QString name = text(r.value(1));
        // When a name appears in several rows, it is granted if any of them grants it.
        grants[name] = grants.value(name) || r.value(2).toInt() != 0;
    }
    // The chart shows the rows the window already lists.
    static const QStringList free = {"删明细", "引单", "选中", "刷新", "扩展", "关闭", "图表"};
    for (ToolbarButtonState& b : buttons) {
        // Buttons every role may press keep the state the window gave them ("关闭" always closes).
        const QString caption = b.caption.section('(', 0, 0);
        // Buttons the window already disabled stay disabled; the free captions are never changed.
        if (!b.enabled || free.contains(caption)) continue;
        // With no right rows for the role and module, every other button is disabled, "撤消" and
        // "保存" included. Otherwise those two keep their state and the rest follow the grants; a
        // caption with no row is disabled.
        if (rows.isEmpty()) b.enabled = false;
        else if (caption != QStringLiteral("撤消") && caption != QStringLiteral("保存")) b.enabled = grants.value(caption, false);
    }
}

LookupList& TDM::lookup(const QString& name)
{
    // Lists are cached by name and built from kLookups on first request.
    LookupList* list = m_lookups.value(name);
    if (!list) {
        for (const LookupDef& d : kLookups)
            if (name == QLatin1String(d.name))
                list = new LookupList(*m_db, name, QString::fromUtf8(d.sql), QString::fromUtf8(d.key),
                                      d.keyed ? LookupList::Mode::Keyed : LookupList::Mode::Whole, QString::fromUtf8(d.probe));
        // An unknown name throws and nothing is cached.
        if (!list) throw DbError(QStringLiteral("未知的公共数据集：%1").arg(name));
        m_lookups.insert(name, list);
    }
    // Runs on every call, so a list closed elsewhere is read again on its next use.
    list->openIfClosed();
    return *list;
}

// Both go through lookup, so an unknown name throws here too.
void TDM::reopenLookup(const QString& name) { lookup(name).reopen(); }

void TDM::refreshLookup(const QString& name) { lookup(name).refresh(); }

// The table name is spliced into the SQL, and callers pass fixed names. The node is found by its
// trimmed text.
QStringList TDM::treeChildren(const QString& table, const QString& nodeText)
{
    const QString node = nodeText.trimmed();
    QList<QSqlRecord> rows;
    // The root lists the top-level nodes, those whose parent is NULL or empty.
    if (node == QStringLiteral("所有类别")) {
        rows = m_db->rows(QStringLiteral("Select FTypeName From %1 Where FParentID Is Null Or FParentID='' Order By FTypeName").arg(table));
    } else {
        // Children are found through the node's ID, looked up by its name.
        const QString id = QueryValue(QStringLiteral("Select FTypeID From %1 Where FTypeName=?").arg(table), {node});
        rows = m_db->rows(QStringLiteral("Select FTypeName From %1 Where FParentID=? Order By FTypeName").arg(table), {id});
    }
    QStringList out;
    for (const QSqlRecord& r : rows) out << text(r.value(0));
    return out;
}

QStringList TDM::GoodsTypeChildren(const QString& nodeText) { return treeChildren(QStringLiteral("Bs_Type"), nodeText); }
QStringList TDM::ClientKindChildren(const QString& nodeText) { return treeChildren(QStringLiteral("Bs_ClientTypeInfo"), nodeText); }

QList<TDM::ColumnSetting> TDM::LoadColumnSettings(const QString& userID, const QString& window)
{
    QList<ColumnSetting> out;
    // Ordered by FID, which follows the order in which the columns were seeded.
    for (const QSqlRecord& r : m_db->rows(QStringLiteral("Select FCaption,FWidth,FVisible From Sys_Column Where FUserID=? And FWindows=? Order By FID"),
                                          {userID, window}))
        out.append({text(r.value(0)), r.value(1).toInt(), r.value(2).toInt() != 0});
    return out;
}

void TDM::SeedColumnSettings(const QString& userID, const QString& window, const QList<ColumnSetting>& columns)
{
    // Any existing row means the window is seeded, and nothing is added, not even columns added to
    // the window later.
    if (QueryValue(QStringLiteral("Select Count(*) From Sys_Column Where FUserID=? And FWindows=?"), {userID, window}) != QLatin1String("0"))
        return;
    Database::Transaction tx(*m_db);
    QSet<QString> seeded; // a title twice in a window is one setting
    for (const ColumnSetting& c : columns)
        if (!seeded.contains(c.caption.trimmed())) {
            seeded.insert(c.caption.trimmed());
            m_db->exec(QStringLiteral("Insert Into Sys_Column(FUserID,FWindows,FCaption,FWidth,FVisible,FRemark) Values(?,?,?,?,?,'')"),
                       {userID, window, c.caption.trimmed(), c.width, c.visible ? 1 : 0});
        }
    // Committed only after every insert has succeeded.
    tx.commit();
}

void TDM::SaveColumnSetting(const QString& userID, const QString& window, const ColumnSetting& s)
{
    // Matched by the trimmed caption, as seeded; a caption with no row updates nothing.
    m_db->exec(QStringLiteral("Update Sys_Column Set FWidth=?,FVisible=? Where FUserID=? And FWindows=? And FCaption=?"),
               {s.width, s.visible ? 1 : 0, userID, window, s.caption.trimmed()});
}
