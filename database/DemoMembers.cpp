/*
 * Adds 360 demo members, each with one car and its papers, in a single Bs_ClientInfo insert per
 * member. Every field comes from Dice, a seeded pseudo-random sequence, so each value depends on
 * every draw made before it. Join, insurance and inspection dates count back or forward from the
 * server's today. Levels and kinds are looked up by their existing rows, and each member's ID is
 * kept so later members can name an earlier one as introducer.
 */
#include "database/DemoData.h"

#include "database/Passwords.h"
#include "database/Procedures.h"

#include <QDate>
#include <QStringList>

// The demo shop's members: car owners of a shop in Shenzhen with their cars and papers,
// written as the member dialog writes them. The database derives balance and points from the
// opening values; the card password of the members that have one is 123456.
namespace {

// One row per model; the seat count goes to FSeatNum, and electric decides both the plate form and
// whether an engine number is written.
struct Car {
    const char* brand;
    const char* model;
    int seats;
    bool electric; // green plate with six characters
};
const Car kCars[] = {
    {"大众", "朗逸", 5, false},    {"大众", "速腾", 5, false},      {"大众", "帕萨特", 5, false},  {"大众", "途观L", 5, false},
    {"丰田", "卡罗拉", 5, false},  {"丰田", "凯美瑞", 5, false},    {"丰田", "RAV4荣放", 5, false}, {"丰田", "汉兰达", 7, false},
    {"本田", "思域", 5, false},    {"本田", "雅阁", 5, false},      {"本田", "CR-V", 5, false},    {"日产", "轩逸", 5, false},
    {"日产", "天籁", 5, false},    {"别克", "英朗", 5, false},      {"别克", "GL8", 7, false},     {"比亚迪", "秦PLUS", 5, true},
    {"比亚迪", "汉", 5, true},     {"比亚迪", "宋PLUS", 5, true},   {"比亚迪", "元PLUS", 5, true}, {"吉利", "帝豪", 5, false},
    {"吉利", "博越", 5, false},    {"长安", "CS75 PLUS", 5, false}, {"哈弗", "H6", 5, false},      {"宝马", "3系", 5, false},
    {"宝马", "X3", 5, false},      {"奥迪", "A4L", 5, false},       {"奥迪", "Q5L", 5, false},     {"奔驰", "C级", 5, false},
    {"奔驰", "GLC", 5, false},     {"五菱", "宏光MINIEV", 4, true}, {"广汽传祺", "GS4", 5, false}, {"马自达", "阿特兹", 5, false},
};

const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
                           "郭", "何", "林", "罗", "高", "郑", "梁", "谢", "宋", "唐", "许", "邓", "冯", "韩", "曾"};
const char* kGiven[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军", "洋", "勇", "艳", "杰", "涛", "明", "超", "秀英",
                        "华", "丽", "平", "刚", "建华", "志强", "海燕", "晓东", "俊杰", "婷婷", "文博", "佳怡", "子轩", "国庆",
                        "小龙", "雪梅", "宇航", "嘉欣", "振宇", "丽娟", "浩然", "美玲", "家豪", "思远"};
const char* kColours[] = {"白色", "黑色", "银色", "灰色", "蓝色", "红色", "珍珠白", "香槟金"};
const char* kWorks[] = {"个体经营", "教师", "公司职员", "医生", "公务员", "网约车司机", "工程师", "销售经理", "律师",
                        "设计师", "会计", "餐饮老板", "物流公司", "外贸公司", "程序员", "护士"};
const char* kDistricts[] = {"南山区", "福田区", "宝安区", "龙岗区", "罗湖区", "龙华区"};
const char* kStreets[] = {"科技园南路", "深南大道", "宝安大道", "龙岗大道", "东门中路", "民治大道", "桃园路", "新安六路",
                          "华强北路", "梅林路", "布吉路", "创业一路"};
const char* kMobilePrefixes[] = {"138", "139", "135", "136", "137", "150", "151", "158", "159", "186", "187", "188", "189",
                                 "133", "177", "180", "199", "132"};
// Plates: mostly local (粤B), some from the rest of the province and from elsewhere.
const char* kPlateAreas[] = {"粤B", "粤B", "粤B", "粤B", "粤B", "粤B", "粤B", "粤A", "粤S", "粤L", "湘A", "赣B", "桂A", "川A"};
const char* kInsurers[] = {"平安保险", "人保财险", "太平洋保险", "国寿财险", "大地保险"};

// Also splits the members in two: the first 180 join within three years, the rest within one.
constexpr int kMembers = 360;

