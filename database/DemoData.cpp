#include "database/DemoData.h"

#include "database/ModuleCatalog.h"
#include "database/Passwords.h"
#include "database/Procedures.h"

#include <QDate>
#include <QStringList>
#include <cmath>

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


void fillPartners(Database& db)
{
    struct P { const char* name; const char* link; const char* phone; const char* city; };
    const P providers[] = {
        {"广州嘉力润滑油有限公司", "陈志强", "020-83561234", "广州"}, {"上海博世汽车配件有限公司", "刘洋", "021-62345678", "上海"},
        {"深圳安驰轮胎贸易公司", "黄伟", "0755-26543210", "深圳"}, {"佛山顺通汽配城", "梁晓明", "0757-82226688", "佛山"},
        {"东莞美途汽车用品厂", "何丽", "0769-22881234", "东莞"}, {"杭州瓦尔塔蓄电池经销部", "周斌", "0571-86671122", "杭州"},
        {"北京恒信汽车服务用品", "孙立", "010-64321987", "北京"}, {"中山雨净雨刮器厂", "吴敏", "0760-88553322", "中山"},
    };
    for (const P& p : providers) {
        const QString name = QString::fromUtf8(p.name);
        if (db.exists("SELECT 1 FROM Bs_ProviderInfo WHERE FProviderName=?", {name})) continue;
        db.exec("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName,FLinkMain,FPhone,FCity,FCountry,FEnable,FFirstMoney,FPayMoney)"
                " VALUES(?,?,?,?,?,?,'中国',0,0,0)",
                {Sp_GetCode(db, "Bs_ProviderInfo", "FProviderID", 0), Sp_GetCode(db, "Bs_ProviderInfo", "FProviderID", 1), name,
                 QString::fromUtf8(p.link), QString::fromUtf8(p.phone), QString::fromUtf8(p.city)});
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
    const L levels[] = {{"银卡会员", 95, 0, 999}, {"金卡会员", 90, 1000, 4999}, {"钻石会员", 85, 5000, 99999}};
    for (const L& l : levels) {
        const QString name = QString::fromUtf8(l.name);
        if (db.exists("SELECT 1 FROM Bs_ClientType WHERE FTypeName=?", {name})) continue;
        db.exec("INSERT INTO Bs_ClientType(FTypeID,FTypeName,FDiscount,FDownMark,FUpMark,FIsPF) VALUES(?,?,?,?,?,1)",
                {Sp_GetCode(db, "Bs_ClientType", "FTypeID", 0), name, l.discount, l.down, l.up});
    }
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
        const QString id = Sp_GetCode(db, "Bs_BankInfo", "FBankID", 0);
        db.exec("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName,FFirstMoney) VALUES(?,?,?,0)",
                {id, Sp_GetCode(db, "Bs_BankInfo", "FBankID", 1), name});
    }
}

