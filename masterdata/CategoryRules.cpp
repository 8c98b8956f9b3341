/*
 * Holds the window-free rules for the two category trees: goods categories and member kinds. Each
 * function picks its table names through tables() and works on the data module's five slots for
 * that kind. prepareAdd or prepareEdit fills the slots before the edit dialog opens. checkDialog
 * validates the typed code and name against the ID slot. insert or update then writes the slots to
 * the table. deleteRefusal is consulted before remove.
 */
#include "masterdata/CategoryRules.h"

#include "core/DataModule.h"

const CategoryRules::Tables& CategoryRules::tables(Kind kind)
{
    // Both sets are function-local statics built on first use, so the returned reference stays
    // valid for the whole run; any kind other than GoodsType gets the member set.
    static const Tables goods{"Bs_Type", "Bs_GoodsInfo", "FTypeID", "该类别存在商品信息不能删除!", "商品类别"};
    static const Tables members{"Bs_ClientTypeInfo", "Bs_ClientInfo", "FClientTypeID", "该类别存在会员信息不能删除!", "会员类别"};
    return kind == Kind::GoodsType ? goods : members;
}

QString* CategoryRules::slotValues(Kind kind) { return kind == Kind::GoodsType ? DM->GoodsTypeSlots : DM->ClientKindSlots; }

QString CategoryRules::keyOf(Kind kind, const QString& name)
{
    // Returns the query's single value; the name is trimmed first, so a tree text with stray
    // spaces still finds its row.
    return DM->QueryValue(QStringLiteral("Select FTypeID From %1 Where FTypeName=?").arg(tables(kind).table), {name.trimmed()});
}

bool CategoryRules::prepareAdd(Kind kind)
{
    QString* s = slotValues(kind);
    // All five slots are cleared so that nothing from an earlier edit survives into the new
    // category.
    for (int i = 0; i < 5; ++i) s[i].clear();
    // Two numbering calls: the one with 0 fills the ID slot and the one with 1 the code slot.
    // Either coming back empty makes the add fail before any dialog opens.
    s[ID] = DM->GetBillCode(tables(kind).table, QStringLiteral("FTypeID"), 0);
    if (s[ID].isEmpty()) return false;
    s[Code] = DM->GetBillCode(tables(kind).table, QStringLiteral("FTypeID"), 1);
    return !s[Code].isEmpty();
}

bool CategoryRules::prepareEdit(Kind kind, const QString& name)
{
    const QList<QSqlRecord> rows = DM->OpenSQL(
        QStringLiteral("Select FTypeID,FTypeCode,FTypeName,FEnglishName,FRemark From %1 Where FTypeName=?").arg(tables(kind).table),
        {name.trimmed()});
    if (rows.isEmpty()) return false;
    QString* s = slotValues(kind);
    // The column order of the select matches the Slot enum (ID, Code, Name, EnglishName, Remark),
    // so column i lands in slot i.
    for (int i = 0; i < 5; ++i) s[i] = rows.first().value(i).toString();
    return true;
}

QString CategoryRules::checkDialog(Kind kind, const QString& code, const QString& name)
{
    if (code.trimmed().isEmpty()) return QStringLiteral("类别代码不能为空!");
    if (name.trimmed().isEmpty()) return QStringLiteral("类别名称不能为空!");
    const QString table = tables(kind).table;
    // Both duplicate checks exclude this ID, so an edit that keeps its own name or code passes.
    // During an add the ID is the fresh number, which no row has yet.
    const QString id = slotValues(kind)[ID];
    // The root's text is no category name: the tree would take the category for the root.
    if (name.trimmed() == CategoryTree::kRoot
        || DM->QueryValue(QStringLiteral("Select Count(*) From %1 Where FTypeName=? And FTypeID<>?").arg(table), {name.trimmed(), id})
            != QLatin1String("0"))
        return QStringLiteral("该类别已存在!");
    // Reached only after the name passes; the first failing check decides the message.
    if (DM->QueryValue(QStringLiteral("Select Count(*) From %1 Where FTypeCode=? And FTypeID<>?").arg(table), {code.trimmed(), id})
        != QLatin1String("0"))
        return QStringLiteral("该类别代码已存在!");
    return {};
}

bool CategoryRules::insert(Kind kind, const QString& parentName)
{
    const QString* s = slotValues(kind);
    const QString table = tables(kind).table;
    QString parent; // under the root: no parent (a null text binds NULL)
    if (parentName.trimmed() != CategoryTree::kRoot) {
        parent = keyOf(kind, parentName);
        // A named parent that no longer resolves to a key aborts the insert rather than filing the
        // category under the root.
        if (parent.isEmpty()) return false;
    }
    return DM->ExecSQL(
        QStringLiteral("Insert Into %1 (FTypeID,FTypeCode,FParentID,FTypeName,FEnglishName,FRemark) Values(?,?,?,?,?,?)").arg(table),
        {s[ID], s[Code], parent, s[Name], s[EnglishName], s[Remark]});
}

bool CategoryRules::update(Kind kind)
{
    const QString* s = slotValues(kind);
    return DM->ExecSQL(
        QStringLiteral("Update %1 Set FTypeCode=?,FTypeName=?,FEnglishName=?,FRemark=? Where FTypeID=?").arg(tables(kind).table),
        {s[Code], s[Name], s[EnglishName], s[Remark], s[ID]});
}

QString CategoryRules::deleteRefusal(Kind kind, const QString& name)
{
    const Tables& sp = tables(kind);
    const QString key = keyOf(kind, name);
    // Child categories are checked before rows filed under the category, so a category with both
    // reports its children.
    if (DM->QueryValue(QStringLiteral("Select Count(*) From %1 Where FParentID=?").arg(sp.table), {key}) != QLatin1String("0"))
        return QStringLiteral("该类别存在下级类别不能删除!");
    if (DM->QueryValue(QStringLiteral("Select Count(*) From %1 Where %2=?").arg(sp.usedTable, sp.usedColumn), {key})
        != QLatin1String("0"))
        return sp.usedMessage;
    return {};
}

bool CategoryRules::remove(Kind kind, const QString& name)
{
    const QString key = keyOf(kind, name);
    // An unknown name deletes nothing and reports failure.
    if (key.isEmpty()) return false;
    return DM->ExecSQL(QStringLiteral("Delete From %1 Where FTypeID=?").arg(tables(kind).table), {key});
}