// A deterministic pseudo-random sequence: the same demo shop on every computer.
class Dice {
public:
    // The seed alone fixes the whole sequence; the same seed and the same order of calls give the
    // same values.
    explicit Dice(quint32 seed) : m_state(seed) {}
    // n must be positive; the result lies in 0..n-1.
    int operator()(int n)
    {
        // Linear congruential step; quint32 arithmetic wraps modulo 2^32.
        m_state = m_state * 1103515245u + 12345u;
        // Drops the low 8 bits before taking the remainder, since the lowest bits of this step
        // repeat with short periods.
        return int((m_state >> 8) % quint32(n));
    }

private:
    quint32 m_state;
};

// N is taken from the array's own size, so the index is always in range.
template <typename T, int N>
const T& pick(Dice& d, const T (&list)[N]) { return list[d(N)]; }

QString plate(Dice& d, bool electric)
{
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    QString tail;
    if (electric) {
        // Electric plates: D and a number from 10000 to 99999, a six-character tail.
        tail = QStringLiteral("D") + QString::number(10000 + d(90000));
    } else {
        for (int i = 0; i < 5; ++i) tail += i == 1 && d(3) == 0 ? letters.at(d(letters.size())) : QChar('0' + d(10));
    }
    // The area is drawn after the tail; half of the area list is the local prefix.
    return QString::fromUtf8(pick(d, kPlateAreas)) + QStringLiteral("·") + tail;
}

} // namespace