// A few hundred more parts: the same items for the common car makes.
void fillMoreGoods(Database& db, const QString& stock)
{
    if (db.scalar("SELECT COUNT(*) FROM Bs_GoodsInfo").toInt() > 100) return;
    struct Item { const char* type; const char* name; const char* unit; double buy; };
    const Item items[] = {
        {"滤清器", "机油滤芯", "个", 20}, {"滤清器", "空气滤芯", "个", 28}, {"滤清器", "空调滤芯", "个", 32},
        {"刹车系统", "前刹车片", "套", 160}, {"刹车系统", "后刹车片", "套", 140}, {"刹车系统", "刹车盘", "个", 260},
        {"雨刮", "雨刮片套装", "套", 45}, {"电瓶", "蓄电池", "块", 360}, {"机油", "原厂机油", "桶", 230},
        {"汽车配件", "火花塞", "个", 38}, {"汽车配件", "正时皮带", "条", 180}, {"汽车配件", "发电机皮带", "条", 75},
        {"汽车配件", "减震器", "个", 420}, {"汽车配件", "大灯灯泡", "个", 55}, {"汽车配件", "水泵", "个", 310},
    };
    const char* makes[] = {"大众朗逸", "丰田卡罗拉", "本田思域", "日产轩逸", "别克英朗", "福特福克斯", "现代伊兰特",
                           "吉利帝豪", "长安逸动", "比亚迪秦", "哈弗H6", "宝马3系", "奥迪A4L", "奔驰C级", "马自达6",
                           "雪佛兰科鲁兹", "起亚K3", "传祺GS4", "荣威i5", "五菱宏光"};
    int n = 0;
    for (const char* make : makes)
        for (const Item& it : items) {
            ++n;
            const QString name = QString::fromUtf8(make) + QString::fromUtf8(it.name);
            const QString typeID = db.scalar("SELECT FTypeID FROM Bs_Type WHERE FTypeName=?", {QString::fromUtf8(it.type)}).toString();
            const QString unitID = db.scalar("SELECT FUnitID FROM Bs_Unit WHERE FChUnitName=?", {QString::fromUtf8(it.unit)}).toString();
            const double buy = it.buy * (0.8 + (n % 7) * 0.1);
            db.exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FTypeID,FUnitID,FSpec,FColourID,"
                    "FProperty,FBuyPrice,FSalePrice,FLowStock,FCostPrice,FStockID,FEnable,FRemark,FMargin)"
                    " VALUES(?,?,?,?,?,?,?,'',1,?,?,3,?,?,0,'',0)",
                    {Sp_GetCode(db, "Bs_GoodsInfo", "FGoodsID", 0), Sp_GetCode(db, "Bs_GoodsInfo", "FGoodsID", 1),
                     QStringLiteral("69120%1").arg(n, 8, 10, QLatin1Char('0')), name, typeID, unitID,
                     QString::fromUtf8(make), buy, std::round(buy * 1.45), buy, stock});
        }
}

