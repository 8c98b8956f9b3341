#include "database/DemoData.h"

#include "database/ModuleCatalog.h"
#include "database/Passwords.h"
#include "database/Procedures.h"

#include <QStringList>

namespace {

QString insertNamed(Database& db, const QString& table, const QString& keyField, const QString& nameField,
                    const QString& name, const QStringList& extraCols = {}, const Params& extraVals = {})
{
    const QVariant have = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(keyField, table, nameField), {name});
    if (have.isValid()) return have.toString();
    const QString id = Sp_GetCode(db, table, keyField, 0);
    QStringList cols = {keyField, nameField};
    cols << extraCols;
    Params vals = {id, name};
    vals << extraVals;
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, cols.join(','), marks.join(',')), vals);
    return id;
}

struct DemoGoods {
    const char* type;
    const char* name;
    const char* spec;
    const char* unit;
    double buy;
    double sale;
    bool stock;
};

const DemoGoods kGoods[] = {
    {"机油", "嘉力全合成机油 5W-30", "4L", "桶", 268, 368, true},
    {"机油", "嘉力半合成机油 10W-40", "4L", "桶", 158, 228, true},
    {"机油", "壳顺矿物机油 15W-40", "4L", "桶", 98, 148, true},
    {"滤清器", "机油滤清器 W712", "通用", "个", 18, 35, true},
    {"滤清器", "空气滤清器 C2295", "通用", "个", 25, 48, true},
    {"滤清器", "空调滤清器 CUK2939", "活性炭", "个", 30, 68, true},
    {"滤清器", "汽油滤清器 WK69", "通用", "个", 22, 45, true},
    {"刹车系统", "前刹车片 陶瓷", "轿车通用", "套", 180, 320, true},
    {"刹车系统", "后刹车片 陶瓷", "轿车通用", "套", 150, 280, true},
    {"刹车系统", "刹车油 DOT4", "1L", "瓶", 35, 68, true},
    {"轮胎", "静音轮胎 205/55R16", "205/55R16", "条", 420, 580, true},
    {"轮胎", "耐磨轮胎 215/60R16", "215/60R16", "条", 450, 620, true},
    {"电瓶", "免维护蓄电池 60Ah", "12V 60Ah", "块", 380, 520, true},
    {"雨刮", "无骨雨刮片 24寸", "24寸", "条", 28, 58, true},
    {"美容用品", "洗车液", "2L", "瓶", 25, 45, true},
    {"美容用品", "镀晶液", "50ml", "瓶", 120, 260, true},
    {"美容用品", "玻璃水 -25℃", "2L", "瓶", 8, 15, true},
    {"洗车服务", "普通洗车", "", "次", 0, 30, false},
    {"洗车服务", "精致洗车", "", "次", 0, 60, false},
    {"美容服务", "全车打蜡", "", "次", 0, 150, false},
    {"美容服务", "漆面镀晶", "", "次", 0, 1280, false},
    {"美容服务", "内饰清洗", "", "次", 0, 280, false},
    {"维修工时", "更换机油机滤工时", "", "次", 0, 50, false},
    {"维修工时", "四轮定位", "", "次", 0, 120, false},
    {"维修工时", "更换刹车片工时", "", "次", 0, 80, false},
};

} // namespace