void DemoData::fillMembers(Database& db)
{
    // Runs only while Bs_ClientInfo holds at most one row, so a second call adds nobody.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Bs_ClientInfo")).toInt() > 1) return;
    QStringList levels; // silver, gold, diamond: the levels beside the built-in walk-in level
    // The level number 0 to 2 indexes this list in descending FDiscount order and is clamped to
    // its last entry; with no such levels every member gets type '1'.
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT FTypeID FROM Bs_ClientType WHERE FTypeID<>'1' ORDER BY FDiscount DESC")))
        levels << r.value(0).toString();
    QStringList kinds; // private car, ride-hailing, company fleet, taxi company
    // A kind name not found gives an empty ID, and the member's kind is then written as NULL.
    for (const char* k : {"私家车", "网约车", "企业车队", "出租车公司"})
        kinds << db.scalar(QStringLiteral("SELECT FTypeID FROM Bs_ClientTypeInfo WHERE FTypeName=?"), {QString::fromUtf8(k)}).toString();
    // Hashed once and reused for every card holder who gets a password.
    const QString passwordHash = Passwords::hash(QStringLiteral("123456"));
    const QDate today = QDate::fromString(db.serverToday(), Qt::ISODate);
    // Adding, removing or moving any d() call below changes every member drawn after it.
    Dice d(20240917u);
    QStringList ids;
    for (int i = 0; i < kMembers; ++i) {
        const QString id = Sp_GetCode(db, QStringLiteral("Bs_ClientInfo"), QStringLiteral("FClientID"), 0);
        const QString name = QString::fromUtf8(pick(d, kSurnames)) + QString::fromUtf8(pick(d, kGiven));
        const Car& car = pick(d, kCars);
        // Joined over three years, half of them within the last year; the newest this week.
        const int daysAgo = i < kMembers / 2 ? d(1095) : d(365);
        const QDate joined = today.addDays(-daysAgo);
        // Car years 2014 to 2024, but never later than the join year.
        const int carYear = std::min(joined.year(), 2014 + d(11));
        // Days 1 to 28 are valid in every month, so QDate is always valid here and for birth
        // dates.
        const QDate bought = QDate(carYear, 1 + d(12), 1 + d(28));
        const QDate born = QDate(1962 + d(40), 1 + d(12), 1 + d(28));
        // Kind: mostly private cars; ride-hailing and fleet cars are fewer.
        const int k = d(20);
        // k is 0 to 19: 0-13 private (70%), 14-16 ride-hailing (15%), 17-18 fleet (10%), 19 taxi
        // company (5%).
        const int kind = k < 14 ? 0 : k < 17 ? 1 : k < 19 ? 2 : 3;
        // A stored-value card for one in four; its size sets the level.
        const double opening = d(4) == 0 ? QList<double>{300, 500, 1000, 1000, 2000, 3000, 5000}.at(d(7)) : 0.0;
        // E.g. 2000 gives level 1, 3000 or 5000 give 2, and 500 or no card give 0.
        const int level = opening >= 3000 ? 2 : opening >= 1000 ? 1 : 0;
        // Card holders start near a tenth of their deposit: 2000 gives 200 to 499 points; others
        // get 0 to 399.
        const int points = opening > 0 ? int(opening / 10) + d(300) : d(400);
        // One member in eight names a member added earlier in this run, so the first never has one
        // and nobody names themselves.
        const QVariant introducer = d(8) == 0 && !ids.isEmpty() ? QVariant(ids.at(d(int(ids.size())))) : QVariant();
        // Prefix plus eight zero-padded digits gives an 11-digit mobile number.
        const QString mobile = QString::fromUtf8(pick(d, kMobilePrefixes)) + QStringLiteral("%1").arg(d(100000000), 8, 10, QLatin1Char('0'));
        const QString address = QStringLiteral("深圳市%1%2%3号").arg(QString::fromUtf8(pick(d, kDistricts)),
                                                                     QString::fromUtf8(pick(d, kStreets))).arg(1 + d(300));
        // Papers: inspection and insurance fall due over the coming year, some this month.
        const QDate insured = today.addDays(d(365) - 15);
        const QDate inspection = today.addDays(d(365) - 10);
        // The code is 880 and 1001+7i+d(7), padded to 5: member 0 gets 88001001 to 88001007. The
        // windows never overlap, so codes are unique. Six members (59, 119, ..., 359) get FEnable
        // 1, and only half the card holders get the password. Mileage is 12000 per year of age
        // plus 800 to 12799. The VIN takes 15 digits after LV and the year digit, and left(17)
        // drops the last.
        db.exec(QStringLiteral("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FClientTypeID,FPassWork,"
                               "FFirstMoney,FFirstMark,FIsType,FIsPass,FEnable,FCardID,FSRDate,FWork,FPhone,FMobile,FAddress,FOther,"
                               "FAddDate,FInClientID,FRemark,FCarNum,FCarBrand,FCarModel,FCarYear,FColourName,FBuyCarDate,"
                               "FCarOutDate,FEngineNum,FUnderpanNum,FRunNum,FSeatNum,FMotorMan,FCCDate,FBizDate,FNSDate,FBXDate,"
                               "FInsurer,FSafeKind)"
                               " VALUES(?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {id, QStringLiteral("880%1").arg(1001 + i * 7 + d(7), 5, 10, QLatin1Char('0')), name,
                 levels.isEmpty() ? QStringLiteral("1") : levels.at(std::min(level, int(levels.size()) - 1)),
                 kinds.at(kind).isEmpty() ? QVariant() : QVariant(kinds.at(kind)),
                 opening > 0 && d(2) == 0 ? passwordHash : QString(), opening, points, opening > 0 ? 1 : 0,
                 i % 60 == 59 ? 1 : 0, // a few cards were given up
                 QStringLiteral("4403%1%2%3").arg(QString::number(d(90) + 10), born.toString(QStringLiteral("yyyyMMdd")),
                                                  QString::number(1000 + d(9000))),
                 born.toString(Qt::ISODate), QString::fromUtf8(pick(d, kWorks)),
                 d(5) == 0 ? QStringLiteral("0755-%1").arg(20000000 + d(79999999)) : QString(), mobile, address,
                 kind == 1 ? QStringLiteral("网约车，每月保养") : QString(), joined.toString(Qt::ISODate), introducer,
                 QString(), plate(d, car.electric), QString::fromUtf8(car.brand), QString::fromUtf8(car.model), carYear,
                 QString::fromUtf8(pick(d, kColours)), bought.toString(Qt::ISODate), bought.addDays(-30 - d(120)).toString(Qt::ISODate),
                 car.electric ? QString() : QStringLiteral("%1%2").arg(QStringLiteral("EA")).arg(100000 + d(900000)),
                 QStringLiteral("LV%1%2").arg(QString::number(carYear % 10)).arg(100000000000000LL + d(1000000000), 14, 10, QLatin1Char('0')).left(17),
                 QString::number((today.year() - carYear) * 12000 + d(12000) + 800), car.seats, name,
                 insured.toString(Qt::ISODate), insured.toString(Qt::ISODate), inspection.toString(Qt::ISODate),
                 insured.toString(Qt::ISODate), QString::fromUtf8(pick(d, kInsurers)),
                 d(4) == 0 ? QStringLiteral("交强险") : QStringLiteral("交强险、车损险、第三者责任险(200万)")});
        // Kept after the insert, so the introducer draw above only sees members added before this
        // one.
        ids << id;
    }
}