// Members with their cars; a few carry a card password and an opening balance. The
// database derives the balance and the points from the opening values.
void fillMembers(Database& db)
{
    if (db.scalar("SELECT COUNT(*) FROM Bs_ClientInfo").toInt() > 1) return;
    const char* surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
    const char* given[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军", "洋", "勇", "艳", "杰", "涛", "明", "超", "秀英", "华", "丽", "平", "刚"};
    const char* brands[] = {"大众", "丰田", "本田", "日产", "别克", "福特", "吉利", "比亚迪", "长安", "宝马", "奥迪", "奔驰"};
    const char* models[] = {"朗逸", "卡罗拉", "思域", "轩逸", "英朗", "福克斯", "帝豪", "秦PLUS", "逸动", "3系", "A4L", "C级"};
    const char* colours[] = {"黑色", "白色", "银色", "红色", "蓝色", "灰色"};
    const char* works[] = {"个体经营", "教师", "公司职员", "医生", "公务员", "司机", "工程师", "销售经理"};
    const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    QStringList levels;
    for (const QSqlRecord& r : db.rows("SELECT FTypeID FROM Bs_ClientType ORDER BY FTypeID")) levels << r.value(0).toString();
    QStringList kinds;
    for (const QSqlRecord& r : db.rows("SELECT FTypeID FROM Bs_ClientTypeInfo WHERE FParentID IS NOT NULL ORDER BY FTypeID"))
        kinds << r.value(0).toString();
    const QString passwordHash = Passwords::hash(QStringLiteral("123456"));
    QStringList ids;
    for (int i = 0; i < 300; ++i) {
        const QString id = Sp_GetCode(db, "Bs_ClientInfo", "FClientID", 0);
        const QString name = QString::fromUtf8(surnames[i % 20]) + QString::fromUtf8(given[(i * 7) % 20]);
        const int b = (i * 5) % 12;
        const QString plate = QStringLiteral("粤%1%2%3").arg(letters.at(i % 6)).arg(letters.at((i * 11) % letters.size())).arg(10000 + i * 37 % 89999);
        const double opening = i % 5 == 0 ? 500.0 + (i % 4) * 500 : 0.0;
        const int points = (i * 37) % 3000;
        const QDate joined = QDate(2024, 1, 1).addDays((i * 3) % 700);
        const QDate born = QDate(1965, 3, 1).addDays((i * 97) % 12000);
        // Every seventh member was introduced by an earlier one.
        const QVariant introducer = i % 7 == 6 && !ids.isEmpty() ? QVariant(ids.at((i * 13) % ids.size())) : QVariant(QString());
        db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FClientTypeID,FPassWork,"
                "FFirstMoney,FFirstMark,FIsType,FIsPass,FEnable,FCardID,FSRDate,FWork,FPhone,FMobile,FAddress,FAddDate,FInClientID,"
                "FCarNum,FCarBrand,FCarModel,FCarYear,FColourName,FBuyCarDate,FCarOutDate,FEngineNum,FUnderpanNum,FRunNum,FSeatNum,"
                "FMotorMan,FCCDate,FBizDate,FNSDate,FBXDate,FInsurer,FSafeKind)"
                " VALUES(?,?,?,?,?,?,?,?,0,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,5,?,?,?,?,?,?,?)",
                {id, QStringLiteral("8%1").arg(100001 + i), name,
                 levels.isEmpty() ? QStringLiteral("1") : levels.at(i % levels.size()),
                 kinds.isEmpty() ? QVariant(QString()) : QVariant(kinds.at(i % kinds.size())),
                 i % 10 == 0 ? passwordHash : QString(), opening, points, i % 50 == 49 ? 1 : 0,
                 QStringLiteral("44010619%1%2").arg(born.toString("yyMMdd")).arg(1000 + i % 9000),
                 born.toString(Qt::ISODate), QString::fromUtf8(works[i % 8]),
                 i % 3 == 0 ? QStringLiteral("020-8%1").arg(3000000 + i * 4111 % 6999999) : QString(),
                 QStringLiteral("13%1").arg(800000000 + i * 7919 % 199999999), QStringLiteral("广州市天河区体育西路%1号").arg(i % 200 + 1),
                 joined.toString(Qt::ISODate), introducer, plate, QString::fromUtf8(brands[b]), QString::fromUtf8(models[b]), 2012 + i % 13,
                 QString::fromUtf8(colours[i % 6]), joined.addDays(-400).toString(Qt::ISODate),
                 QDate(2011 + i % 13, 1 + i % 12, 1).toString(Qt::ISODate),
                 QStringLiteral("EA%1").arg(211000 + i * 17 % 788999), QStringLiteral("LSV%1").arg(10000000 + i * 7331 % 89999999),
                 QString::number(10000 + i * 313 % 150000), name,
                 QDate(2026, 12, 31).addDays(i % 300).toString(Qt::ISODate), QDate(2026, 12, 20).addDays(i % 200).toString(Qt::ISODate),
                 QDate(2027, 1, 1).addDays(i % 365).toString(Qt::ISODate), QDate(2026, 12, 20).addDays(i % 200).toString(Qt::ISODate),
                 QString::fromUtf8(i % 2 ? "平安保险" : "人保财险"),
                 QString::fromUtf8(i % 4 ? "交强险、车损险、三者险" : "交强险")});
        ids << id;
    }
}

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

    fillPartners(db);
    fillMoreGoods(db, mainStock);
    // Makers of the parts, by category.
    const QList<QPair<const char*, QStringList>> makers = {
        {"广州嘉力润滑油有限公司", {"机油"}},
        {"上海博世汽车配件有限公司", {"滤清器", "刹车系统", "汽车配件"}},
        {"深圳安驰轮胎贸易公司", {"轮胎"}},
        {"杭州瓦尔塔蓄电池经销部", {"电瓶"}},
        {"中山雨净雨刮器厂", {"雨刮"}},
        {"东莞美途汽车用品厂", {"美容用品"}},
    };
    for (const auto& [maker, types] : makers)
        for (const QString& type : types)
            db.exec("UPDATE Bs_GoodsInfo SET FProviderID=(SELECT FProviderID FROM Bs_ProviderInfo WHERE FProviderName=?)"
                    " WHERE FProviderID IS NULL AND FTypeID=(SELECT FTypeID FROM Bs_Type WHERE FTypeName=?)",
                    {QString::fromUtf8(maker), type});
    fillMembers(db);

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