void DemoData::fill(Database& db, const QString& userPassword)
{
    Database::Transaction tx(db);

    for (const char* u : {"个", "瓶", "桶", "套", "条", "块", "次", "升", "台"})
        insertNamed(db, "Bs_Unit", "FUnitID", "FChUnitName", QString::fromUtf8(u));
    for (const char* c : {"黑色", "白色", "银色", "红色", "蓝色", "灰色"})
        insertNamed(db, "Bs_Colour", "FColourID", "FChColourName", QString::fromUtf8(c));

    const QString mainStock = insertNamed(db, "Bs_StockInfo", "FStockID", "FStockName", "主仓库",
                                          {"FPrincipal", "FDefault"}, {"王建国", 1});
    insertNamed(db, "Bs_StockInfo", "FStockID", "FStockName", "配件仓", {"FPrincipal", "FDefault"}, {"李明", 0});
    insertNamed(db, "Bs_StockInfo", "FStockID", "FStockName", "美容用品仓", {"FPrincipal", "FDefault"}, {"赵丽", 0});

    const QStringList goodsTypes = {"机油", "滤清器", "刹车系统", "轮胎", "电瓶", "雨刮", "美容用品"};
    const QStringList serviceTypes = {"洗车服务", "美容服务", "维修工时"};
    const QString partsRoot = insertNamed(db, "Bs_Type", "FTypeID", "FTypeName", "汽车配件",
                                          {"FTypeCode"}, {Sp_GetCode(db, "Bs_Type", "FTypeID", 1)});
    const QString serviceRoot = insertNamed(db, "Bs_Type", "FTypeID", "FTypeName", "服务项目",
                                            {"FTypeCode"}, {Sp_GetCode(db, "Bs_Type", "FTypeID", 1)});
    for (const QString& t : goodsTypes)
        insertNamed(db, "Bs_Type", "FTypeID", "FTypeName", t, {"FTypeCode", "FParentID"},
                    {Sp_GetCode(db, "Bs_Type", "FTypeID", 1), partsRoot});
    for (const QString& t : serviceTypes)
        insertNamed(db, "Bs_Type", "FTypeID", "FTypeName", t, {"FTypeCode", "FParentID"},
                    {Sp_GetCode(db, "Bs_Type", "FTypeID", 1), serviceRoot});

    int barcode = 1;
    for (const DemoGoods& g : kGoods) {
        const QString name = QString::fromUtf8(g.name);
        ++barcode;
        if (db.exists("SELECT 1 FROM Bs_GoodsInfo WHERE FGoodsName=?", {name})) continue;
        const QString typeID = db.scalar("SELECT FTypeID FROM Bs_Type WHERE FTypeName=?", {QString::fromUtf8(g.type)}).toString();
        const QString unitID = db.scalar("SELECT FUnitID FROM Bs_Unit WHERE FChUnitName=?", {QString::fromUtf8(g.unit)}).toString();
        const QString id = Sp_GetCode(db, "Bs_GoodsInfo", "FGoodsID", 0);
        const QString code = Sp_GetCode(db, "Bs_GoodsInfo", "FGoodsID", 1);
        db.exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FTypeID,FUnitID,FSpec,FColourID,"
                "FProperty,FBuyPrice,FSalePrice,FLowStock,FCostPrice,FStockID,FEnable,FRemark,FMargin)"
                " VALUES(?,?,?,?,?,?,?,'',?,?,?,?,?,?,0,'',0)",
                {id, code, g.stock ? QStringLiteral("69012345%1").arg(barcode, 5, 10, QLatin1Char('0')) : QString(),
                 name, typeID, unitID, QString::fromUtf8(g.spec), g.stock ? 1 : 0, g.buy, g.sale, g.stock ? 5 : 0,
                 g.buy, g.stock ? mainStock : QString()});
    }

    // Two further roles with their users: a cashier at the front counter and a service manager.
    struct DemoRole { const char* id; const char* name; const char* user; const char* code; QStringList modules; };
    const QList<DemoRole> roles = {
        {"2", "前台收银", "收银员", "002", {"Sell001", "Base002", "Stock006"}},
        {"3", "维修主管", "维修主管", "003", {"WX001", "WX002", "WX003", "WX004", "WX011", "WX012", "WX013", "WX014",
                                              "Base002", "Base005", "Stock006"}},
    };
    for (const DemoRole& r : roles) {
        const QString roleID = QString::fromUtf8(r.id);
        if (db.exists("SELECT 1 FROM Sys_RoleInfo WHERE FRoleID=?", {roleID})) continue;
        db.exec("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName,FRemark) VALUES(?,?,'')", {roleID, QString::fromUtf8(r.name)});
        for (const QString& moduleID : r.modules) {
            const ModuleDef* m = ModuleCatalog::find(moduleID);
            if (!m) continue;
            for (const QSqlRecord& f : db.rows("SELECT FListID FROM Sys_ModuleList WHERE FModuleID=?", {moduleID}))
                db.exec("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect,FRemark) VALUES(?,?,?,1,'')",
                        {roleID, moduleID, f.value(0)});
        }
        const QString userID = Sp_GetCode(db, "Sys_UserInfo", "FUserID", 1);
        db.exec("INSERT INTO Sys_UserInfo(FUserID,FUserCode,FUserName,FPassWord,FRoleID,FEnable,FLoginTime,FRemark)"
                " VALUES(?,?,?,?,?,0,0,'')",
                {userID, QString::fromUtf8(r.code), QString::fromUtf8(r.user), Passwords::hash(userPassword), roleID});
    }
    tx.commit();
}
