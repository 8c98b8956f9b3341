/*
 * Fills the goods part of the demo shop and adds only what a name lookup does not already find.
 * fillGoods first adds the category tree under its three top levels. It then hands every service,
 * stock part, filter and brake-pad fitment and tyre to a GoodsWriter. The writer reads the IDs of
 * categories, units, providers and warehouses once, when it is built, and maps names to those IDs.
 * It numbers each new stock good to derive its bar code and margin, then inserts one Bs_GoodsInfo
 * row per good.
 */
#include "database/DemoData.h"

#include "database/Procedures.h"

#include <QHash>
#include <QStringList>
#include <cmath>

// The demo shop's goods: the parts and supplies a small car beauty and repair shop keeps, by
// maker and with bar codes, and the services it sells. Written as the goods dialog writes
// them: a service has no warehouse, purchase price, cost, margin or low-stock limit; only a
// service can be a maintenance item with an interval (days).
namespace {

// The category tree: top level, then its categories.
struct TypeGroup {
    const char* top;
    QList<const char*> types;
};
// Each top-level name and each category name is matched against Bs_Type by name alone, so a
// category already present anywhere in the tree is left where it is.
const TypeGroup kTypes[] = {
    {"汽车配件", {"机油", "滤清器", "刹车系统", "点火系统", "皮带传动", "悬挂转向", "冷却系统", "灯具电器", "轮胎", "蓄电池", "雨刮"}},
    {"美容装饰", {"清洗用品", "养护用品", "汽车贴膜", "内饰用品", "车载用品"}},
    {"服务项目", {"洗车服务", "美容服务", "贴膜服务", "保养服务", "维修工时", "轮胎服务", "检测服务", "钣金喷漆"}},
};

// One stock good: category, maker's short name, name, specification, unit, purchase and
// sale price, low-stock limit, warehouse (0 main, 1 parts, 2 beauty supplies).
struct Part {
    const char* type;
    const char* maker;
    const char* name;
    const char* spec;
    const char* unit;
    double buy;
    // A sale price of 0 marks a supply that is used up in the shop's own work: stock() stores it
    // unsold, with margin 0 and a remark.
    double sale;
    int low;
    // Index into GoodsWriter::m_stores; an index with no warehouse behind it leaves the good's
    // warehouse NULL.
    int store;
};

// Written in this order after the services and before the fitments and tyres; the order decides
// each good's item number, and so its bar code.
const Part kParts[] = {
    {"机油", "嘉力", "嘉力全合成机油 SP 0W-20", "4L", "桶", 228, 388, 6, 0},
    {"机油", "嘉力", "嘉力全合成机油 SP 5W-30", "4L", "桶", 198, 338, 10, 0},
    {"机油", "嘉力", "嘉力全合成机油 SP 5W-40", "4L", "桶", 208, 348, 8, 0},
    {"机油", "嘉力", "嘉力全合成机油 SP 5W-30", "1L", "瓶", 55, 95, 12, 0},
    {"机油", "嘉力", "嘉力半合成机油 SN 10W-40", "4L", "桶", 118, 198, 8, 0},
    {"机油", "驰耐", "驰耐全合成机油 SN 5W-30", "4L", "桶", 168, 288, 6, 0},
    {"机油", "驰耐", "驰耐全合成机油 SN 0W-40", "4L", "桶", 238, 398, 4, 0},
    {"机油", "驰耐", "驰耐矿物机油 SL 15W-40", "4L", "桶", 78, 138, 4, 0},
    {"机油", "驰耐", "驰耐柴机油 CI-4 15W-40", "18L", "桶", 320, 520, 2, 0},
    {"机油", "嘉力", "嘉力自动变速箱油 ATF", "1L", "瓶", 48, 88, 12, 0},
    {"机油", "嘉力", "嘉力手动变速箱油 75W-90", "1L", "瓶", 42, 78, 6, 0},
    {"机油", "嘉力", "嘉力助力转向油", "1L", "瓶", 28, 55, 6, 0},
    {"冷却系统", "嘉力", "嘉力长效防冻液 -35℃", "2kg", "桶", 38, 75, 10, 0},
    {"冷却系统", "嘉力", "嘉力长效防冻液 -45℃", "4kg", "桶", 68, 128, 6, 0},
    {"刹车系统", "博瑞", "博瑞刹车油 DOT4", "1L", "瓶", 32, 68, 10, 0},
    {"刹车系统", "博瑞", "博瑞刹车油 DOT4", "500ml", "瓶", 18, 38, 10, 0},
    {"冷却系统", "顺通", "水泵总成", "大众/斯柯达 EA211", "个", 285, 480, 2, 1},
    {"冷却系统", "顺通", "节温器总成", "丰田 1.2T/1.5L", "个", 160, 290, 2, 1},
    {"冷却系统", "顺通", "散热器(水箱)", "本田思域 1.5T", "个", 420, 720, 1, 1},
    {"点火系统", "博瑞", "博瑞铱金火花塞 FR7KII33X", "大众/奥迪", "支", 48, 88, 16, 1},
    {"点火系统", "博瑞", "博瑞铱金火花塞 SILZKR7B11", "丰田/本田/日产", "支", 52, 95, 16, 1},
    {"点火系统", "博瑞", "博瑞双铂金火花塞 ZR6SPP33", "通用", "支", 36, 68, 16, 1},
    {"点火系统", "博瑞", "点火线圈", "大众 EA888", "个", 168, 298, 4, 1},
    {"点火系统", "博瑞", "点火线圈", "别克 1.5L", "个", 145, 260, 4, 1},
    {"皮带传动", "顺通", "发电机皮带 6PK1200", "通用", "条", 45, 95, 4, 1},
    {"皮带传动", "顺通", "发电机皮带 6PK1560", "通用", "条", 52, 105, 4, 1},
    {"皮带传动", "顺通", "正时皮带套装", "大众 EA211", "套", 380, 680, 2, 1},
    {"皮带传动", "顺通", "正时皮带套装", "三菱 4G18", "套", 320, 580, 2, 1},
    {"皮带传动", "顺通", "外球笼总成", "丰田卡罗拉", "个", 210, 380, 2, 1},
    {"悬挂转向", "顺通", "前减震器", "大众朗逸", "个", 320, 560, 2, 1},
    {"悬挂转向", "顺通", "前减震器", "丰田卡罗拉", "个", 340, 590, 2, 1},
    {"悬挂转向", "顺通", "后减震器", "本田思域", "个", 260, 460, 2, 1},
    {"悬挂转向", "顺通", "下摆臂", "日产轩逸", "个", 180, 320, 2, 1},
    {"悬挂转向", "顺通", "平衡杆球头", "通用", "个", 45, 90, 4, 1},
    {"悬挂转向", "顺通", "转向横拉杆球头", "大众朗逸", "个", 65, 120, 4, 1},
    {"灯具电器", "恒信", "卤素大灯灯泡 H7 12V55W", "H7", "个", 18, 45, 10, 1},
    {"灯具电器", "恒信", "卤素大灯灯泡 H4 12V60/55W", "H4", "个", 20, 48, 10, 1},
    {"灯具电器", "恒信", "LED大灯 H7 6000K", "H7 一对", "对", 168, 298, 4, 1},
    {"灯具电器", "恒信", "LED大灯 H11 6000K", "H11 一对", "对", 168, 298, 4, 1},
    {"灯具电器", "恒信", "刹车灯泡 P21/5W", "通用", "个", 3, 10, 20, 1},
    {"灯具电器", "恒信", "示宽灯泡 T10 LED", "通用", "个", 4, 15, 20, 1},
    {"灯具电器", "恒信", "保险丝套装", "插片式 120件", "盒", 15, 35, 4, 1},
    {"灯具电器", "恒信", "喇叭(蜗牛型)", "12V 一对", "对", 58, 120, 2, 1},
    {"蓄电池", "恒动", "恒动免维护蓄电池 55B24L", "12V 45Ah", "块", 265, 420, 3, 1},
    {"蓄电池", "恒动", "恒动免维护蓄电池 L2-400", "12V 60Ah", "块", 320, 520, 4, 1},
    {"蓄电池", "恒动", "恒动免维护蓄电池 L3-400", "12V 70Ah", "块", 380, 600, 3, 1},
    {"蓄电池", "恒动", "恒动启停蓄电池 AGM H6", "12V 70Ah", "块", 720, 1080, 2, 1},
    {"蓄电池", "恒动", "恒动启停蓄电池 EFB H5", "12V 60Ah", "块", 520, 800, 2, 1},
    {"蓄电池", "恒动", "恒动免维护蓄电池 6-QW-80", "12V 80Ah", "块", 430, 680, 2, 1},
    {"雨刮", "雨净", "雨净无骨雨刮片", "14寸", "条", 22, 48, 6, 2},
    {"雨刮", "雨净", "雨净无骨雨刮片", "16寸", "条", 24, 52, 6, 2},
    {"雨刮", "雨净", "雨净无骨雨刮片", "18寸", "条", 26, 55, 6, 2},
    {"雨刮", "雨净", "雨净无骨雨刮片", "20寸", "条", 26, 58, 6, 2},
    {"雨刮", "雨净", "雨净无骨雨刮片", "22寸", "条", 28, 60, 6, 2},
    {"雨刮", "雨净", "雨净无骨雨刮片", "24寸", "条", 28, 65, 8, 2},
    {"雨刮", "雨净", "雨净无骨雨刮片", "26寸", "条", 30, 68, 6, 2},
    {"雨刮", "雨净", "雨净三段式雨刮片", "24寸+16寸", "对", 68, 138, 4, 2},
    {"清洗用品", "美途", "美途高泡洗车液", "20L", "桶", 120, 0, 2, 2},
    {"清洗用品", "美途", "美途洗车液", "2L", "瓶", 18, 38, 10, 2},
    {"清洗用品", "美途", "美途轮毂清洗剂", "500ml", "瓶", 15, 35, 6, 2},
    {"清洗用品", "美途", "美途柏油清洗剂", "450ml", "瓶", 16, 38, 6, 2},
    {"清洗用品", "美途", "美途内饰清洁剂(多功能)", "500ml", "瓶", 14, 35, 6, 2},
    {"清洗用品", "美途", "美途玻璃清洁剂", "500ml", "瓶", 10, 25, 6, 2},
    {"清洗用品", "美途", "美途发动机外部清洗剂", "650ml", "瓶", 18, 45, 4, 2},
    {"清洗用品", "美途", "超细纤维洗车毛巾 40×40", "10条装", "包", 25, 55, 6, 2},
    {"清洗用品", "美途", "玻璃水 -25℃", "2L", "瓶", 7, 15, 20, 2},
    {"清洗用品", "美途", "玻璃水 0℃ 夏季型", "2L", "瓶", 4, 10, 20, 2},
    {"养护用品", "美途", "美途棕榈蜡", "300g", "盒", 45, 98, 4, 2},
    {"养护用品", "美途", "美途镀晶液 9H", "50ml", "瓶", 95, 0, 4, 2},
    {"养护用品", "美途", "美途镀膜喷剂", "500ml", "瓶", 35, 78, 6, 2},
    {"养护用品", "美途", "美途研磨剂(粗蜡)", "1L", "瓶", 65, 0, 2, 2},
    {"养护用品", "美途", "美途还原剂(细蜡)", "1L", "瓶", 70, 0, 2, 2},
    {"养护用品", "美途", "美途皮革护理剂", "300ml", "瓶", 22, 55, 4, 2},
    {"养护用品", "美途", "美途轮胎光亮剂", "650ml", "瓶", 16, 38, 6, 2},
    {"养护用品", "美途", "美途燃油宝(三元催化清洗)", "300ml", "瓶", 25, 68, 12, 0},
    {"养护用品", "美途", "美途空调清洗剂(泡沫)", "500ml", "瓶", 18, 48, 8, 2},
    {"养护用品", "美途", "美途发动机内部清洗剂", "300ml", "瓶", 22, 58, 8, 0},
    {"养护用品", "美途", "补漆笔", "珍珠白", "支", 12, 35, 4, 2},
    {"养护用品", "美途", "补漆笔", "曜石黑", "支", 12, 35, 4, 2},
    {"汽车贴膜", "晶盾", "晶盾前挡隔热膜 V70", "1.52m×30m", "卷", 1800, 0, 1, 2},
    {"汽车贴膜", "晶盾", "晶盾侧后挡隔热膜 V35", "1.52m×30m", "卷", 1500, 0, 1, 2},
    {"汽车贴膜", "晶盾", "晶盾侧后挡隔热膜 V15", "1.52m×30m", "卷", 1400, 0, 1, 2},
    {"汽车贴膜", "晶盾", "晶盾TPU隐形车衣 7.5mil", "1.52m×15m", "卷", 6800, 0, 1, 2},
    {"汽车贴膜", "晶盾", "晶盾电镀改色膜 液态金属银", "1.52m×18m", "卷", 2600, 0, 1, 2},
    {"内饰用品", "美途", "四季通用脚垫(全包围)", "轿车 5座", "套", 180, 398, 3, 2},
    {"内饰用品", "美途", "丝圈脚垫", "通用", "套", 68, 158, 3, 2},
    {"内饰用品", "美途", "真皮方向盘套", "38cm", "个", 45, 128, 4, 2},
    {"内饰用品", "美途", "冰丝座垫(夏季)", "5座", "套", 98, 238, 3, 2},
    {"内饰用品", "美途", "后备箱垫", "SUV 通用", "个", 58, 138, 2, 2},
    {"车载用品", "恒信", "行车记录仪 1080P", "单镜头", "台", 168, 368, 2, 2},
    {"车载用品", "恒信", "行车记录仪 4K 前后双录", "双镜头", "台", 358, 698, 2, 2},
    {"车载用品", "恒信", "车载充电器 双USB快充", "12V/24V", "个", 18, 49, 6, 2},
    {"车载用品", "恒信", "车载手机支架(出风口)", "通用", "个", 12, 39, 6, 2},
    {"车载用品", "美途", "车载香薰", "海洋味", "瓶", 15, 45, 6, 2},
    {"车载用品", "美途", "车载灭火器 1kg", "干粉", "瓶", 25, 58, 4, 2},
    {"车载用品", "恒信", "应急启动电源", "12V 12000mAh", "台", 198, 398, 2, 2},
    {"车载用品", "恒信", "车载充气泵", "12V 数显", "台", 88, 198, 2, 2},
};

// Filters and brake pads for the cars the shop sees most: part number and fitment.
struct Fitment {
    const char* car;
    const char* oil;
    const char* air;
    const char* cabin;
    const char* pads;
};
// Each row yields five goods (oil, air and cabin filter, front and rear pads), so the 12 rows give
// up to 60. The spec is the car, so the shared cabin filter CUK2254 still gives two goods, one per
// car.
const Fitment kFitments[] = {
    {"大众朗逸/速腾 1.4T/1.5L", "W712/95", "C27009", "CUK2939", "0986AB1234"},
    {"大众帕萨特/迈腾 2.0T", "HU719/6X", "C35005", "CUK2450", "0986AB1420"},
    {"丰田卡罗拉/雷凌 1.2T/1.8L", "W68/3", "C26003", "CUK1919", "0986AB2271"},
    {"丰田凯美瑞 2.0L/2.5L", "W68/80", "C28004", "CUK2545", "0986AB2311"},
    {"本田思域/雅阁 1.5T", "W610/9", "C27025", "CUK2254", "0986AB3108"},
    {"本田CR-V/缤智 1.5T", "W610/6", "C24017", "CUK2254", "0986AB3110"},
    {"日产轩逸/天籁 1.6L/2.0L", "W67/1", "C25011", "CUK1829", "0986AB4122"},
    {"别克英朗/君威 1.3T/1.5L", "W7032", "C25020", "CUK2243", "0986AB5116"},
    {"比亚迪秦PLUS/宋PLUS DM-i", "W6018", "C23018", "CUK2120", "0986AB6102"},
    {"吉利帝豪/博越 1.5T", "W6026", "C26017", "CUK2023", "0986AB6208"},
    {"哈弗H6 1.5T/2.0T", "W6036", "C28006", "CUK2135", "0986AB6310"},
    {"宝马3系/X3 2.0T", "HU6004X", "C27010", "CUK25001", "0986AB7014"},
};

// Tyres: maker, pattern and sizes with their prices.
struct Tyre {
    const char* pattern;
    const char* size;
    double buy;
    double sale;
};
// The good's name is pattern plus size and its spec is the size, so each row is a separate good.
const Tyre kTyres[] = {
    {"安驰静悦 AC01", "185/65R15 88H", 235, 360}, {"安驰静悦 AC01", "195/65R15 91V", 255, 390},
    {"安驰静悦 AC01", "205/55R16 91V", 285, 430}, {"安驰静悦 AC01", "215/55R17 94V", 365, 540},
    {"安驰静悦 AC01", "225/45R18 95W", 455, 660}, {"安驰静悦 AC01", "235/45R18 94W", 485, 700},
    {"安驰耐驰 SUV", "225/65R17 102H", 410, 610}, {"安驰耐驰 SUV", "225/60R18 100H", 465, 680},
    {"安驰耐驰 SUV", "235/55R19 101V", 560, 820}, {"安驰耐驰 SUV", "235/60R18 107V", 520, 760},
    {"安驰经济型 EC", "175/70R14 84T", 165, 260}, {"安驰经济型 EC", "205/55R16 91H", 215, 330},
    {"安驰新能源 EV", "215/55R17 98W", 420, 620}, {"安驰新能源 EV", "235/45R19 99W", 620, 900},
};

// Services: category, name, price, maintenance interval in days (0: not a maintenance item).
struct Service {
    const char* type;
    const char* name;
    double sale;
    // Copied into FFoster, and a nonzero value also sets FIsFoster to 1; e.g. 150 for the small
    // service, 0 for a car wash.
    int interval;
};
const Service kServices[] = {
    {"洗车服务", "普通洗车(轿车)", 30, 0}, {"洗车服务", "普通洗车(SUV/MPV)", 40, 0},
    {"洗车服务", "精致洗车(轿车)", 60, 0}, {"洗车服务", "精致洗车(SUV/MPV)", 80, 0},
    {"洗车服务", "无水快洗", 20, 0}, {"洗车服务", "发动机舱清洗", 80, 0},
    {"洗车服务", "底盘冲洗", 50, 0}, {"美容服务", "全车打蜡", 150, 0},
    {"美容服务", "全车抛光", 380, 0}, {"美容服务", "抛光封釉", 580, 0},
    {"美容服务", "漆面镀晶(9H)", 1280, 0}, {"美容服务", "漆面镀膜", 880, 0},
    {"美容服务", "内饰精洗(轿车)", 280, 0}, {"美容服务", "内饰精洗(SUV/MPV)", 380, 0},
    {"美容服务", "真皮座椅护理", 198, 0}, {"美容服务", "空调管道杀菌除味", 168, 0},
    {"美容服务", "大灯翻新(一对)", 260, 0}, {"美容服务", "玻璃油膜去除", 120, 0},
    {"贴膜服务", "全车隔热膜施工(含膜)", 2680, 0}, {"贴膜服务", "前挡隔热膜施工(含膜)", 1080, 0},
    {"贴膜服务", "隐形车衣全车施工", 12800, 0}, {"贴膜服务", "全车改色膜施工", 6800, 0},
    {"贴膜服务", "旧膜清除", 200, 0}, {"保养服务", "小保养工时(机油机滤)", 80, 150},
    {"保养服务", "大保养工时(三滤+机油)", 180, 300}, {"保养服务", "更换变速箱油工时", 200, 720},
    {"保养服务", "更换刹车油工时", 100, 720}, {"保养服务", "更换防冻液工时", 120, 720},
    {"保养服务", "节气门清洗", 120, 365}, {"保养服务", "三元催化清洗", 280, 365},
    {"保养服务", "更换火花塞工时(四缸)", 120, 730}, {"维修工时", "更换刹车片工时(一轴)", 100, 0},
    {"维修工时", "更换刹车盘工时(一轴)", 160, 0}, {"维修工时", "更换减震器工时(一只)", 150, 0},
    {"维修工时", "更换蓄电池工时", 30, 0}, {"维修工时", "更换正时皮带工时", 480, 0},
    {"维修工时", "更换水泵工时", 360, 0}, {"维修工时", "更换发电机皮带工时", 80, 0},
    {"维修工时", "空调加氟(R134a)", 220, 0}, {"维修工时", "更换灯泡工时", 20, 0},
    {"轮胎服务", "更换轮胎工时(一条)", 40, 0}, {"轮胎服务", "动平衡(四轮)", 80, 0},
    {"轮胎服务", "四轮定位", 150, 0}, {"轮胎服务", "补胎(蘑菇钉)", 60, 0},
    {"轮胎服务", "轮胎换位", 50, 0}, {"检测服务", "电脑故障检测", 100, 0},
    {"检测服务", "年审前安全检测", 80, 0}, {"检测服务", "二手车车况检测", 300, 0},
    {"检测服务", "蓄电池及充电系统检测", 0, 0}, {"钣金喷漆", "单面喷漆(标准漆)", 450, 0},
    {"钣金喷漆", "单面喷漆(珍珠漆)", 580, 0}, {"钣金喷漆", "保险杠修复", 350, 0},
    {"钣金喷漆", "凹陷修复(免喷漆)", 200, 0},
};

// Makers by short name: the goods' manufacturer (a provider).
const QHash<QString, QString>& makers()
{
    // Keys are the short names used in the tables; the value is the provider name that GoodsWriter
    // looks up in Bs_ProviderInfo to get the provider's ID.
    static const QHash<QString, QString> m = {
        {"嘉力", "广州嘉力润滑油有限公司"},     {"驰耐", "天津驰耐润滑油有限公司"},
        {"博瑞", "上海博瑞汽车配件有限公司"},   {"亿达", "宁波亿达刹车片厂"},
        {"安驰", "深圳安驰轮胎贸易有限公司"},   {"顺通", "佛山顺通汽配城"},
        {"美途", "东莞美途汽车用品厂"},         {"恒动", "杭州恒动蓄电池经销部"},
        {"恒信", "北京恒信汽车电器有限公司"},   {"雨净", "中山雨净雨刮器厂"},
        {"晶盾", "苏州晶盾汽车膜科技有限公司"},
    };
    return m;
}

// An EAN-13 bar code: 69 (China), the maker's number, the item's number and the check digit.
QString barCode(int maker, int item)
{
    // Builds 12 digits: "69", maker+21000 padded to 5 and item padded to 5. E.g. maker 1 and item
    // 1 give 692100100001.
    QString code = QStringLiteral("69%1%2").arg(maker + 21000, 5, 10, QLatin1Char('0')).arg(item, 5, 10, QLatin1Char('0'));
    int sum = 0;
    // Digits at even positions count once and those at odd positions three times; for 692100100001
    // the sum is 6+27+2+3+1+3 = 42.
    for (int i = 0; i < 12; ++i) sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
    // The check digit brings the sum up to a multiple of ten: 42 gives (10-2)%10 = 8, so the code
    // is 6921001000018. A sum of 40 gives 0, not 10.
    return code + QString::number((10 - sum % 10) % 10);
}

// Writes goods the way the goods dialog does. It has to be built after every category, unit,
// provider and warehouse it needs exists, because it reads their IDs only once, in its
// constructor.
class GoodsWriter {
public:
    explicit GoodsWriter(Database& db) : m_db(db)
    {
        // Name-to-ID maps; a name missing from the database later gives an empty ID through
        // QHash::value.
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT FTypeName,FTypeID FROM Bs_Type"))) m_types.insert(r.value(0).toString(), r.value(1).toString());
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT FChUnitName,FUnitID FROM Bs_Unit"))) m_units.insert(r.value(0).toString(), r.value(1).toString());
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT FProviderName,FProviderID FROM Bs_ProviderInfo")))
            m_providers.insert(r.value(0).toString(), r.value(1).toString());
        // Order matches Part::store: 0 main, 1 parts, 2 beauty supplies. A warehouse not found
        // adds an empty ID, which write() stores as NULL.
        const QStringList stores = {QStringLiteral("主仓库"), QStringLiteral("配件仓"), QStringLiteral("美容用品仓")};
        for (const QString& s : stores) m_stores << db.scalar(QStringLiteral("SELECT FStockID FROM Bs_StockInfo WHERE FStockName=?"), {s}).toString();
        // QHash key order is not fixed from run to run, so the names are sorted first; each maker
        // then gets the same number 1 to 11 every time.
        QStringList makerNames = makers().keys();
        makerNames.sort();
        for (const QString& k : makerNames) m_makerNo.insert(k, int(m_makerNo.size()) + 1);
    }

