/*
 * Fills an account set with a demo shop inside one transaction. It adds units, colours and stores,
 * then partners, employees, charges, member levels, client types and banks, then goods and members
 * through fillGoods and fillMembers. After that come the counter's points rate and two extra
 * roles, each with its rights and one user. Each insert here is skipped when a row with the same
 * name or role ID already exists, so running fill again on the same set adds only what is missing.
 * IDs and visible codes come from Sp_GetCode, with flag 0 for the key and 1 for the code.
 */
#include "database/DemoData.h"

#include "database/ModuleCatalog.h"
#include "database/Passwords.h"
#include "database/Procedures.h"

#include <QStringList>

namespace {

// Returns the key of the row whose name field equals name, inserting a row when there is none;
// extraCols pair with extraVals by position, so both lists must be equally long.
QString insertNamed(Database& db, const QString& table, const QString& keyField, const QString& nameField,
                    const QString& name, const QStringList& extraCols = {}, const Params& extraVals = {})
{
    const QVariant have = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(keyField, table, nameField), {name});
    // scalar gives an invalid QVariant only when no row matched, so any found row returns its key
    // and nothing is inserted.
    if (have.isValid()) return have.toString();
    const QString id = Sp_GetCode(db, table, keyField, 0);
    QStringList cols = {keyField, nameField};
    cols << extraCols;
    Params vals = {id, name};
    vals << extraVals;
    QStringList marks;
    // One mark per column: two extra columns give "?,?,?,?".
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, cols.join(','), marks.join(',')), vals);
    return id;
}

