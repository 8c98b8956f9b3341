#pragma once
#include "core/SystemIni.h"
#include "database/Database.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <memory>

class LineTable;
class LookupList;

// A toolbar button as the rights pass sees it.
struct ToolbarButtonState {
    QString caption;
    bool enabled = true;
};

// The one data module of a program run: connection, logged-in user, company values,
// selection slots, shared lookup lists and the shared operations every window calls.
class TDM {
public:
    enum class ConnectResult { Connected, NotConfigured, Failed };
    enum class LoginResult { Ok, Failed, TooMany };

    // Reads system.ini and connects. On NotConfigured and Failed the message has been shown;
    // the program then ends.
    static ConnectResult create(const QString& iniPath = SystemIni::defaultPath());
    // Uses an already open database (QarvoSetup, tests).
    static void createFor(std::unique_ptr<Database> db, const QString& iniPath = {});
    static void destroy();

    // Started when no account set is configured; tests replace it.
    static std::function<void()> startSetupProgram;

    // --- user values
    QString CurUserID, CurUserName, CurRoleID, CurDatabaseName;
    int FailedLogins = 0;
    QString SessionGuid;
    // --- company values
    bool AllowNegativeStock = false;
    QString MoneyMark;
    bool StockInitAudited = false;
    // --- selection and category slots
    QString SelID, SelName;
    QString GoodsTypeSlots[5];
    QString ClientKindSlots[5];

    Database& AdoConn() { return *m_db; }
    const SystemIni& ini() const { return m_ini; }

    void LoadCompany();
    static QString NewGuid();

    // --- query helpers; all bind their values
    QString QueryValue(const QString& sql, const Params& params = {});
    // Outside a transaction a failure shows "执行失败!!!" and returns false; inside one it
    // throws, so that the transaction fails.
    bool ExecSQL(const QString& sql, const Params& params = {});
    QList<QSqlRecord> OpenSQL(const QString& sql, const Params& params = {});

    // --- dates from the server clock
    QString GetServerDate();
    QString GetServerDateTime();
    static QDate MonthFirstDay(const QDate& date);
    static QDate MonthLastDay(const QDate& date);

    // --- numbering and references
    QString GetBillCode(const QString& table, const QString& field, int flag);
    bool CheckDataUsed(const QString& tableName, const QString& fieldName, bool showMessage, const QString& value);

    // --- negative-stock check; true = refused
    // `billID` names the bill also when it has no stock lines left (its old lines still count).
    bool CheckUnStockAmount(const LineTable& lines, const QString& stockFields, const QString& formName,
                            const QString& mode, const QString& amountSign, const QString& billID = {});
    // Shows the shortage rows (the bill framework installs its window here).
    std::function<void(const QList<QSqlRecord>&)> showUnStockDetail;

    // --- login and rights
    LoginResult CheckLogin(const QString& userName, const QString& password);
    // Both answer "is it DENIED?": false = the current role may use the function (role "1"
    // always may; no message then), true = it may not (no granted Sys_Right row of that
    // function name). Only on true, and only with showMessage, a warning was shown
    // ("您没有该窗口的:<name> 权限！" / "您没有该窗口的进入权限！", caption "系统信息"); a caller
    // that passed showMessage = false says nothing or its own text. Typical use:
    //     if (DM->CheckEnterRight("Buy001", true)) return;   // refused, already told
    // Database errors reach the caller as DbError.
    bool CheckRight(const QString& moduleID, const QString& listName, bool showMessage);
    // The same for the function "进入" (opening the module's window).
    bool CheckEnterRight(const QString& moduleID, bool showMessage);
    void ApplyToolbarRights(QList<ToolbarButtonState>& buttons, const QString& roleID, const QString& moduleID);

    // --- shared lookup lists by name ("qryUnit", "qryColour", ...), opened on first use
    LookupList& lookup(const QString& name);
    void reopenLookup(const QString& name);
    // Reads a small list again only when its table changed (a cheap probe).
    void refreshLookup(const QString& name);

    // --- category trees: names of the children of a node ("所有类别" is the root)
    QStringList GoodsTypeChildren(const QString& nodeText);
    QStringList ClientKindChildren(const QString& nodeText);

    // --- grid column settings (Sys_Column)
    struct ColumnSetting { QString caption; int width = 0; bool visible = true; };
    QList<ColumnSetting> LoadColumnSettings(const QString& userID, const QString& window);
    // Seeds one row per column when the user has none for this window yet.
    void SeedColumnSettings(const QString& userID, const QString& window, const QList<ColumnSetting>& columns);
    void SaveColumnSetting(const QString& userID, const QString& window, const ColumnSetting& setting);

private:
    TDM(std::unique_ptr<Database> db, SystemIni ini);
    ~TDM();
    QStringList treeChildren(const QString& table, const QString& nodeText);
    bool grantedRow(const QString& sql, const Params& params);

    std::unique_ptr<Database> m_db;
    SystemIni m_ini;
    QHash<QString, LookupList*> m_lookups;
};

extern TDM* DM;