    void stock(const char* type, const char* maker, const QString& name, const QString& spec, const char* unit, double buy,
               double sale, int low, int store)
    {
        // Goods already present are skipped before m_item grows, so a second run writes nothing
        // and numbers nothing.
        if (exists(name, spec)) return;
        const QString m = QString::fromUtf8(maker);
        // Supplies used up in the shop's own services (bulk car wash, wax, film) are not sold.
        const bool sold = sale > 0;
        // Counts only the goods written in this run, from 1; every eleventh one (11, 22, ...) gets
        // no bar code.
        const int item = ++m_item;
        // Most goods carry the maker's bar code; wholesale bulk does not.
        const QString bar = item % 11 == 0 ? QString() : barCode(m_makerNo.value(m), item);
        // Stock goods get property 1, cost equal to purchase price and a whole-percent margin: buy
        // 228 and sale 388 give round((388/228-1)*100) = round(70.18) = 70. The provider comes
        // from the short name through makers() and then m_providers.
        write({QString::fromUtf8(type), name, spec, QString::fromUtf8(unit), bar, 1, buy, sold ? sale : 0.0, low, buy,
               m_stores.value(store), m_providers.value(makers().value(m)), sold ? std::round((sale / buy - 1) * 100) : 0.0, 0, 0,
               sold ? QString() : QStringLiteral("店内施工耗用")});
    }