void fillPartners(Database& db)
{
    // Makers of the goods and the wholesalers the shop buys from.
    struct P { const char* name; const char* link; const char* phone; const char* mobile; const char* city; const char* address; };
    // Every provider is written with FEnable 0, zero opening and paid money, and the country fixed
    // in the statement.
    const P providers[] = {
        {"广州嘉力润滑油有限公司", "陈志强", "020-83561234", "13802561234", "广州", "广州市黄埔区开发大道218号"},
        {"天津驰耐润滑油有限公司", "马立新", "022-25671188", "13920016688", "天津", "天津市滨海新区黄海路56号"},
        {"上海博瑞汽车配件有限公司", "刘洋", "021-62345678", "13761234567", "上海", "上海市嘉定区安亭镇墨玉路88号"},
        {"宁波亿达刹车片厂", "徐海峰", "0574-86651230", "13605741230", "宁波", "宁波市北仑区大碶街道庐山路19号"},
        {"深圳安驰轮胎贸易有限公司", "黄伟", "0755-26543210", "13823543210", "深圳", "深圳市宝安区西乡街道宝源路1063号"},
        {"佛山顺通汽配城", "梁晓明", "0757-82226688", "13927726688", "佛山", "佛山市禅城区汾江中路汽配城B区12号"},
        {"东莞美途汽车用品厂", "何丽", "0769-22881234", "13712881234", "东莞", "东莞市长安镇振安中路301号"},
        {"杭州恒动蓄电池经销部", "周斌", "0571-86671122", "13857161122", "杭州", "杭州市萧山区建设一路77号"},
        {"北京恒信汽车电器有限公司", "孙立", "010-64321987", "13901321987", "北京", "北京市大兴区亦庄科创十街15号"},
        {"中山雨净雨刮器厂", "吴敏", "0760-88553322", "13631553322", "中山", "中山市小榄镇工业大道中48号"},
        {"苏州晶盾汽车膜科技有限公司", "沈佳", "0512-65788899", "13962288899", "苏州", "苏州市吴中区木渎镇金枫南路1288号"},
        {"深圳鹏程汽配批发部", "郑国华", "0755-25512345", "13502812345", "深圳", "深圳市罗湖区笋岗路汽配城二楼A08"},
    };
    for (const P& p : providers) {
        const QString name = QString::fromUtf8(p.name);
        if (db.exists("SELECT 1 FROM Bs_ProviderInfo WHERE FProviderName=?", {name})) continue;
        // The key and the visible code are two Sp_GetCode calls on FProviderID, flag 0 for the ID
        // and flag 1 for the code.
        db.exec("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName,FLinkMain,FPhone,FMobile,FCity,FCountry,"
                "FAddress,FEnable,FFirstMoney,FPayMoney) VALUES(?,?,?,?,?,?,?,'中国',?,0,0,0)",
                {Sp_GetCode(db, "Bs_ProviderInfo", "FProviderID", 0), Sp_GetCode(db, "Bs_ProviderInfo", "FProviderID", 1), name,
                 QString::fromUtf8(p.link), QString::fromUtf8(p.phone), QString::fromUtf8(p.mobile), QString::fromUtf8(p.city),
                 QString::fromUtf8(p.address)});
    }
    struct E { const char* name; const char* sex; const char* duty; const char* group; bool sales; };
    const E employees[] = {
        {"王建国", "男", "店长", "管理组", true}, {"李明", "男", "维修技师", "机修组", false}, {"张伟", "男", "维修技师", "机修组", false},
        {"赵丽", "女", "前台接待", "前台", true}, {"刘芳", "女", "收银员", "前台", true}, {"陈强", "男", "美容技师", "美容组", false},
        {"杨帆", "男", "钣喷技师", "钣喷组", false}, {"黄静", "女", "仓管员", "仓库", false}, {"周杰", "男", "电工", "机修组", false},
        {"吴磊", "男", "服务顾问", "前台", true},
    };
    for (const E& e : employees) {
        const QString name = QString::fromUtf8(e.name);
        if (db.exists("SELECT 1 FROM Bs_Employee WHERE FName=?", {name})) continue;
        // Every employee gets the same entry date and FEnable 1; the struct's sales flag is stored
        // in FOperation as 1 or 0.
        db.exec("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName,FSex,FEnterTime,FDuty,FGroup,FEnable,FOperation)"
                " VALUES(?,?,?,?,'2023-03-01',?,?,1,?)",
                {Sp_GetCode(db, "Bs_Employee", "FEmployeeID", 0), Sp_GetCode(db, "Bs_Employee", "FEmployeeID", 1), name,
                 QString::fromUtf8(e.sex), QString::fromUtf8(e.duty), QString::fromUtf8(e.group), e.sales ? 1 : 0});
    }
    for (const char* c : {"拖车费", "外修费", "材料费", "检测费", "上门服务费", "代办年审费"}) {
        const QString name = QString::fromUtf8(c);
        if (db.exists("SELECT 1 FROM Bs_ChargeInfo WHERE FChargeName=?", {name})) continue;
        db.exec("INSERT INTO Bs_ChargeInfo(FChargeID,FChargeCode,FChargeName) VALUES(?,?,?)",
                {Sp_GetCode(db, "Bs_ChargeInfo", "FChargeID", 0), Sp_GetCode(db, "Bs_ChargeInfo", "FChargeID", 1), name});
    }
    struct L { const char* name; double discount; double down; double up; };
    // Each level's lower bound follows the previous upper bound by one (999 then 1000, 4999 then
    // 5000), so the ranges neither overlap nor leave gaps.
    const L levels[] = {{"银卡会员", 95, 0, 999}, {"金卡会员", 90, 1000, 4999}, {"钻石会员", 85, 5000, 99999}};
    for (const L& l : levels) {
        const QString name = QString::fromUtf8(l.name);
        if (db.exists("SELECT 1 FROM Bs_ClientType WHERE FTypeName=?", {name})) continue;
        db.exec("INSERT INTO Bs_ClientType(FTypeID,FTypeName,FDiscount,FDownMark,FUpMark,FIsPF) VALUES(?,?,?,?,?,1)",
                {Sp_GetCode(db, "Bs_ClientType", "FTypeID", 0), name, l.discount, l.down, l.up});
    }
    // The two top types' keys are kept so that the four subtypes below can point at them through
    // FParentID; on a rerun insertNamed returns the existing keys, so the links stay right.
    const QString person = insertNamed(db, "Bs_ClientTypeInfo", "FTypeID", "FTypeName", "个人客户", {"FTypeCode"},
                                       {Sp_GetCode(db, "Bs_ClientTypeInfo", "FTypeID", 1)});
    const QString company = insertNamed(db, "Bs_ClientTypeInfo", "FTypeID", "FTypeName", "单位客户", {"FTypeCode"},
                                        {Sp_GetCode(db, "Bs_ClientTypeInfo", "FTypeID", 1)});
    for (const char* k : {"私家车", "网约车"})
        insertNamed(db, "Bs_ClientTypeInfo", "FTypeID", "FTypeName", QString::fromUtf8(k), {"FTypeCode", "FParentID"},
                    {Sp_GetCode(db, "Bs_ClientTypeInfo", "FTypeID", 1), person});
    for (const char* k : {"企业车队", "出租车公司"})
        insertNamed(db, "Bs_ClientTypeInfo", "FTypeID", "FTypeName", QString::fromUtf8(k), {"FTypeCode", "FParentID"},
                    {Sp_GetCode(db, "Bs_ClientTypeInfo", "FTypeID", 1), company});
    for (const char* b : {"工商银行", "建设银行", "微信收款", "支付宝收款"}) {
        const QString name = QString::fromUtf8(b);
        if (db.exists("SELECT 1 FROM Bs_BankInfo WHERE FBankName=?", {name})) continue;
        // The key is drawn before the insert so that the code, drawn with flag 1, is taken
        // separately.
        const QString id = Sp_GetCode(db, "Bs_BankInfo", "FBankID", 0);
        db.exec("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName,FFirstMoney) VALUES(?,?,?,0)",
                {id, Sp_GetCode(db, "Bs_BankInfo", "FBankID", 1), name});
    }
}

} // namespace

