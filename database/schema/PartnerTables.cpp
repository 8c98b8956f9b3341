/*
 * Registers the master tables for partners and reference lists, each as one s.add of table name,
 * columns, primary key and indexes, where an index entry pairs its columns with a unique flag.
 */
#include "database/Schema.h"

using namespace col;

// Providers, employees, charge items, member levels and kinds, cash and bank accounts,
// areas and packings.
void declarePartnerTables(Schema& s)
{
    // FProviderCode is unique. FFirstMoney and FPayMoney default to 0, and the pay_opening effect
    // adds payment lines of type 期初应付 into FPayMoney, matched by FProviderID.
    s.add({"Bs_ProviderInfo",
           {key("FProviderID"), text("FProviderCode", 20), text("FProviderName", 100), text("FEnglishName", 80),
            text("FCountry", 80), text("FCity", 100), text("FLinkMain", 50), text("FAddress", 100),
            text("FSecTionNO", 10), text("FPhone", 200), text("FFax", 15), text("FMobile", 200), text("FNet", 200),
            text("FEMail", 200), text("FBank", 200), text("FAccount", 200), flag("FEnable"), text("FRemark", 200),
            real("FFirstMoney", "0"), real("FPayMoney", "0")},
           {"FProviderID"}, {{{"FProviderCode"}, true}}});

    // Employees are indexed by name as well as code, but only the code is unique, so two employees
    // may share a name. FEnable gets the default 1 here, while the provider's FEnable has no
    // default.
    s.add({"Bs_Employee",
           {key("FEmployeeID"), text("FEmployeeCode", 20), text("FName", 100), text("FSex", 2), date("FBirthDay"),
            text("FCard", 20), text("FCalendar", 50), text("FAddress", 100), text("FPhone", 200), text("FMobile", 200),
            text("FEMail", 200), date("FEnterTime"), text("FDuty", 50), text("FGroup", 50), flag("FEnable", "1"),
            flag("FOperation"), text("FRemark", 200)},
           {"FEmployeeID"}, {{{"FEmployeeCode"}, true}, {{"FName"}, false}}});

    // Charge items have no secondary index, so their codes are not kept unique.
    s.add({"Bs_ChargeInfo", {key("FChargeID"), text("FChargeCode", 20), text("FChargeName", 100), text("FRemark", 200)},
           {"FChargeID"}, {}});

    // Member levels. The key is text like every key; "1" is the built-in level "零售".
    s.add({"Bs_ClientType",
           {key("FTypeID"), text("FTypeName", 100), real("FDiscount", "100"), real("FUpMark", "0"),
            real("FDownMark", "0"), flag("FIsPF", "1"), text("FRemark", 200)},
           {"FTypeID"}, {}});

    // FTypeName and FTypeCode are each unique across the whole table, whatever FParentID holds, so
    // a kind name cannot repeat under different parents.
    s.add({"Bs_ClientTypeInfo",
           {key("FTypeID"), text("FTypeCode", 20), key("FParentID"), text("FTypeName", 100), text("FEnglishName", 100),
            text("FRemark", 200)},
           {"FTypeID"}, {{{"FTypeName"}, true}, {{"FTypeCode"}, true}, {{"FParentID"}, false}}});

    // Bank accounts carry only an opening balance; neither code nor name is indexed or kept
    // unique.
    s.add({"Bs_BankInfo",
           {key("FBankID"), text("FBankCode", 20), text("FBankName", 100), real("FFirstMoney", "0"), text("FRemark", 200)},
           {"FBankID"}, {}});

    // Areas and packings are bare key and name lists with no secondary index.
    s.add({"Bs_AreaInfo", {key("FAreaID"), text("FAreaName", 100)}, {"FAreaID"}, {}});
    s.add({"Bs_Pack", {key("FPackID"), text("FChPackName", 100)}, {"FPackID"}, {}});
}