    // Services are matched by name with an empty spec and never get a bar code, item number,
    // warehouse or provider.
    void service(const Service& s)
    {
        const QString name = QString::fromUtf8(s.name);
        if (exists(name, QString())) return;
        // Property 0, with purchase price, low-stock limit, cost and margin all 0. Unit is the
        // per-time unit and interval is the maintenance interval; a service priced 0, such as the
        // battery check, is still written.
        write({QString::fromUtf8(s.type), name, QString(), QStringLiteral("次"), QString(), 0, 0, s.sale, 0, 0, QString(),
               QString(), 0, s.interval, s.interval > 0 ? 1 : 0, QString()});
    }

private:
    // Field order matches the brace lists in stock() and service(), so a new field must go into
    // both at the same position.
    struct Row {
        QString type, name, spec, unit, bar;
        int property;
        double buy, sale;
        int low;
        double cost;
        QString store, provider;
        double margin;
        int foster, isFoster;
        QString remark;
    };

    // A missing spec is read as empty through COALESCE, so a good written with a NULL spec still
    // matches the empty spec passed for services.
    bool exists(const QString& name, const QString& spec)
    {
        return m_db.exists(QStringLiteral("SELECT 1 FROM Bs_GoodsInfo WHERE FGoodsName=? AND COALESCE(FSpec,'')=?"), {name, spec});
    }