void DemoData::fill(Database& db, const QString& userPassword)
{
    // Everything below, including fillPartners, fillGoods and fillMembers, runs in this
    // transaction; an exception skips tx.commit() and the destructor rolls the whole fill back.
    Database::Transaction tx(db);

    for (const char* u : {"个", "瓶", "桶", "套", "条", "块", "次", "升", "台", "盒", "支", "对", "包", "卷", "米"})
        insertNamed(db, "Bs_Unit", "FUnitID", "FChUnitName", QString::fromUtf8(u));
    for (const char* c : {"黑色", "白色", "银色", "红色", "蓝色", "灰色"})
        insertNamed(db, "Bs_Colour", "FColourID", "FChColourName", QString::fromUtf8(c));

    // Only the first store is marked as the default (FDefault 1); the principal is stored as plain
    // text.
    insertNamed(db, "Bs_StockInfo", "FStockID", "FStockName", "主仓库", {"FPrincipal", "FDefault"}, {"王建国", 1});
    insertNamed(db, "Bs_StockInfo", "FStockID", "FStockName", "配件仓", {"FPrincipal", "FDefault"}, {"黄静", 0});
    insertNamed(db, "Bs_StockInfo", "FStockID", "FStockName", "美容用品仓", {"FPrincipal", "FDefault"}, {"陈强", 0});

    fillPartners(db);
    fillGoods(db);
    fillMembers(db);
    // Members earn a point for every 10 yuan spent at the counter.
    db.exec("UPDATE Sys_Company SET FMoneyMark=10");

    // Two further roles with their users: a cashier at the front counter and a service manager.
    struct DemoRole { const char* id; const char* name; const char* user; const char* code; QStringList modules; };
    // The role IDs are the fixed strings "2" and "3", and each role gets one user, coded "002" and
    // "003".
    const QList<DemoRole> roles = {
        {"2", "前台收银", "收银员", "002", {"Sell001", "Base002", "Stock006"}},
        {"3", "维修主管", "维修主管", "003", {"WX001", "WX002", "WX003", "WX004", "WX011", "WX012", "WX013", "WX014",
                                              "Base002", "Base005", "Stock006"}},
    };
    for (const DemoRole& r : roles) {
        const QString roleID = QString::fromUtf8(r.id);
        // An existing role is skipped together with its rights and user, so reruns add neither.
        if (db.exists("SELECT 1 FROM Sys_RoleInfo WHERE FRoleID=?", {roleID})) continue;
        db.exec("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName,FRemark) VALUES(?,?,'')", {roleID, QString::fromUtf8(r.name)});
        for (const QString& moduleID : r.modules) {
            // Module IDs that ModuleCatalog does not know are skipped; for each known module a
            // right with FIsSelect 1 is written for every FListID that Sys_ModuleList holds for
            // it.
            const ModuleDef* m = ModuleCatalog::find(moduleID);
            if (!m) continue;
            for (const QSqlRecord& f : db.rows("SELECT FListID FROM Sys_ModuleList WHERE FModuleID=?", {moduleID}))
                db.exec("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect,FRemark) VALUES(?,?,?,1,'')",
                        {roleID, moduleID, f.value(0)});
        }
        // Unlike the keys above, the user ID is drawn from Sp_GetCode with flag 1.
        const QString userID = Sp_GetCode(db, "Sys_UserInfo", "FUserID", 1);
        // Both demo users get the password passed to fill, stored only through Passwords::hash,
        // with FEnable and FLoginTime both 0.
        db.exec("INSERT INTO Sys_UserInfo(FUserID,FUserCode,FUserName,FPassWord,FRoleID,FEnable,FLoginTime,FRemark)"
                " VALUES(?,?,?,?,?,0,0,'')",
                {userID, QString::fromUtf8(r.code), QString::fromUtf8(r.user), Passwords::hash(userPassword), roleID});
    }
    // Reached only when every step above passed; until then nothing of the fill is committed.
    tx.commit();
}