    void write(const Row& r)
    {
        // Sp_GetCode with flag 0 and flag 1 fills FGoodsID and FGoodsCode. Colour, discount,
        // opening amount and FEnable are fixed in the SQL. Empty provider and warehouse become
        // NULL, but an unknown category or unit is stored as an empty ID.
        m_db.exec(QStringLiteral("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FTypeID,FUnitID,FSpec,FColourID,"
                                 "FDiscount,FProperty,FBuyPrice,FSalePrice,FLowStock,FProviderID,FInitAmount,FCostPrice,FStockID,"
                                 "FEnable,FRemark,FFoster,FIsFoster,FMargin)"
                                 " VALUES(?,?,?,?,?,?,?,'',100,?,?,?,?,?,0,?,?,0,?,?,?,?)"),
                  {Sp_GetCode(m_db, QStringLiteral("Bs_GoodsInfo"), QStringLiteral("FGoodsID"), 0),
                   Sp_GetCode(m_db, QStringLiteral("Bs_GoodsInfo"), QStringLiteral("FGoodsID"), 1), r.bar, r.name,
                   m_types.value(r.type), m_units.value(r.unit), r.spec, r.property, r.buy, r.sale, r.low,
                   r.provider.isEmpty() ? QVariant() : QVariant(r.provider), r.cost,
                   r.store.isEmpty() ? QVariant() : QVariant(r.store), r.remark, r.foster, r.isFoster, r.margin});
    }

    Database& m_db;
    QHash<QString, QString> m_types, m_units, m_providers;
    // Short maker name to its number 1 to 11, the maker part of barCode.
    QHash<QString, int> m_makerNo;
    QStringList m_stores;
    // Last item number given in this run; only stock() raises it.
    int m_item = 0;
};

} // namespace

// Categories come first, so the GoodsWriter built below sees their IDs. Each step checks by name,
// so running it again adds only what is missing.
void DemoData::fillGoods(Database& db)
{
    for (const TypeGroup& g : kTypes) {
        const QString top = QString::fromUtf8(g.top);
        // An absent top level reads as an empty string, which triggers the insert of a new
        // parentless row whose ID then parents its categories.
        QString topID = db.scalar(QStringLiteral("SELECT FTypeID FROM Bs_Type WHERE FTypeName=?"), {top}).toString();
        if (topID.isEmpty()) {
            topID = Sp_GetCode(db, QStringLiteral("Bs_Type"), QStringLiteral("FTypeID"), 0);
            db.exec(QStringLiteral("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName) VALUES(?,?,?)"),
                    {topID, Sp_GetCode(db, QStringLiteral("Bs_Type"), QStringLiteral("FTypeID"), 1), top});
        }
        for (const char* t : g.types) {
            const QString name = QString::fromUtf8(t);
            // Skips a category of that name wherever it sits in the tree; only new ones are added
            // under topID.
            if (db.exists(QStringLiteral("SELECT 1 FROM Bs_Type WHERE FTypeName=?"), {name})) continue;
            db.exec(QStringLiteral("INSERT INTO Bs_Type(FTypeID,FTypeCode,FParentID,FTypeName) VALUES(?,?,?,?)"),
                    {Sp_GetCode(db, QStringLiteral("Bs_Type"), QStringLiteral("FTypeID"), 0),
                     Sp_GetCode(db, QStringLiteral("Bs_Type"), QStringLiteral("FTypeID"), 1), topID, name});
        }
    }

    GoodsWriter w(db);
    // Services go first and do not number items, so the first stock part gets item 1.
    for (const Service& s : kServices) w.service(s);
    for (const Part& p : kParts)
        w.stock(p.type, p.maker, QString::fromUtf8(p.name), QString::fromUtf8(p.spec), p.unit, p.buy, p.sale, p.low, p.store);
    // All fitment filters go to the parts warehouse (1) from the same maker, at one price per kind
    // whatever the car.
    for (const Fitment& f : kFitments) {
        const QString car = QString::fromUtf8(f.car);
        w.stock("滤清器", "博瑞", QStringLiteral("博瑞机油滤清器 %1").arg(QString::fromUtf8(f.oil)), car, "个", 16, 38, 6, 1);
        w.stock("滤清器", "博瑞", QStringLiteral("博瑞空气滤清器 %1").arg(QString::fromUtf8(f.air)), car, "个", 24, 55, 4, 1);
        w.stock("滤清器", "博瑞", QStringLiteral("博瑞空调滤清器(活性炭) %1").arg(QString::fromUtf8(f.cabin)), car, "个", 28, 68, 4, 1);
        // Front and rear pads share the part number and differ by the F or R suffix, so both pass
        // the name-and-spec check.
        w.stock("刹车系统", "亿达", QStringLiteral("亿达陶瓷前刹车片 %1F").arg(QString::fromUtf8(f.pads)), car, "套", 135, 280, 2, 1);
        w.stock("刹车系统", "亿达", QStringLiteral("亿达陶瓷后刹车片 %1R").arg(QString::fromUtf8(f.pads)), car, "套", 115, 240, 2, 1);
    }
    for (const Tyre& t : kTyres)
        w.stock("轮胎", "安驰", QStringLiteral("%1 %2").arg(QString::fromUtf8(t.pattern), QString::fromUtf8(t.size)),
                QString::fromUtf8(t.size), "条", t.buy, t.sale, 2, 1);
}
